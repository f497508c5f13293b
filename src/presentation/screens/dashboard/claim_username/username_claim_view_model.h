#pragma once

#include "bloc/generic_bloc.h"
#include "presentation/common_widgets/field_feed.h"
#include "presentation/screens/auth/auth_view_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Debouncer;
class Repository;

// The user-name claim (the ClaimUsername page's view model; the lock screen's
// follow-up page has a class of its own). It checks the typed name 300 ms after
// the typing pauses, offers two alternatives for a taken one and claims the name
// by a profile update. In the mode "create" it is page 5 of the sign-up pager
// and moves that pager on; in the mode "update" it is a dialog that closes itself.
//
// One view model per page, never in the service locator. When the page goes, a
// check still waiting for its 300 ms goes with it, and answers that arrive
// afterwards are dropped: nothing on show depends on them.
class UsernameClaimViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool createMode READ isCreateMode NOTIFY modeChanged)
    Q_PROPERTY(AuthViewModel *authViewModel READ authViewModel WRITE setAuthViewModel NOTIFY authViewModelChanged)
    // The claim dialog's handle in update mode.
    Q_PROPERTY(int dialogHandle READ dialogHandle WRITE setDialogHandle NOTIFY dialogHandleChanged)
    Q_PROPERTY(QString username READ username NOTIFY usernameChanged)
    Q_PROPERTY(int availabilityStatus READ availabilityStatus NOTIFY availabilityStatusChanged)
    Q_PROPERTY(QString availabilityText READ availabilityText NOTIFY availabilityStatusChanged)
    Q_PROPERTY(QColor availabilityColor READ availabilityColor NOTIFY availabilityStatusChanged)
    Q_PROPERTY(bool usernameIsEmpty READ usernameIsEmpty NOTIFY usernameIsEmptyChanged)
    // ".korvalent" after a name, the placeholder "Username.korvalent" without one.
    Q_PROPERTY(QString suffixText READ suffixText NOTIFY usernameIsEmptyChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
    // What usernameReplaced gives the name field.
    Q_PROPERTY(FieldFeed *usernameFeed READ usernameFeed CONSTANT)
public:
    static constexpr int debounceMs = 300;
    // The page of the sign-up pager that follows a claim: the success page.
    static constexpr int successPage = 6;

    enum Availability { None = 0, Available = 1, Taken = 2 };
    Q_ENUM(Availability)

    // For views: the shell's Repository; mode and AuthViewModel come as properties.
    explicit UsernameClaimViewModel(QObject *parent = nullptr);
    UsernameClaimViewModel(AuthViewModel *authViewModel, Repository *repository, const QString &mode,
                           QObject *parent = nullptr);
    ~UsernameClaimViewModel() override;

    static QUrl dialogSource();
    // Opens the update mode as a modal dialog over black at 20 %; returns its handle.
    static int openUpdateDialog();

    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    bool isCreateMode() const { return m_mode != QLatin1String("update"); }
    AuthViewModel *authViewModel() const { return m_authViewModel; }
    void setAuthViewModel(AuthViewModel *authViewModel);
    int dialogHandle() const { return m_dialogHandle; }
    void setDialogHandle(int handle);

    QString username() const { return m_username; }
    FieldFeed *usernameFeed() const { return m_usernameFeed; }
    int availabilityStatus() const { return m_availabilityStatus.data(); }
    QString availabilityText() const;
    QColor availabilityColor() const;
    bool usernameIsEmpty() const { return m_usernameIsEmpty.data(); }
    QString suffixText() const;
    QStringList suggestions() const { return m_suggestions.data(); }
    bool checkPending() const;

    // Each edit by the user, with the field's new text and caret. Whitespace is
    // dropped first; when that changes the text, usernameReplaced tells the field.
    Q_INVOKABLE void usernameEdited(const QString &text, int caretPosition);
    Q_INVOKABLE void suggestionTapped(const QString &suggestion);
    Q_INVOKABLE void claimTapped();
    // "Cancel" of the update dialog.
    Q_INVOKABLE void cancel();

    void checkUserNameAvailability();
    void addUsername();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void modeChanged();
    void authViewModelChanged();
    void dialogHandleChanged();
    void usernameChanged();
    void availabilityStatusChanged();
    void usernameIsEmptyChanged();
    void suggestionsChanged();
    void usernameReplaced(const QString &text, int caretPosition);
    // For tests: a check went out, and an answer was applied.
    void checkSent(const QString &username);
    void checkAnswered();
    void claimFinished();

private:
    void init();
    void setUsername(const QString &text);
    void startFromSession();

    Repository *m_repository;
    QPointer<AuthViewModel> m_authViewModel;
    QString m_mode = QStringLiteral("create");
    int m_dialogHandle = 0;
    QString m_username;
    FieldFeed *m_usernameFeed = nullptr;
    GenericBloc<int> m_availabilityStatus;
    GenericBloc<bool> m_usernameIsEmpty;
    Debouncer *m_debouncer;
    // Looked up once, when the view model is made.
    QStringList m_availabilityTexts;
    GenericBloc<QStringList> m_suggestions;
    int m_loading = 0;
};
