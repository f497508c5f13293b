#pragma once

#include "bloc/generic_bloc.h"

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
    Q_PROPERTY(QString userName READ userName NOTIFY userNameChanged)
    // 0 none yet, 1 available, 2 taken.
    Q_PROPERTY(int availability READ availability NOTIFY availabilityChanged)
    Q_PROPERTY(QString availabilityText READ availabilityText NOTIFY availabilityChanged)
    Q_PROPERTY(QColor availabilityColor READ availabilityColor NOTIFY availabilityChanged)
    Q_PROPERTY(bool emptyField READ emptyField NOTIFY emptyFieldChanged)
    Q_PROPERTY(QString suffixText READ suffixText NOTIFY emptyFieldChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(QString suggestionsLabel READ suggestionsLabel NOTIFY textsChanged)
public:
    static constexpr int checkDelayMs = 300;

    explicit ClaimUsernameViewModel(Repository *repository, QObject *parent = nullptr);

    QString userName() const { return m_userName; }
    int availability() const { return m_availability.data(); }
    QString availabilityText() const;
    QColor availabilityColor() const;
    bool emptyField() const { return m_emptyField.data(); }
    void setEmptyField(bool empty) { m_emptyField.onUpdateData(empty); }
    // Shown as it stands, in every language.
    QString suffixText() const;
    QStringList suggestions() const { return m_suggestions.data(); }
    QString suggestionsLabel() const;
    Debouncer *debouncer() const { return m_debouncer; }

    // What the user typed; every whitespace character is dropped.
    Q_INVOKABLE void setUserName(const QString &typed);
    Q_INVOKABLE void chooseSuggestion(const QString &suggestion);
    // "Create Username".
    Q_INVOKABLE void createUsername();

    void checkUserNameAvailability();
    void addUsername();

    static QString withoutWhitespace(const QString &text);

signals:
    void userNameChanged();
    void availabilityChanged();
    void emptyFieldChanged();
    void suggestionsChanged();
    void textsChanged();

private:
    Repository *m_repository;
    QString m_userName;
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
