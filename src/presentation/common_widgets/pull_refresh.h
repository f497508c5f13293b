#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class UiClock;

// Pull to refresh on a desktop: a mouse drag down past the top of a list, or a
// touchpad's (or wheel's) scroll up past the top, starts a refresh once it has
// gone `threshold` pixels. The indicator shows while a pull is under way and ends
// at once when the refresh starts: nothing waits for the answer. A scroll that
// stops short fades out after a pause, so the indicator never stays up while idle.
class PullRefresh : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal threshold READ threshold WRITE setThreshold NOTIFY thresholdChanged)
    // How far the current pull has gone, 0 to 1; 0 when no pull is under way.
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    // A pull is under way: the indicator shows.
    Q_PROPERTY(bool pulling READ pulling NOTIFY progressChanged)
public:
    // A scroll past the top that pauses this long starts over.
    static constexpr int scrollPauseMs = 400;

    explicit PullRefresh(QObject *parent = nullptr);
    ~PullRefresh() override;

    qreal threshold() const { return m_threshold; }
    void setThreshold(qreal threshold);
    qreal progress() const;
    bool pulling() const { return m_distance > 0; }

    // A drag: how far the list is pulled past its top (0 when it is not).
    Q_INVOKABLE void dragged(qreal overshoot);
    // The drag ended: a pull past the threshold refreshes.
    Q_INVOKABLE void released();
    // A wheel or touchpad step, in pixels (upwards positive), and whether the
    // list already stands at its top. Returns whether the step was taken as a pull.
    Q_INVOKABLE bool scrolled(qreal pixelsUp, bool atTop);

    // Takes the wheel steps of these lists (Flickables): a step upwards while every
    // one of them stands at its top is a pull and does not reach the list.
    Q_INVOKABLE void watch(QQuickItem *flickable);

    // One wheel notch (120 eighths of a degree) counts as this many pixels.
    static constexpr qreal pixelsPerNotch = 40;

    static void setClock(UiClock *clock);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void thresholdChanged();
    void progressChanged();
    void refreshRequested();

private:
    void setDistance(qreal distance);
    void restartPause();

    qreal m_threshold = 80;
    qreal m_distance = 0;
    bool m_armed = false; // the current drag reached the threshold
    bool allAtTop() const;

    QList<QPointer<QQuickItem>> m_watched;
    bool m_spent = false; // a scroll already refreshed; it must pause first
    quint64 m_pauseToken = 0;
};
