#include "presentation/routes/modal_focus.h"

#include "presentation/routes/dialog_frame.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickWindow>

#include <functional>

Q_LOGGING_CATEGORY(lcFocus, "korvalent.focus")

namespace {

bool within(QQuickItem *item, QQuickItem *scope)
{
    return item && scope && (item == scope || scope->isAncestorOf(item));
}

// A Flickable whose content moves up and down: what it clips above or below is
// only scrolled away, and comes back into view when it takes the focus.
bool scrollsVertically(QQuickItem *item)
{
    if (!item->inherits("QQuickFlickable"))
        return false;
    if (item->inherits("QQuickListView"))
        return item->property("orientation").toInt() == Qt::Vertical;
    return item->property("contentHeight").toReal() > item->height();
}

void collectChain(QQuickItem *item, QQuickItem *scope, QList<QQuickItem *> &chain)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (child->activeFocusOnTab() && ModalFocus::reachable(child, scope))
            chain.append(child);
        collectChain(child, scope, chain);
    }
}

// The item Tab stopped on for a focus item deeper inside it (the hidden input of a code field, say).
QQuickItem *tabStopOf(QQuickItem *item, QQuickItem *scope)
{
    for (QQuickItem *p = item; p && p != scope; p = p->parentItem()) {
        if (p->activeFocusOnTab())
            return p;
    }
    return item;
}

// The window's pointer presses, seen from the application before the window's own
// filters: the overlay of a window with a drawer takes a press in its filter,
// delivers it itself and lets no filter after it see the press.
class PressWatch : public QObject {
public:
    PressWatch(QWindow *window, std::function<void()> pressed, QObject *parent)
        : QObject(parent), m_window(window), m_pressed(std::move(pressed))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            m_pressed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWindow> m_window;
    std::function<void()> m_pressed;
};

} // namespace

ModalFocus::ModalFocus(QObject *parent) : QObject(parent) {}

ModalFocus::~ModalFocus()
{
    watchWindow(nullptr);
}

void ModalFocus::setContainer(QQuickItem *container)
{
    if (container == m_container)
        return;
    if (m_container)
        disconnect(m_container, nullptr, this, nullptr);
    m_container = container;
    if (m_container) {
        connect(m_container, &QQuickItem::windowChanged, this, &ModalFocus::watchWindow);
        watchWindow(m_container->window());
    } else {
        watchWindow(nullptr);
    }
    emit containerChanged();
}

void ModalFocus::watchWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    delete m_pressWatch;
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        m_pressWatch = new PressWatch(m_window, [this] { m_lastInput = Input::Pointer; }, this);
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &ModalFocus::activeFocusChanged);
    }
}

void ModalFocus::enter(QQuickItem *scope, QQuickItem *content)
{
    if (!scope || scope == m_scope)
        return;
    m_scope = scope;
    m_content = content;
    if (!m_remembered.contains(scope)) {
        m_remembered.insert(scope, {});
        connect(scope, &QObject::destroyed, this, [this, scope] { m_remembered.remove(scope); });
    }
    emit scopeChanged();
    QQuickItem *focus = m_window ? m_window->activeFocusItem() : nullptr;
    qCDebug(lcFocus) << "on top:" << scope << "focus was" << focus;
    m_typingThrough = nullptr;
    if (inScope(focus)) {
        activeFocusChanged();
        return;
    }
    // A wait indicator (nothing in it takes the keyboard) over a field being
    // typed in: the typing goes on into the field, so that no character typed
    // while the indicator shows is lost. Everything else it holds back.
    QQuickItem *under = entryOf(focus);
    if (focus && under && under->z() < scope->z() && tabChain(scope).isEmpty()
        && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"))) {
        m_typingThrough = focus;
        return;
    }
    focusScope();
}

bool ModalFocus::reachable(QQuickItem *item, QQuickItem *scope)
{
    if (!within(item, scope) || !item->isVisible() || !item->isEnabled() || !item->activeFocusOnTab()
        || item->opacity() <= 0)
        return false;
    // What outer clips are judged on: the item, or the nearest column that scrolls
    // it, since that column brings it into its own view when it takes the focus
    // (a scrolling page inside a pager that clips it again, say).
    QQuickItem *subject = item;
    for (QQuickItem *p = item->parentItem(); p && p != scope; p = p->parentItem()) {
        if (!p->clip())
            continue;
        const QRectF r = subject->mapRectToItem(p, QRectF(0, 0, subject->width(), subject->height()));
        const bool acrossShown = r.right() > 0 && r.left() < p->width();
        const bool upDownShown = r.bottom() > 0 && r.top() < p->height();
        if (!acrossShown)
            return false;
        if (scrollsVertically(p))
            subject = p;
        else if (!upDownShown)
            return false;
    }
    return true;
}

QList<QQuickItem *> ModalFocus::tabChain(QQuickItem *scope)
{
    QList<QQuickItem *> chain;
    if (scope && scope->isVisible())
        collectChain(scope, scope, chain);
    return chain;
}

