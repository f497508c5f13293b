/*
 * Keeps one shared Design that QML receives as its singleton; attach feeds each width or height
 * change of a window to setWindowSize, which emits changed only for a new, non-empty size.
 */
#include "responsive.h"

#include <QQmlEngine>
#include <QQuickWindow>

Design::Design(QObject *parent) : QObject(parent) {}

Design *Design::instance()
{
    static Design *design = new Design;
    return design;
}

Design *Design::create(QQmlEngine *, QJSEngine *)
{
    // C++ ownership keeps the engine from deleting the shared instance.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void Design::setWindowSize(const QSizeF &size)
{
    if (size == m_size || size.isEmpty())
        return;
    m_size = size;
    emit changed();
}

void Design::attach(QQuickWindow *window)
{
    auto update = [this, window] { setWindowSize(QSizeF(window->width(), window->height())); };
    connect(window, &QWindow::widthChanged, this, update);
    connect(window, &QWindow::heightChanged, this, update);
    update();
}
