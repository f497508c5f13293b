/*
 * Sorts a window width into desktop, tablet or mobile and scales lengths from the design canvas to
 * the window. Design holds the last window size, starting at the canvas size so every factor
 * starts at 1. Each property reads that one size and all of them share the changed signal, so any
 * size change re-evaluates every binding that uses them.
 */
#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickWindow;

// Size classes of the window, from its width in logical pixels.
namespace Responsive {
// A width of 1366 or more is desktop, 1000 up to below 1366 is tablet, and below 1000 is mobile; a
// 1200-wide window is only tablet.
inline constexpr qreal desktopMinWidth = 1366;
inline constexpr qreal tabletMinWidth = 1000;
inline bool isDesktop(qreal width) { return width >= desktopMinWidth; }
inline bool isTablet(qreal width) { return width >= tabletMinWidth && width < desktopMinWidth; }
inline bool isMobile(qreal width) { return width < tabletMinWidth; }
} // namespace Responsive

// Scaling from the 1920 x 1336 design canvas to the window. Views write
// `200 * Design.sx` so that their bindings follow a resize.
class Design : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal windowWidth READ windowWidth NOTIFY changed)
    Q_PROPERTY(qreal windowHeight READ windowHeight NOTIFY changed)
    Q_PROPERTY(qreal sx READ sx NOTIFY changed)
    Q_PROPERTY(qreal sy READ sy NOTIFY changed)
    Q_PROPERTY(qreal sr READ sr NOTIFY changed)
    Q_PROPERTY(qreal sf READ sf NOTIFY changed)
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY changed)
    Q_PROPERTY(bool isTablet READ isTablet NOTIFY changed)
    Q_PROPERTY(bool isMobile READ isMobile NOTIFY changed)
public:
    static constexpr qreal canvasWidth = 1920;
    static constexpr qreal canvasHeight = 1336;

    static Design *instance();
    static Design *create(QQmlEngine *, QJSEngine *);

    qreal windowWidth() const { return m_size.width(); }
    qreal windowHeight() const { return m_size.height(); }
    qreal sx() const { return m_size.width() / canvasWidth; }
    qreal sy() const { return m_size.height() / canvasHeight; }
    // The smaller factor: a 960 x 1336 window gives sx 0.5, sy 1 and sr 0.5, so lengths scaled by
    // it fit both ways.
    qreal sr() const { return std::min(sx(), sy()); }
    // Fonts follow the width alone, by the same factor as sx.
    qreal sf() const { return sx(); }
    bool isDesktop() const { return Responsive::isDesktop(m_size.width()); }
    bool isTablet() const { return Responsive::isTablet(m_size.width()); }
    bool isMobile() const { return Responsive::isMobile(m_size.width()); }

    // In a 1280-wide window, w(200) gives 200 * 1280 / 1920 = 133.3.
    qreal w(qreal n) const { return n * sx(); }
    qreal h(qreal n) const { return n * sy(); }
    qreal r(qreal n) const { return n * sr(); }
    qreal f(qreal n) const { return n * sf(); }

    void setWindowSize(const QSizeF &size);
    // Follows the window's size from now on.
    void attach(QQuickWindow *window);

signals:
    void changed();

private:
    explicit Design(QObject *parent = nullptr);
    QSizeF m_size{canvasWidth, canvasHeight};
};