QQuickItem *ModalFocus::nextInChain(QQuickItem *scope, QQuickItem *current, bool forward)
{
    const QList<QQuickItem *> chain = tabChain(scope);
    if (chain.isEmpty())
        return nullptr;
    qsizetype at = -1;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        // The innermost stop holding the focus: a field inside a focusable row counts as the field.
        if (within(current, chain.at(i)))
            at = i;
    }
    if (at < 0)
        return forward ? chain.first() : chain.last();
    const qsizetype n = chain.size();
    return chain.at((at + (forward ? 1 : n - 1)) % n);
}

QQuickItem *ModalFocus::nearestInChain(QQuickItem *scope, QQuickItem *gone)
{
    if (!scope)
        return nullptr;
    // Every item in focus-chain order, shown or not, so that `gone` keeps its place.
    QQuickItem *before = nullptr;
    bool passed = false;
    std::function<QQuickItem *(QQuickItem *)> walk = [&](QQuickItem *item) -> QQuickItem * {
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (child == gone) {
                passed = true;
            } else if (child->activeFocusOnTab() && reachable(child, scope)) {
                if (passed)
                    return child;
                before = child;
            }
            if (QQuickItem *found = walk(child))
                return found;
        }
        return nullptr;
    };
    if (QQuickItem *after = walk(scope))
        return after;
    return before;
}

bool ModalFocus::activatesOnEnter(QQuickItem *item)
{
    return item && item->inherits("QQuickAbstractButton") && !item->property("checkable").toBool()
        && item->isEnabled();
}

Qt::FocusReason ModalFocus::reasonGivenBack(Qt::FocusReason remembered, Input last)
{
    switch (last) {
    case Input::Pointer:
        return Qt::MouseFocusReason;
    case Input::Key:
        // The reasons Qt Quick Controls count as the keyboard's (visualFocus).
        if (remembered == Qt::TabFocusReason || remembered == Qt::BacktabFocusReason
            || remembered == Qt::ShortcutFocusReason)
            return remembered;
        return Qt::ShortcutFocusReason;
    case Input::None:
        break;
    }
    return remembered;
}

void ModalFocus::scrollIntoView(QQuickItem *item, QQuickItem *scope)
{
    if (!within(item, scope))
        return;
    QQuickItem *target = tabStopOf(item, scope);
    const QRectF own(0, 0, target->width(), target->height());
    for (QQuickItem *p = target->parentItem(); p && p != scope; p = p->parentItem()) {
        if (!scrollsVertically(p) || p->height() <= 0)
            continue;
        auto *content = p->property("contentItem").value<QQuickItem *>();
        if (!content || !content->isAncestorOf(target))
            continue;
        const QRectF r = target->mapRectToItem(content, own);
        const qreal origin = p->property("originY").toReal();
        const qreal contentY = p->property("contentY").toReal();
        const qreal y = DialogFrame::contentYShowing(contentY - origin, p->height(),
                                                     p->property("contentHeight").toReal(), r.top() - origin,
                                                     r.bottom() - origin)
            + origin;
        if (!qFuzzyCompare(y, contentY))
            p->setProperty("contentY", y);
    }
}

QQuickItem *ModalFocus::entryOf(QQuickItem *item) const
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->parentItem() == m_container)
            return p;
    }
    return nullptr;
}

bool ModalFocus::inScope(QQuickItem *item) const
{
    return within(item, m_scope);
}

void ModalFocus::activeFocusChanged()
{
    QQuickItem *item = m_window ? m_window->activeFocusItem() : nullptr;
    if (!item || !m_scope || !m_container)
        return;
    if (inScope(item)) {
        Remembered &r = m_remembered[m_scope.data()];
        r.item = item;
        r.held = true;
        const QVariant reason = item->property("focusReason");
        r.reason = reason.isValid() ? Qt::FocusReason(reason.toInt()) : Qt::OtherFocusReason;
        scrollIntoView(item, m_scope);
        QQuickItem *stop = tabStopOf(item, m_scope);
        if (stop != m_watchedStop) {
            if (m_watchedStop)
                disconnect(m_watchedStop, nullptr, this, nullptr);
            m_watchedStop = stop;
            // Looked at once the change has settled: a control hidden in one step and
            // shown again in the next keeps the focus.
            const auto changed = [this] {
                QMetaObject::invokeMethod(this, &ModalFocus::watchedStopChanged, Qt::QueuedConnection);
            };
            connect(stop, &QQuickItem::visibleChanged, this, changed);
            connect(stop, &QQuickItem::enabledChanged, this, changed);
        }
        return;
    }
    // An entry being opened above takes the focus before it is entered; only
    // what lies beneath the top entry is refused.
    QQuickItem *entry = entryOf(item);
    if (!entry || entry->z() >= m_scope->z() || m_redirecting || item == m_typingThrough)
        return;
    qCDebug(lcFocus) << "refused beneath the top entry:" << item;
    m_redirecting = true;
    focusScope();
    m_redirecting = false;
}

