#pragma once

#include "utilities/ui_clock.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The onboarding video's hand-over to sign-in. The view reports the player; this
// decides when to leave. It leaves once, as soon as the position enters the last
// whole second the duration counts, and also when the video ends, fails, or shows
// no progress for a while (a missing codec or media backend never answers at all),
// so nobody is left on a screen with no way on.
class OnboardViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl videoSource READ videoSource CONSTANT)
    Q_PROPERTY(bool handedOver READ handedOver NOTIFY handedOverChanged)
    // 1 outside tests.
    Q_PROPERTY(qreal playbackRate READ playbackRate CONSTANT)
    // The view's player (a MediaPlayer): what it reports reaches the calls below,
    // and the hand-over pauses it.
    Q_PROPERTY(QObject *mediaPlayer READ mediaPlayer WRITE setMediaPlayer NOTIFY mediaPlayerChanged)
public:
    // Longest wait for the player to start, and for the position to move on.
    static constexpr int startTimeoutMs = 8000;
    static constexpr int stallTimeoutMs = 5000;

    explicit OnboardViewModel(QObject *parent = nullptr);
    ~OnboardViewModel() override;

    void setClock(UiClock *clock);

    // The video as an installed file: the player opens it by its path.
    static QUrl installedVideo();
    QUrl videoSource() const { return m_videoSource; }
    bool handedOver() const { return m_handedOver; }
    qreal playbackRate() const;
    QObject *mediaPlayer() const { return m_mediaPlayer; }
    void setMediaPlayer(QObject *player);
    static void setPlaybackRate(qreal rate);

    // The duration in whole seconds equals the position in whole seconds plus one.
    static bool isLastSecond(qint64 positionMs, qint64 durationMs);

    Q_INVOKABLE void playerChanged(qint64 positionMs, qint64 durationMs);
    Q_INVOKABLE void playerEnded();
    Q_INVOKABLE void playerFailed(const QString &reason);

signals:
    void handedOverChanged();
    // The player is paused.
    void pauseRequested();
    void mediaPlayerChanged();

private:
    void handOver(const char *why);
    void armWatchdog(int ms);

    QUrl m_videoSource;
    QPointer<QObject> m_mediaPlayer;
    bool m_handedOver = false;
    qint64 m_lastPosition = -1;
    UiClock *m_clock;
    UiClock::Token m_watchdog = 0;
};
