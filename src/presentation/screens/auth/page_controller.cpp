/*
 * Moves a pager's position linearly toward a clamped target page with a QVariantAnimation. It
 * snaps to the page and emits arrived when the move ends or needs no time.
 */
#include "presentation/screens/auth/page_controller.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

namespace {
// Shared by every controller.
qreal g_durationScale = 1.0;
}

// At least one page, so the clamp in animateToPage always has a valid range.
PageController::PageController(int pageCount, QObject *parent)
    : QObject(parent), m_pageCount(std::max(1, pageCount))
{
    m_animation.setEasingCurve(QEasingCurve::Linear);
    // A stopped animation reports a value whenever its start or end is set (its
    // end, once it has run); only a running one moves the pager.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_animation.state() == QAbstractAnimation::Running)
            setPosition(value.toReal());
    });
    connect(&m_animation, &QVariantAnimation::stateChanged, this, [this] { emit movingChanged(); });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        // The position ends exactly on the page.
        setPosition(m_page);
        emit arrived(m_page);
    });
}

void PageController::setDurationScale(qreal scale)
{
    g_durationScale = scale > 0 ? scale : 1.0;
}

void PageController::animateToPage(int page, int durationMs)
{
    page = std::clamp(page, 0, m_pageCount - 1);
    m_lastDuration = durationMs;
    m_animation.stop();
    if (page != m_page) {
        m_page = page;
        emit pageChanged();
    }
    // Negative durations count as 0. At a scale of 0.1, a 900 ms move runs 90 ms.
    const int scaled = int(std::lround(std::max(0, durationMs) * g_durationScale));
    // Adding 1 keeps qFuzzyCompare usable near page 0. If the pager already stands on the page,
    // the move ends at once.
    if (scaled <= 0 || qFuzzyCompare(m_position + 1, qreal(page) + 1)) {
        setPosition(page);
        emit arrived(page);
        return;
    }
    // Starts from where the pager stands, so a move cut off at 1.5 and sent to 0 runs from 1.5.
    m_animation.setStartValue(m_position);
    m_animation.setEndValue(qreal(page));
    m_animation.setDuration(scaled);
    m_animation.start();
}

void PageController::jumpToPage(int page)
{
    animateToPage(page, 0);
}

void PageController::setPosition(qreal position)
{
    if (qFuzzyCompare(m_position + 1, position + 1))
        return;
    m_position = position;
    emit positionChanged();
}
