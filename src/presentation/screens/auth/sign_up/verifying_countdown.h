#pragma once

#include "presentation/screens/auth/sign_up/email_code_view_model.h"
#include "utilities/ui_clock.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The resend countdown of the e-mail code page. Made with the page, it sets the
// end of the countdown five minutes ahead in the view model of its purpose and
// counts down to it, once a second, until the resend link takes its place. The
// countdown ends only by time: it never looks at how a resend went.
class VerifyingCountdown : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(OtpLoginTypeEnum::OtpLoginType purpose READ purpose WRITE setPurpose NOTIFY purposeChanged)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY changed)
    // Below one second the resend link shows instead of the time.
    Q_PROPERTY(bool linkShown READ linkShown NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
public:
    static constexpr qint64 periodMs = 300000;
    static constexpr int tickMs = 1000;

    using Now = std::function<qint64()>;

    // For views: the view model of the purpose comes from the service locator.
    explicit VerifyingCountdown(QObject *parent = nullptr);
    // Starts at once against this view model, with this clock (null: the system's).
    VerifyingCountdown(EmailCodeViewModel *viewModel, UiClock *clock, Now now, QObject *parent = nullptr);
    ~VerifyingCountdown() override;

    OtpLoginType purpose() const { return m_purpose; }
    void setPurpose(OtpLoginType purpose);

    int remainingSeconds() const { return m_remaining; }
    bool linkShown() const { return m_remaining < 1; }
    QString label() const;
    // "04:59": whole minutes and the seconds left over, two digits each.
    static QString timeText(int seconds);
    // Whole seconds from now to the end, rounded down; negative once past it.
    static int remainingSecondsUntil(qint64 endMs, qint64 nowMs);

    // A tap on the link: one code request, then a new five minutes.
    Q_INVOKABLE void resend();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void purposeChanged();
    void changed();

private:
    void start();
    void restart();
    void tick();

    QPointer<EmailCodeViewModel> m_viewModel;
    OtpLoginType m_purpose = OtpLoginType::Register;
    UiClock *m_clock;
    Now m_now;
    UiClock::Token m_tick = 0;
    int m_remaining = 0;
};
