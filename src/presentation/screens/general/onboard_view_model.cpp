/*
 * Decides when the onboarding video gives way to sign-in. Progress, end and failure arrive through
 * playerChanged, playerEnded and playerFailed, called from QML or from the player signals wired in
 * setMediaPlayer. Each new position re-arms a clock watchdog, and its expiry counts as a stall.
 * handOver acts once: it cancels the watchdog, pauses the player and replaces the top route. The
 * video is first copied out of the resources into the cache folder so the backend can open it by
 * path. The playback rate is a static shared by every instance.
 */
#include "presentation/screens/general/onboard_view_model.h"

#include "presentation/screens/general/front_door.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QTimer>

Q_LOGGING_CATEGORY(lcOnboard, "korvalent.onboard")

namespace {
qreal g_playbackRate = 1.0;
const QString kVideoResource = QStringLiteral(":/assets/videos/onboard-intro.mp4");
} // namespace

OnboardViewModel::OnboardViewModel(QObject *parent)
    : QObject(parent), m_videoSource(installedVideo()), m_clock(UiClock::system())
{
    if (m_videoSource.isEmpty()) {
        // The failure is deferred with a zero timer so the hand-over and its signals run after the
        // constructor returns. No watchdog is armed in this case.
        QTimer::singleShot(0, this, [this] { playerFailed(QStringLiteral("the video is missing")); });
        return;
    }
    armWatchdog(startTimeoutMs);
}

OnboardViewModel::~OnboardViewModel()
{
    if (m_watchdog)
        m_clock->cancel(m_watchdog);
}

void OnboardViewModel::setClock(UiClock *clock)
{
    if (m_watchdog)
        m_clock->cancel(m_watchdog);
    m_watchdog = 0;
    m_clock = clock ? clock : UiClock::system();
    // Nothing is re-armed after the hand-over. A last position of -1 means the player never
    // reported, so the longer start timeout applies again.
    if (!m_handedOver)
        armWatchdog(m_lastPosition < 0 ? startTimeoutMs : stallTimeoutMs);
}

QUrl OnboardViewModel::installedVideo()
{
    // The media backends read files, not the application's resources, so the
    // video is copied out once into the cache folder.
    QFile resource(kVideoResource);
    if (!resource.exists())
        return {};
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString path = dir + QStringLiteral("/onboard-intro.mp4");
    const QFileInfo installed(path);
    // A copy of the same size is reused without rewriting; size is the only check.
    if (installed.exists() && installed.size() == resource.size())
        return QUrl::fromLocalFile(path);
    if (!QDir().mkpath(dir) || !resource.open(QIODevice::ReadOnly)) {
        qCWarning(lcOnboard) << "the introduction video could not be installed";
        return {};
    }
    // The data is written under a ".part" name and renamed afterwards, so a partial write is never
    // found at the final path.
    QFile out(path + QStringLiteral(".part"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(resource.readAll()) != resource.size()) {
        qCWarning(lcOnboard) << "the introduction video could not be written to" << dir;
        out.remove();
        return {};
    }
    out.close();
    // QFile::rename does not overwrite an existing file, so any stale copy at the final path is
    // removed first.
    QFile::remove(path);
    if (!out.rename(path)) {
        qCWarning(lcOnboard) << "the introduction video could not be put in place";
        return {};
    }
    return QUrl::fromLocalFile(path);
}

void OnboardViewModel::setMediaPlayer(QObject *player)
{
    if (player == m_mediaPlayer)
        return;
    // Signals from the old player into this object are dropped before the new one is wired.
    if (m_mediaPlayer)
        disconnect(m_mediaPlayer, nullptr, this, nullptr);
    m_mediaPlayer = player;
    // An object that is not a QMediaPlayer is stored but not wired; its reports must come through
    // the invokable calls.
    if (auto *media = qobject_cast<QMediaPlayer *>(player)) {
        // Position and duration changes both pass the current pair, so the last-second check runs
        // on whichever arrives later.
        const auto moved = [this, media] { playerChanged(media->position(), media->duration()); };
        connect(media, &QMediaPlayer::positionChanged, this, moved);
        connect(media, &QMediaPlayer::durationChanged, this, moved);
        connect(media, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                playerEnded();
            else if (status == QMediaPlayer::InvalidMedia)
                playerFailed(QStringLiteral("invalid media"));
        });
        connect(media, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString &errorString) { playerFailed(errorString); });
        connect(this, &OnboardViewModel::pauseRequested, media, &QMediaPlayer::pause);
    }
    emit mediaPlayerChanged();
}

qreal OnboardViewModel::playbackRate() const
{
    return g_playbackRate;
}

void OnboardViewModel::setPlaybackRate(qreal rate)
{
    // A zero or negative rate falls back to 1.
    g_playbackRate = rate > 0 ? rate : 1.0;
}

bool OnboardViewModel::isLastSecond(qint64 positionMs, qint64 durationMs)
{
    if (positionMs < 0 || durationMs <= 0)
        return false;
    // The check uses whole seconds. With a 12400 ms duration, 12 equals position/1000 + 1 for any
    // position from 11000 to 11999 ms. A duration under 1000 ms gives 0, which no position
    // matches.
    return durationMs / 1000 == positionMs / 1000 + 1;
}

void OnboardViewModel::playerChanged(qint64 positionMs, qint64 durationMs)
{
    if (m_handedOver)
        return;
    // Only a changed position re-arms the watchdog, so repeated reports of a stuck position let
    // the stall timeout expire.
    if (positionMs != m_lastPosition) {
        m_lastPosition = positionMs;
        armWatchdog(stallTimeoutMs);
    }
    if (isLastSecond(positionMs, durationMs))
        handOver("the video reached its last second");
}

void OnboardViewModel::playerEnded()
{
    handOver("the video ended");
}

void OnboardViewModel::playerFailed(const QString &reason)
{
    qCWarning(lcOnboard).noquote() << "the introduction video cannot play:" << reason;
    handOver("the video cannot play");
}

void OnboardViewModel::armWatchdog(int ms)
{
    if (m_watchdog)
        m_clock->cancel(m_watchdog);
    m_watchdog = m_clock->start(ms, [this] {
        // The token is cleared first, so handOver does not cancel a timer that has already fired.
        m_watchdog = 0;
        handOver("the video made no progress");
    });
}

void OnboardViewModel::handOver(const char *why)
{
    if (m_handedOver)
        return;
    // The flag is set before the signals and the route change, so a report they trigger returns
    // early instead of handing over twice.
    m_handedOver = true;
    if (m_watchdog) {
        m_clock->cancel(m_watchdog);
        m_watchdog = 0;
    }
    qCInfo(lcOnboard) << why << "; on to sign-in";
    emit handedOverChanged();
    emit pauseRequested();
    FrontDoor::replaceTopRoute(AppRouter::AuthRoute);
}
