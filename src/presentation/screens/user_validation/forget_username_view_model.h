#pragma once

#include "bloc/generic_bloc.h"
#include "presentation/common_widgets/field_feed.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class Debouncer;
class Repository;

// The profile's user-name claim has a view model of the same name; this one is
// the lock screen folder's, hence the namespace.
namespace UserValidation {

// The missing-user-name page: the field, the availability check 300 ms after
// typing pauses, the names offered in place of a taken one, and the claim.
// One per page, owned by it.
class ClaimUsernameViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // The members the shared claim page (UsernameClaimForm) reads, named as the
    // profile's claim names them.
    Q_PROPERTY(bool createMode READ isCreateMode CONSTANT)
    Q_PROPERTY(QString username READ username NOTIFY usernameChanged)
    // 0 none yet, 1 available, 2 taken.
    Q_PROPERTY(int availabilityStatus READ availabilityStatus NOTIFY availabilityStatusChanged)
    Q_PROPERTY(QString availabilityText READ availabilityText NOTIFY availabilityStatusChanged)
    Q_PROPERTY(QColor availabilityColor READ availabilityColor NOTIFY availabilityStatusChanged)
    Q_PROPERTY(bool usernameIsEmpty READ usernameIsEmpty NOTIFY usernameIsEmptyChanged)
    Q_PROPERTY(QString suffixText READ suffixText NOTIFY usernameIsEmptyChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
    // What usernameReplaced gives the name field.
    Q_PROPERTY(FieldFeed *usernameFeed READ usernameFeed CONSTANT)
public:
    static constexpr int checkDelayMs = 300;

    explicit ClaimUsernameViewModel(Repository *repository, QObject *parent = nullptr);

    // The page only ever creates a user name.
    bool isCreateMode() const { return true; }
    QString username() const { return m_userName; }
    FieldFeed *usernameFeed() const { return m_usernameFeed; }
    int availabilityStatus() const { return m_availability.data(); }
    QString availabilityText() const;
    QColor availabilityColor() const;
    bool usernameIsEmpty() const { return m_emptyField.data(); }
    void setUsernameIsEmpty(bool empty) { m_emptyField.onUpdateData(empty); }
    // Shown as it stands, in every language.
    QString suffixText() const;
    QStringList suggestions() const { return m_suggestions.data(); }
    Debouncer *debouncer() const { return m_debouncer; }

    // What the user typed; every whitespace character is dropped, and when that
    // changes the text, usernameReplaced tells the field.
    Q_INVOKABLE void usernameEdited(const QString &typed, int caretPosition = -1);
    Q_INVOKABLE void suggestionTapped(const QString &suggestion);
    // "Create Username".
    Q_INVOKABLE void claimTapped();
    // The page has no "Cancel"; the shared page's call does nothing here.
    Q_INVOKABLE void cancel() {}

    void checkUserNameAvailability();
    void addUsername();

signals:
    void usernameChanged();
    void availabilityStatusChanged();
    void usernameIsEmptyChanged();
    void suggestionsChanged();
    void usernameReplaced(const QString &text, int caretPosition);

private:
    Repository *m_repository;
    QString m_userName;
    FieldFeed *m_usernameFeed = nullptr;
    GenericBloc<int> m_availability;
    GenericBloc<bool> m_emptyField;
    GenericBloc<QStringList> m_suggestions;
    Debouncer *m_debouncer;
    // Translated once, when the view model is made.
    QStringList m_availabilityTexts;
};

} // namespace UserValidation

// One opening of the missing-user-name page and its own view model.
class UserForgetUsernameState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserValidation::ClaimUsernameViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit UserForgetUsernameState(QObject *parent = nullptr);
    UserValidation::ClaimUsernameViewModel *viewModel() const { return m_viewModel; }

private:
    UserValidation::ClaimUsernameViewModel *m_viewModel;
};
