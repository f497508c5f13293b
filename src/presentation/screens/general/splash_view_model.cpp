/*
 * Makes the start-up decision once the splash animation is over. SplashState starts the Lottie
 * player once. Its watchdog calls animationFinished even when no end is reported, and that call
 * runs once and asks SplashViewModel for the app status. SplashViewModel acts on the answer. An
 * active session leads to the lock screen or sign-in. A timed-out session falls back to the stored
 * credentials record. Anything else shows a toast and retries while the asking splash is on top.
 * Every route move goes through FrontDoor, so it waits behind the offline screen.
 */
#include "presentation/screens/general/splash_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "bloc/session_status.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/screens/general/front_door.h"
#include "presentation/screens/user_validation/user_validation_view_model.h"
#include "utilities/credentials.h"
#include "utilities/secure_storage.h"
#include "utilities/toasts.h"

#include <QLoggingCategory>
#include <QMetaEnum>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSplash, "korvalent.splash")

namespace {
qreal g_animationSpeed = 1.0;
}

SplashViewModel::SplashViewModel(Repository *repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_clock(UiClock::system())
{
}

void SplashViewModel::getAppStatus(QObject *screen)
{
    if (!m_repository)
        return;
    // A new request cancels any pending retry, so at most one retry timer is live.
    if (m_retry) {
        m_clock->cancel(m_retry);
        m_retry = 0;
    }
    qCInfo(lcSplash) << "get app status request";
    // The guard lets a later retry see that the splash has been destroyed while the request was
    // out.
    QPointer<QObject> guard(screen);
    m_repository->authenticationApi()->getAppStartPage(this, [this, guard](MainAppResponse answer) {
        applyDecision(answer, guard);
    });
}

void SplashViewModel::applyDecision(const MainAppResponse &answer, QObject *screen)
{
    if (answer.isSuccess()) {
        auto session = std::make_shared<const Session>(answer.session);
        if (SessionCubit *cubit = AppShell::sessionCubit())
            cubit->onUpdateSession(session);
        SessionStatus::set(QString::fromLatin1(SessionStatus::active));
        // A session without a passcode, or with an empty one, has nothing the lock
        // screen could compare with: sign-in leads it to passcode creation.
        if (FrontDoor::hasText(session->passcode())) {
            qCInfo(lcSplash) << "push to passcode splash";
            FrontDoor::replaceTopRoute(AppRouter::UserValidationRoute);
        } else {
            qCInfo(lcSplash) << "first login status";
            FrontDoor::replaceTopRoute(AppRouter::AuthRoute);
        }
        emit decided();
        return;
    }
    // Only a status-0 answer whose message is exactly "session timeout" takes the
    // stored-credentials path; every other failure retries.
    if (answer.hasStatus(0) && answer.msg == QStringLiteral("session timeout")) {
        getCredentials();
        return;
    }
    // An absent or empty message gets the generic connection text; otherwise the backend's own
    // message is translated.
    const QString message = answer.msg.value_or(QString());
    qCInfo(lcSplash) << "the session status could not be read; asking again in" << retryDelayMs << "ms";
    Toasts::error(message.isEmpty()
                              ? Localization::i18n(QStringLiteral("Please check your connection and try again."))
                              : Localization::i18n(message));
    scheduleRetry(screen);
}

void SplashViewModel::scheduleRetry(QObject *screen)
{
    // Without a screen no retry is scheduled, and nothing asks again until getAppStatus is called.
    if (!screen)
        return;
    QPointer<QObject> guard(screen);
    m_retry = m_clock->start(retryDelayMs, [this, guard] {
        m_retry = 0;
        if (!guard)
            return;
        // Covered (the offline screen) or left: ask later, and only once it shows again.
        if (!appRouter()->isOnTop(AppRouter::SplashRoute)) {
            // The retry is rescheduled rather than dropped. It keeps checking every retryDelayMs
            // until the splash is on top again or destroyed.
            scheduleRetry(guard);
            return;
        }
        getAppStatus(guard);
    });
}

void SplashViewModel::getCredentials()
{
    Utils::getCredentials(this, [this](std::optional<QString> stored) { applyCredentials(stored); });
}

void SplashViewModel::applyCredentials(const std::optional<QString> &stored)
{
    // A missing or empty record sends the user to onboarding.
    if (!stored || stored->isEmpty()) {
        qCInfo(lcSplash) << "fifth login status";
        FrontDoor::replaceTopRoute(AppRouter::OnboardRoute);
        emit decided();
        return;
    }
    const QString decoded = Utils::base64DecodeString(*stored);
    const std::optional<Utils::CredentialsRecord> record = Utils::CredentialsRecord::decode(decoded);
    // Stored text that does not decode into a record leads to sign-in.
    if (!record) {
        qCInfo(lcSplash) << "third login status";
        FrontDoor::replaceTopRoute(AppRouter::AuthRoute);
        emit decided();
        return;
    }
    // The status is set to timeout before routing, whichever screen the record leads to.
    SessionStatus::set(QString::fromLatin1(SessionStatus::timeout));
    if (record->canUnlock()) {
        // The lock screen's view model receives the decoded record text. The route is replaced
        // only when that screen is not already on top.
        auto *lock = AppShell::registeredViewModel<UserValidationViewModel>(m_repository);
        lock->setStoredCredentials(decoded);
        if (!appRouter()->isOnTop(AppRouter::UserValidationRoute))
            FrontDoor::replaceTopRoute(AppRouter::UserValidationRoute);
    } else {
        qCInfo(lcSplash) << "second login status";
        // As for the lock screen: when the expired session's recovery has already
        // put sign-in on top, it is not built a second time under the user's typing.
        if (!appRouter()->isOnTop(AppRouter::AuthRoute))
            FrontDoor::replaceTopRoute(AppRouter::AuthRoute);
    }
    emit decided();
}

SplashState::SplashState(QObject *parent) : QObject(parent), m_clock(UiClock::system())
{
    // The registered view model is taken here; if there is none, animationFinished does nothing.
    m_viewModel = AppShell::registeredViewModel<SplashViewModel>();
    // The load watchdog starts at construction, so the decision still runs after loadTimeoutMs if
    // the player never becomes ready.
    arm(loadTimeoutMs);
}

SplashState::~SplashState()
{
    if (m_watchdog)
        m_clock->cancel(m_watchdog);
}

void SplashState::setClock(UiClock *clock)
{
    if (m_watchdog)
        m_clock->cancel(m_watchdog);
    m_watchdog = 0;
    m_clock = clock ? clock : UiClock::system();
    // The load timeout is re-armed only while the decision has not started.
    if (!m_started)
        arm(loadTimeoutMs);
}

void SplashState::arm(int ms)
{
    if (m_watchdog)
        m_clock->cancel(m_watchdog);
    m_watchdog = m_clock->start(ms, [this] {
        m_watchdog = 0;
        qCInfo(lcSplash) << "the splash animation did not report its end; deciding now";
        animationFinished();
    });
}

void SplashState::animationStarted(qreal frames, qreal frameRate)
{
    if (m_started)
        return;
    // For example, 120 frames at 60 frames a second is 2 s, giving 2000 + 1000 = 3000 ms. The
    // length is capped at 60 s. An unknown rate or frame count leaves only the grace period.
    const qreal seconds = frameRate > 0 && frames > 0 ? frames / frameRate : 0;
    arm(int(std::min<qreal>(seconds * 1000, 60000)) + endGraceMs);
}

bool SplashState::startPlaying(qreal frames, qreal frameRate)
{
    if (m_playing || m_started)
        return false;
    m_playing = true;
    // With an infinite speed nothing plays; the decision starts at once.
    if (qIsInf(g_animationSpeed)) {
        animationFinished();
        return false;
    }
    animationStarted(frames, frameRate);
    return true;
}

void SplashState::play(QObject *player)
{
    if (!player)
        return;
    // The player's type is the Lottie plugin's, which has no headers: it is read
    // through its properties.
    const QMetaObject *meta = player->metaObject();
    // Status values are looked up by their key names, so no numeric values of the plugin's enum
    // are assumed.
    const QMetaEnum status = meta->enumerator(meta->indexOfEnumerator("Status"));
    const int now = player->property("status").toInt();
    if (now == status.keyToValue("Ready")) {
        // For example, a 30 fps animation at speed 2 plays at 60. Its length in frames is end
        // minus start.
        const qreal rate = player->property("frameRate").toReal() * animationSpeed();
        const qreal frames = player->property("endFrame").toReal() - player->property("startFrame").toReal();
        if (startPlaying(frames, rate)) {
            // The scaled rate is written back truncated to an int before the player starts.
            player->setProperty("frameRate", int(rate));
            QMetaObject::invokeMethod(player, "start");
        }
    } else if (now == status.keyToValue("Error")) {
        // A player that cannot load starts the decision at once instead of waiting for the
        // watchdog.
        animationFinished();
    }
}

qreal SplashState::animationSpeed() const
{
    return g_animationSpeed;
}

void SplashState::setAnimationSpeed(qreal speed)
{
    g_animationSpeed = speed > 0 ? speed : 1.0;
}

void SplashState::animationFinished()
{
    // The first caller wins; the watchdog, the player's end and a load error all lead here.
    if (m_started || !m_viewModel)
        return;
    m_started = true;
    if (m_watchdog) {
        m_clock->cancel(m_watchdog);
        m_watchdog = 0;
    }
    m_viewModel->getAppStatus(this);
}
