/*
 * Drives the resend countdown of the e-mail code page. start stores an end time five minutes ahead
 * in the view model, and the view model's end-time change signal calls restart. From there, tick
 * recomputes the whole seconds left and reschedules itself once a second until fewer than one
 * remain. resend stores a fresh end time, which restarts the count the same way.
 */
#include "presentation/screens/auth/sign_up/verifying_countdown.h"

#include "app_shell.h"
#include "lang/localization.h"
#include "presentation/common_widgets/control_rules.h"
#include "presentation/screens/auth/reset_password/reset_password_view_model.h"
#include "presentation/screens/auth/sign_up/register_view_model.h"

#include <QDateTime>

VerifyingCountdown::VerifyingCountdown(QObject *parent)
    : QObject(parent), m_clock(UiClock::system()), m_now([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

VerifyingCountdown::VerifyingCountdown(EmailCodeViewModel *viewModel, UiClock *clock, Now now, QObject *parent)
    : QObject(parent), m_viewModel(viewModel), m_clock(clock ? clock : UiClock::system()),
      m_now(now ? std::move(now) : Now([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    if (viewModel)
        m_purpose = viewModel->purpose();
    start();
}

VerifyingCountdown::~VerifyingCountdown()
{
    // A pending tick captures this, so it is cancelled before the object goes.
    m_clock->cancel(m_tick);
}

void VerifyingCountdown::setPurpose(OtpLoginType purpose)
{
    if (m_purpose == purpose)
        return;
    m_purpose = purpose;
    emit purposeChanged();
}

void VerifyingCountdown::componentComplete()
{
    if (!m_viewModel) {
        // Forget takes the reset-password view model; every other purpose, the default Register
        // included, takes the sign-up one.
        if (m_purpose == OtpLoginType::Forget)
            m_viewModel = AppShell::registeredViewModel<ResetPasswordViewModel>(AppShell::IfNone::none);
        else
            m_viewModel = AppShell::registeredViewModel<RegisterViewModel>(AppShell::IfNone::none);
    }
    start();
}

void VerifyingCountdown::start()
{
    // The catalogue texts follow a change of language at once, not at the next second.
    connect(ControlRules::instance(), &ControlRules::localeChanged, this, &VerifyingCountdown::changed,
            Qt::UniqueConnection);
    // With no view model nothing ticks and the remaining seconds stay as they were, 0 from the
    // start, so the link shows at once.
    if (!m_viewModel) {
        emit changed();
        return;
    }
    connect(m_viewModel, &EmailCodeViewModel::emailEndTimeBlocChanged, this, &VerifyingCountdown::restart,
            Qt::UniqueConnection);
    m_viewModel->setEmailEndTime(m_now() + periodMs);
}

void VerifyingCountdown::restart()
{
    m_clock->cancel(m_tick);
    m_tick = 0;
    tick();
}

void VerifyingCountdown::tick()
{
    m_tick = 0;
    m_remaining = m_viewModel ? remainingSecondsUntil(m_viewModel->emailEndTime(), m_now()) : 0;
    // Example: 299 500 ms left gives 299, shown as 04:59, and another tick a second later; 800 ms
    // left gives 0, so no tick is scheduled and the link shows.
    if (m_remaining >= 1)
        m_tick = m_clock->start(tickMs, [this] { tick(); });
    emit changed();
}

int VerifyingCountdown::remainingSecondsUntil(qint64 endMs, qint64 nowMs)
{
    const qint64 left = endMs - nowMs;
    // Dividing a non-negative value rounds down; past the end it returns -1, which linkShown
    // treats like 0 and timeText clamps to 00:00.
    if (left < 0)
        return -1;
    return int(left / 1000);
}

QString VerifyingCountdown::timeText(int seconds)
{
    seconds = std::max(0, seconds);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString VerifyingCountdown::label() const
{
    if (linkShown())
        return Localization::i18n(QStringLiteral("Didn’t receive code?"));
    return Localization::i18n(QStringLiteral("Resend code in")) + QLatin1Char(' ') + timeText(m_remaining);
}

void VerifyingCountdown::resend()
{
    if (!m_viewModel || !linkShown())
        return;
    // requestCode may drop the view model, so the QPointer copy is checked before the new end time
    // is stored; that store restarts the count through the signal connected in start.
    QPointer<EmailCodeViewModel> viewModel = m_viewModel;
    viewModel->requestCode();
    if (viewModel)
        viewModel->setEmailEndTime(m_now() + periodMs);
}
