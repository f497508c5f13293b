#pragma once

#include "bloc/generic_bloc.h"
#include "data/models/session.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "utilities/ui_clock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>
#include <memory>

class Repository;

// The passcode lock screen. With a live session (status "active") the passcode is
// compared with the one the backend sent in the session; otherwise with the stored
// credentials record, and a match resumes the expired session with a time token
// built from the stored cookie. One instance lives in the service locator.
//
// The stored credentials text holds the passcode, so it is reachable through
// explicit calls only, never as a property.
class UserValidationViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through UserValidationState.")
    Q_PROPERTY(bool wrongPasscode READ wrongPasscode NOTIFY wrongPasscodeChanged)
public:
    static constexpr int wrongPasscodeResetMs = 1000;

    explicit UserValidationViewModel(Repository *repository, QObject *parent = nullptr);
    ~UserValidationViewModel() override;

    Repository *repository() const { return m_repository; }

    // The decoded credentials record that the lock screen compares with.
    void setStoredCredentials(const QString &credentials) { m_storedCredentials = credentials; }
    QString storedCredentials() const { return m_storedCredentials; }
    // Whether the stored text is a record with a passcode that could ever match.
    bool hasStoredPasscode() const;

    void setClock(UiClock *clock);

    // Each opening of the lock screen brings a new, empty one.
    void setPasscodeController(PinFieldController *controller);
    PinFieldController *passcodeController() const { return m_passcodeController; }

    bool wrongPasscode() const { return m_wrongPasscode.data(); }
    void setWrongPasscode(bool wrong) { m_wrongPasscode.onUpdateData(wrong); }

    // The time token (Utils::generateTimeToken) of the stored cookie.
    static QString resumptionToken(const QString &cookie, const QDateTime &utc);

    // Opening with a live session: brings the profile's language and the app's
    // into line, after the opening has finished.
    void checkUserLanguage(const Session &session);
    void updateLanguage(const QString &locale);

    // The sixth digit is in. remembered: the session held when the screen opened.
    void complete(const QString &passcode, const Session &remembered);
    // A tap on the field while a wrong passcode shows clears it at once.
    void fieldTapped();
    void resumeSession();
    void logout(const QString &walletType);

signals:
    void wrongPasscodeChanged();
    // The view gives the passcode field the keyboard focus again.
    void focusRequested();

private:
    void showWrongPasscode();
    void cancelReset();
    void sendToSignIn();

    Repository *m_repository;
    QString m_storedCredentials;
    QPointer<PinFieldController> m_passcodeController;
    GenericBloc<bool> m_wrongPasscode;
    UiClock *m_clock;
    UiClock::Token m_reset = 0;
};

// One opening of the lock screen: the registered view model, the passcode field's
// own controller, the session held when the screen opened (the greeting and the
// "active" comparison read this one even if the session changes meanwhile).
class UserValidationState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserValidationViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(PinFieldController *passcode READ passcode CONSTANT)
    Q_PROPERTY(QValidator *digitsOnly READ digitsOnly CONSTANT)
    Q_PROPERTY(QString greeting READ greeting NOTIFY textsChanged)
public:
    explicit UserValidationState(QObject *parent = nullptr);

    UserValidationViewModel *viewModel() const { return m_viewModel; }
    PinFieldController *passcode() const { return m_passcode; }
    QValidator *digitsOnly() const { return m_digitsOnly; }
    // "Welcome back", a line break and a blank, then the user name with its suffix
    // when the session is live and has one.
    QString greeting() const;
    static QString greetingFor(const Session &remembered, bool active);

    Q_INVOKABLE void tapped();
    Q_INVOKABLE void logOut(const QString &walletType);

signals:
    void textsChanged();

private:
    void checkSomethingToCompare();

    QPointer<UserValidationViewModel> m_viewModel;
    PinFieldController *m_passcode;
    QValidator *m_digitsOnly;
    std::shared_ptr<const Session> m_session;
};