void ModalFocus::focusScope()
{
    if (!m_scope)
        return;
    const Remembered r = m_remembered.value(m_scope.data());
    if (r.item && inScope(r.item) && r.item->isVisible() && r.item->isEnabled()) {
        r.item->forceActiveFocus(reasonGivenBack(r.reason, m_lastInput));
        if (inScope(m_window ? m_window->activeFocusItem() : nullptr))
            return;
    }
    if (m_content) {
        m_content->forceActiveFocus(Qt::OtherFocusReason);
        // Nothing in what it shows asked for the focus: the shown item itself takes it.
        auto *shown = m_content->property("item").value<QQuickItem *>();
        if (shown && m_window && m_window->activeFocusItem() == m_content)
            shown->forceActiveFocus(Qt::OtherFocusReason);
    }
    if (!inScope(m_window ? m_window->activeFocusItem() : nullptr))
        m_scope->forceActiveFocus(Qt::OtherFocusReason);
    // While the keyboard is in use, a page that comes on top, or an entry that comes
    // back with the control it had gone or hidden (the row of a deleted contact),
    // gives the focus to a control the user can see: the first, with its ring. A
    // dialog that opens keeps it on itself, so that the first Tab reaches its first
    // control.
    const bool page = !m_scope->property("isDialog").toBool();
    // The control it had, still there but hidden or disabled, gives way to its
    // nearest neighbour in the chain.
    if (m_lastInput == Input::Key && (page || r.held)
        && !onShownStop(m_window ? m_window->activeFocusItem() : nullptr)) {
        QQuickItem *to = r.item && inScope(r.item) ? nearestInChain(m_scope, tabStopOf(r.item, m_scope))
                                                   : tabChain(m_scope).value(0);
        if (to) {
            qCDebug(lcFocus) << "no control holds the focus; to:" << to;
            to->forceActiveFocus(Qt::TabFocusReason);
        }
    }
}

void ModalFocus::watchedStopChanged()
{
    QQuickItem *stop = m_watchedStop;
    if (!stop || !m_scope || !m_window || !m_scope->isVisible() || !inScope(stop) || m_lastInput != Input::Key)
        return;
    // The control itself went (hidden or disabled where what holds it still shows):
    // a page or a pager's slide that hides everything around it hands its focus on by
    // its own rules.
    QQuickItem *holder = stop->parentItem();
    if (!holder || !holder->isVisible() || !holder->isEnabled() || (stop->isVisible() && stop->isEnabled()))
        return;
    // Unless the focus has gone on to a shown control of its own accord.
    QQuickItem *focus = m_window->activeFocusItem();
    if (focus && !within(focus, stop) && onShownStop(focus))
        return;
    if (QQuickItem *to = nearestInChain(m_scope, stop)) {
        qCDebug(lcFocus) << "the focused control was hidden:" << stop << "; to:" << to;
        to->forceActiveFocus(Qt::TabFocusReason);
    }
}

bool ModalFocus::onShownStop(QQuickItem *item) const
{
    for (QQuickItem *p = item; p && p != m_scope; p = p->parentItem()) {
        if (reachable(p, m_scope))
            return true;
    }
    return false;
}

bool ModalFocus::moveTab(bool forward)
{
    QQuickItem *current = m_window ? m_window->activeFocusItem() : nullptr;
    QQuickItem *next = nextInChain(m_scope, current, forward);
    if (!next)
        return true;
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    next->forceActiveFocus(reason);
    // A list taking the focus hands it to its current item; the stop asked for takes it back.
    if (!within(m_window->activeFocusItem(), next))
        next->forceActiveFocus(reason);
    return true;
}

bool ModalFocus::pressOnEnter(QKeyEvent *event)
{
    QPointer<QQuickItem> item = m_window ? m_window->activeFocusItem() : nullptr;
    // A button of the top entry, or of a popup over everything (the menu drawer).
    if (!activatesOnEnter(item) || (!inScope(item) && m_container && m_container->isAncestorOf(item)))
        return false;
    // A held Enter presses nothing more.
    if (event->isAutoRepeat())
        return true;
    // The focused button first, as delivery would: one that takes Enter itself keeps its own meaning.
    QKeyEvent own(event->type(), event->key(), event->modifiers(), event->text());
    QCoreApplication::sendEvent(item, &own);
    if (own.isAccepted() || !item)
        return true;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(item, &press);
    if (item) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(item, &release);
    }
    return true;
}

bool ModalFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    m_lastInput = Input::Key;
    if (!m_scope)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QQuickItem *focus = m_window->activeFocusItem();
    if (m_typingThrough && focus == m_typingThrough)
        // Characters and editing keys only: no Enter, no Tab reaches beneath the indicator.
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab
            || key->key() == Qt::Key_Backtab;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        // Enter on a button presses that button, not what its page or dialog does with Enter.
        return pressOnEnter(key);
    // A popup of a control (a paste confirmation, a combo box list) keeps its own keys.
    if (focus && m_container && !m_container->isAncestorOf(focus) && focus != m_window->contentItem())
        return false;
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    return moveTab(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
}
