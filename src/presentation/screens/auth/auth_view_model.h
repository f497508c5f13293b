#pragma once

#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/auth/page_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The state of one sign-in and sign-up screen: where each of its two pagers
// stands, and the passcode typed on the sign-up passcode pages. Made by the
// screen and dropped with it; never registered in the service locator.
class AuthViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PageController *signInPager READ signInPager CONSTANT)
    Q_PROPERTY(PageController *signUpPager READ signUpPager CONSTANT)
public:
    static constexpr int pageMoveMs = 900;
    // Only "Go Back" on the e-mail code page moves faster.
    static constexpr int goBackMs = 500;
    static constexpr int signInPageCount = 4;
    static constexpr int signUpPageCount = 7;

    explicit AuthViewModel(QObject *parent = nullptr);

    PageController *signInPager() const { return m_signInPager; }
    PageController *signUpPager() const { return m_signUpPager; }

    Q_INVOKABLE void moveSignIn(int page, int durationMs = pageMoveMs);
    Q_INVOKABLE void moveSignUp(int page, int durationMs = pageMoveMs);

    // The sign-up passcode pages share these; a passcode is never a property.
    PinFieldController *passcodeController() const { return m_passcodeController; }
    void setPasscodeController(PinFieldController *controller) { m_passcodeController = controller; }
    QString passcodeValue() const { return m_passcodeValue; }
    void setPasscodeValue(const QString &value) { m_passcodeValue = value; }

private:
    PageController *m_signInPager;
    PageController *m_signUpPager;
    QPointer<PinFieldController> m_passcodeController;
    QString m_passcodeValue;
};
