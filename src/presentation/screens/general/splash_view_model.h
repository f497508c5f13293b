#pragma once

#include "data/models/main_app_response.h"
#include "utilities/ui_clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Repository;

// The start decision: after the splash animation it asks the backend for the
// session and sends the user to the lock screen, sign-in or onboarding.
//
// An answer the decision cannot act on (no answer, a time-out, any other message)
// shows an error toast and asks again every retryDelayMs while the splash that
// asked is still there and on top.
class SplashViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr int retryDelayMs = 5000;

    explicit SplashViewModel(Repository *repository, QObject *parent = nullptr);

    void setClock(UiClock *clock) { m_clock = clock ? clock : UiClock::system(); }

    // screen: the splash that asks; its end stops the retries.
    void getAppStatus(QObject *screen);
    // The expired-session half of the decision, on the stored credentials record.
    void getCredentials();

    // The decision on one answer to the "status" request.
    void applyDecision(const MainAppResponse &answer, QObject *screen);

    bool retryPending() const { return m_retry != 0; }

signals:
    // A decision was applied (tests wait on it).
    void decided();

private:
    void applyCredentials(const std::optional<QString> &stored);
    void scheduleRetry(QObject *screen);

    Repository *m_repository;
    UiClock *m_clock;
    UiClock::Token m_retry = 0;
};

// The splash screen's companion: takes the one SplashViewModel and starts the
// decision once, when the animation has played. The decision runs also when the
// player never reports the end (a file that does not load, a renderer that
// stalls): a start screen must always lead somewhere.
class SplashState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // How much faster than drawn the animation plays; 1 outside tests.
    Q_PROPERTY(qreal animationSpeed READ animationSpeed CONSTANT)
public:
    // Longest wait for the animation to load, and beyond its own length for its end.
    static constexpr int loadTimeoutMs = 5000;
    static constexpr int endGraceMs = 1000;

    explicit SplashState(QObject *parent = nullptr);
    ~SplashState() override;

    void setClock(UiClock *clock);

    qreal animationSpeed() const;
    // An infinite speed (benchmarks of the start's own work) plays nothing: the
    // decision starts as soon as the animation has loaded.
    static void setAnimationSpeed(qreal speed);

    // The player starts `frames` frames at `frameRate` frames a second.
    Q_INVOKABLE void animationStarted(qreal frames, qreal frameRate);
    // True once per splash: the loaded animation is to play now. A second
    // "ready" (the file was loaded before the view was) plays nothing more.
    Q_INVOKABLE bool startPlaying(qreal frames, qreal frameRate);
    Q_INVOKABLE void animationFinished();
    // The player (a LottieAnimation) changed its status, or the view is complete:
    // the file may be ready before the view is (a second splash finds it loaded).
    // A loaded animation starts, once, at animationSpeed times its own rate; one
    // that cannot be read must not keep the decision from running.
    Q_INVOKABLE void play(QObject *player);
    bool decisionStarted() const { return m_started; }

private:
    void arm(int ms);

    QPointer<SplashViewModel> m_viewModel;
    UiClock *m_clock;
    UiClock::Token m_watchdog = 0;
    bool m_started = false;
    bool m_playing = false;
};
