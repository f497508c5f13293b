/*
 * Keeps a toast's bottom offset clear of what can be pressed on the top route. inTheWay takes the
 * topmost visible "page:" or "dialog:" child of the routes item. For a dialog, it records the box
 * of the item loaded by the "routeLoader" loader and searches only that item. collectControls
 * walks the items and gathers the scene rectangles of controls, cut to the window and to any
 * clipping ancestors. update passes the dialog box and those rectangles as layers to
 * ToastPlacement::bottomOffset. Every setter emits inputsChanged, which is connected to update;
 * while active, update also runs after each animation step of the window.
 */
#include "presentation/common_widgets/toast_placer.h"

#include "utilities/toast_placement.h"

#include <QAccessible>
#include <QQuickWindow>

#include <cmath>

namespace {

// What answers a press: a button, a field, what takes the focus, or what says it
// is a button (a card that copies its address when pressed).
bool isControl(QQuickItem *item)
{
    // The class names are Qt's internal C++ types, matched with inherits() so that no private
    // header is needed.
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")
        || item->activeFocusOnTab())
        return true;
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item);
    if (!a)
        return false;
    // Checked by role, so an item of another class that reports itself as a button still counts.
    switch (a->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::PageTab: return true;
    default: return false;
    }
}

void collectControls(QQuickItem *item, const QRectF &clip, QList<QRectF> &out)
{
    // A hidden item, or one nearly transparent below 0.05, is skipped together with everything
    // inside it.
    if (!item->isVisible() || item->opacity() < 0.05)
        return;
    const QRectF own = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // A control of zero size is not recorded but falls through, so its children are still
    // searched.
    if (isControl(item) && item->width() > 0 && item->height() > 0) {
        const QRectF shown = own.intersected(clip);
        if (!shown.isEmpty())
            out << shown;
        // What a control holds is pressed as the control.
        return;
    }
    // Only a clipping item narrows the area for its children. A child sticking out of a parent
    // that does not clip still counts, as far as the window goes.
    const QRectF inner = item->clip() ? clip.intersected(own) : clip;
    if (inner.isEmpty())
        return;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectControls(child, inner, out);
}

QQuickItem *topEntry(QQuickItem *routes)
{
    QQuickItem *top = nullptr;
    const QList<QQuickItem *> entries = routes->childItems();
    for (QQuickItem *entry : entries) {
        const QString name = entry->objectName();
        if (!entry->isVisible() || !(name.startsWith(QLatin1String("dialog:")) || name.startsWith(QLatin1String("page:"))))
            continue;
        // Using >= makes the later child win when two entries share a z.
        if (!top || entry->z() >= top->z())
            top = entry;
    }
    return top;
}

QQuickItem *routeLoader(QQuickItem *entry)
{
    // Breadth first and including the entry itself, so the shallowest routeLoader is found.
    QList<QQuickItem *> pending{entry};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->objectName() == QLatin1String("routeLoader"))
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

} // namespace

ToastPlacer::ToastPlacer(QObject *parent) : QObject(parent)
{
    connect(this, &ToastPlacer::inputsChanged, this, &ToastPlacer::update);
}

ToastPlacer::InTheWay ToastPlacer::inTheWay(QQuickItem *routes)
{
    InTheWay found;
    QQuickItem *entry = routes ? topEntry(routes) : nullptr;
    // With no entry or no window, both the box and the control list come back empty.
    if (!entry || !entry->window())
        return found;
    const QRectF window(0, 0, entry->window()->width(), entry->window()->height());
    if (entry->objectName().startsWith(QLatin1String("dialog:"))) {
        QQuickItem *loader = routeLoader(entry);
        QQuickItem *dialog = loader ? loader->property("item").value<QQuickItem *>() : nullptr;
        // A loader with nothing loaded leaves nothing in the way.
        if (!dialog)
            return found;
        found.box = dialog->mapRectToScene(QRectF(0, 0, dialog->width(), dialog->height())).intersected(window);
        collectControls(dialog, window, found.controls);
    } else {
        collectControls(entry, window, found.controls);
    }
    return found;
}

void ToastPlacer::setRoutes(QQuickItem *routes)
{
    if (routes == m_routes)
        return;
    if (m_routes)
        disconnect(m_routes, nullptr, this, nullptr);
    m_routes = routes;
    if (m_routes)
        connect(m_routes, &QQuickItem::windowChanged, this, &ToastPlacer::watchWindow);
    watchWindow();
    emit inputsChanged();
}

void ToastPlacer::setBoxWidth(qreal w)
{
    if (qFuzzyCompare(w, m_boxWidth))
        return;
    m_boxWidth = w;
    emit inputsChanged();
}

void ToastPlacer::setBoxHeight(qreal h)
{
    if (qFuzzyCompare(h, m_boxHeight))
        return;
    m_boxHeight = h;
    emit inputsChanged();
}

void ToastPlacer::setPreferredOffset(qreal offset)
{
    if (qFuzzyCompare(offset, m_preferred))
        return;
    m_preferred = offset;
    emit inputsChanged();
}

void ToastPlacer::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    watchWindow();
    emit inputsChanged();
}

void ToastPlacer::watchWindow()
{
    QQuickWindow *window = m_routes ? m_routes->window() : nullptr;
    // Nothing changes when the window is the same and the frame connection already matches the
    // active state.
    if (window == m_window && bool(m_frames) == m_active)
        return;
    disconnect(m_frames);
    m_window = window;
    // Dialogs open, fade in and scroll under a toast that stays 3 s: it follows them.
    if (m_window && m_active)
        m_frames = connect(m_window, &QQuickWindow::afterAnimating, this, &ToastPlacer::update);
}

void ToastPlacer::update()
{
    qreal offset = m_preferred;
    // When inactive, without a window, or with an empty box, the preferred offset is used as it
    // stands.
    if (m_active && m_routes && m_routes->window() && m_boxWidth > 0 && m_boxHeight > 0) {
        const InTheWay way = inTheWay(m_routes);
        QList<QList<QRectF>> layers;
        // The dialog box, when there is one, forms its own first layer ahead of the controls.
        if (!way.box.isEmpty())
            layers << QList<QRectF>{way.box};
        layers << way.controls;
        const QSizeF window(m_routes->window()->width(), m_routes->window()->height());
        offset = ToastPlacement::bottomOffset(window, QSizeF(m_boxWidth, m_boxHeight), m_preferred, layers);
    }
    // Whole pixels: the box does not shimmer between two frames.
    offset = std::round(offset);
    // Adding 1 keeps qFuzzyCompare meaningful when either offset is 0.
    if (qFuzzyCompare(offset + 1, m_offset + 1))
        return;
    m_offset = offset;
    emit bottomOffsetChanged();
}
