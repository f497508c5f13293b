#pragma once

#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// Drives one pager of the sign-in and sign-up card. Pages move only by code, on
// a linear curve; the view places its pages by `position` and builds a page only
// while it is in view, so a page is made anew each time it comes into view.
class PageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each pager's controller belongs to the screen's AuthViewModel.")
    // The page shown, or the one a move is heading for.
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    // Where the pager stands, in pages: 1.5 is halfway from page 1 to page 2.
    Q_PROPERTY(qreal position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool moving READ isMoving NOTIFY movingChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
public:
    explicit PageController(int pageCount, QObject *parent = nullptr);

    int page() const { return m_page; }
    qreal position() const { return m_position; }
    bool isMoving() const { return m_animation.state() == QAbstractAnimation::Running; }
    int pageCount() const { return m_pageCount; }
    // The duration of the last move as asked for (before any test speed-up).
    int lastDuration() const { return m_lastDuration; }

    // Moves to page (clamped to the pager) over durationMs, linearly.
    void animateToPage(int page, int durationMs);
    void jumpToPage(int page);

    // Tests shorten every move by this factor; 1 outside tests.
    static void setDurationScale(qreal scale);

signals:
    void pageChanged();
    void positionChanged();
    void movingChanged();
    // The move to page has ended there.
    void arrived(int page);

private:
    void setPosition(qreal position);

    int m_pageCount;
    int m_page = 0;
    qreal m_position = 0;
    int m_lastDuration = 0;
    QVariantAnimation m_animation;
};
