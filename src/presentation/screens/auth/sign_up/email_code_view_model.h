#pragma once

#include "bloc/generic_bloc.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/auth/sign_up/password_rules.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class PinFieldController;
class Repository;

namespace OtpLoginTypeEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(OtpLoginType)
// What an e-mail code page serves. Login opens no page.
enum class OtpLoginType { Register, Forget, Login };
Q_ENUM_NS(OtpLoginType)
} // namespace OtpLoginTypeEnum
using OtpLoginType = OtpLoginTypeEnum::OtpLoginType;

// What the e-mail code page, its countdown and the password page share between
// sign-up and password reset: the address typed on the step before, the code
// entry, the countdown's end, and the new password.
class EmailCodeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the sign-up and reset flows.")
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    // The code page's sentence followed by the address the code went to.
    Q_PROPERTY(QString codeSentence READ codeSentence NOTIFY codeSentenceChanged)
    // A catalogue key; empty while the field shows no error.
    Q_PROPERTY(QString emailError READ emailError NOTIFY emailErrorBlocChanged)
    Q_PROPERTY(PinFieldController *emailOtpController READ emailOtpController CONSTANT)
    Q_PROPERTY(bool otpError READ otpError NOTIFY otpErrorBlocChanged)
    Q_PROPERTY(qint64 emailEndTime READ emailEndTime NOTIFY emailEndTimeBlocChanged)
    Q_PROPERTY(PasswordForm *passwordForm READ passwordForm CONSTANT)
    Q_PROPERTY(QString emailHint READ emailHint CONSTANT)
public:
    EmailCodeViewModel(Repository *repository, AuthViewModel *authViewModel, QObject *parent = nullptr);
    ~EmailCodeViewModel() override;

    Repository *repository() const { return m_repository; }
    AuthViewModel *authViewModel() const { return m_authViewModel; }
    // The pager of the screen that shows the pages now. A view model outlives its
    // screen until the locator is reset; it moves the pager of the screen in view.
    void setAuthViewModel(AuthViewModel *authViewModel) { m_authViewModel = authViewModel; }

    QString email() const { return m_email; }
    QString codeSentence() const;
    QString emailError() const { return m_emailErrorBloc.data().value_or(QString()); }
    PinFieldController *emailOtpController() const { return m_emailOtpController; }
    bool otpError() const { return m_otpErrorBloc.data(); }
    qint64 emailEndTime() const { return m_emailEndTimeBloc.data(); }
    void setEmailEndTime(qint64 msSinceEpoch) { m_emailEndTimeBloc.onUpdateData(msSinceEpoch); }
    PasswordForm *passwordForm() const { return m_passwordForm; }
    static QString emailHint();

    virtual OtpLoginType purpose() const = 0;
    // The code request of the purpose; the countdown's resend runs it.
    virtual void requestCode() = 0;
    // The code check of the purpose, run when the sixth digit is in.
    virtual void validateCode(const QString &code) = 0;

    // The code page opened: an empty code entry.
    Q_INVOKABLE void openCodePage();
    // A tap on the code boxes: the digits stay, the red look goes.
    Q_INVOKABLE void clearOtpError();
    // "Go Back" on the code page.
    Q_INVOKABLE virtual void goBackFromCode() = 0;

    Q_INVOKABLE void onChangedValidation(const QString &text) { m_passwordForm->onChangedValidation(text); }
    Q_INVOKABLE void validationsMethod() { m_passwordForm->validationsMethod(); }

signals:
    void emailChanged();
    void codeSentenceChanged();
    void emailErrorBlocChanged();
    void otpErrorBlocChanged();
    void emailEndTimeBlocChanged();

protected:
    void setEmail(const QString &email);
    void setEmailError(const std::optional<QString> &key) { m_emailErrorBloc.onUpdateData(key); }
    void setOtpError(bool shown) { m_otpErrorBloc.onUpdateData(shown); }
    // A refused code stays in the cells, shown as wrong; the cells take the keyboard
    // back (they let it go when the sixth digit came), so that the code can be
    // mended by keys. Called once the wait indicator is closed.
    void codeFieldTakesKeyboardBack();

    // The loading dialog that covers one request. Each request closes its own
    // dialog by its handle; one still open when this view model goes is closed then.
    int showLoading();
    void closeLoading(int handle);

    Repository *m_repository;
    QPointer<AuthViewModel> m_authViewModel;

private:
    QString m_email;
    GenericBloc<std::optional<QString>> m_emailErrorBloc;
    PinFieldController *m_emailOtpController;
    GenericBloc<bool> m_otpErrorBloc;
    GenericBloc<qint64> m_emailEndTimeBloc;
    PasswordForm *m_passwordForm;
    QSet<int> m_openLoadings;
};

// A backend message as shown in a toast: looked up in the catalogue; a missing
// message stays missing (an empty toast).
std::optional<QString> translatedMessage(const std::optional<QString> &message);
