#include "presentation/common_widgets/screen_reader.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSet>
#include <QtGui/private/qaccessiblecache_p.h>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {

// The items whose ScreenReader.hidden is true now. Items live on the GUI thread only.
QSet<const QQuickItem *> &hiddenItems()
{
    static QSet<const QQuickItem *> items;
    return items;
}

// Qt Quick's interface for an item, told also what lies in a hidden item and
// whether the item is enabled.
class CoverAwareItem : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (ScreenReader::hides(item()))
            state.invisible = true;
        // Qt Quick 6.4 reads a disabled control as enabled: a button that does nothing
        // yet ("Confirm" before its summary was seen) would be offered as one that acts.
        if (!item()->isEnabled())
            state.disabled = true;
        return state;
    }

    // A point over a hidden item finds nothing in it, as over a hidden one.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        return ScreenReader::hides(item()) ? nullptr : QAccessibleQuickItem::childAt(x, y);
    }
};

// Asked for the item's own class first, then for each class it derives from: the
// first answer wins, so every accessible item gets ours whatever its class (an
// interface Qt gives one class only, as to a Controls Page, is left out for it).
QAccessibleInterface *interfaceFor(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new CoverAwareItem(item);
}

bool selfShown(const QQuickItem *item)
{
    return item->isVisible() && !qFuzzyIsNull(item->opacity());
}

// Tells the bus of each node in the item that a screen reader knows (its interface
// exists) and that Qt Quick reports as shown; an unknown node is read as it is
// whenever a screen reader first asks for it.
void announceWithin(QQuickItem *item, QAccessible::Event type)
{
    if (!item->isVisible())
        return;
    if (selfShown(item) && QAccessibleCache::instance()->containsObject(item)) {
        QAccessibleEvent event(item, type);
        QAccessible::updateAccessibility(&event);
    }
    // What a hidden item holds stays hidden either way.
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (!hiddenItems().contains(child))
            announceWithin(child, type);
    }
}

} // namespace

ScreenReader::ScreenReader(QObject *parent)
    : QObject(parent), m_item(qobject_cast<QQuickItem *>(parent)), m_key(m_item.data())
{
    install();
    if (m_item) {
        m_busShowing = m_item->isVisible();
        connect(m_item, &QQuickItem::visibleChanged, this, [this] {
            // Qt Quick has just told the bus of every node in the item.
            m_busShowing = m_item->isVisible();
            scheduleAnnouncement();
        });
    }
}

ScreenReader::~ScreenReader()
{
    hiddenItems().remove(m_key);
}

ScreenReader *ScreenReader::qmlAttachedProperties(QObject *object)
{
    return new ScreenReader(object);
}

void ScreenReader::setHidden(bool hidden)
{
    if (m_hidden == hidden)
        return;
    m_hidden = hidden;
    if (m_key) {
        if (hidden)
            hiddenItems().insert(m_key);
        else
            hiddenItems().remove(m_key);
    }
    emit hiddenChanged();
    scheduleAnnouncement();
}

bool ScreenReader::hides(const QQuickItem *item)
{
    const auto &hidden = hiddenItems();
    if (hidden.isEmpty())
        return false;
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (hidden.contains(p))
            return true;
    }
    return false;
}

void ScreenReader::install()
{
    // Qt Quick installs its factory as its library loads, before this runs; the
    // one installed last is asked first. An interface Qt Quick made before is kept
    // for its item's lifetime: an item gets one as soon as its accessible name is
    // set, shown or not, listened to or not.
    static const bool installed = [] {
        QAccessible::installFactory(&interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {
// Before any item is made: the libraries this one links are loaded, and so Qt
// Quick's factory is in place, before this library's own initialisers run.
void installAtStart()
{
    ScreenReader::install();
}
Q_CONSTRUCTOR_FUNCTION(installAtStart)
} // namespace

bool ScreenReader::showingNow() const
{
    return m_item && m_item->isVisible() && !hides(m_item);
}

void ScreenReader::scheduleAnnouncement()
{
    if (!QAccessible::isActive()) {
        // No screen reader to tell: one that starts later reads the states as they are.
        m_busShowing = showingNow();
        return;
    }
    if (m_scheduled)
        return;
    // Once the route stack has settled: a page pushed over this one hides it and
    // covers it in the same turn, and Qt Quick tells of the hiding itself.
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &ScreenReader::announce, Qt::QueuedConnection);
}

void ScreenReader::announce()
{
    m_scheduled = false;
    const bool showing = showingNow();
    if (showing == m_busShowing)
        return;
    m_busShowing = showing;
    if (m_item && m_item->isVisible() && QAccessible::isActive())
        announceWithin(m_item, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}
