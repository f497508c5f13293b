/*
 * Keeps hidden password text off the accessibility bus. adopt() swaps Qt Quick's interface for a
 * MaskedTextInput, which reports the value and text ranges as one mask character per character
 * while the field hides its text. It also installs filter() as the accessibility update handler.
 * filter() rewrites text change events of a hidden field, or of the control directly around one,
 * into masks of the same length. forward() then passes each event to the handler that was in force
 * before, or down Qt's default path.
 */
#include "presentation/common_widgets/password_accessibility.h"

#include "presentation/common_widgets/screen_reader.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace PasswordAccessibility {
namespace {

// Each character of a hidden text is reported as this one character.
constexpr QChar kMask(0x25CF);
// TextInput.Normal: the text is shown.
constexpr int kNormalEcho = 0;

// Both properties must exist; the marker's value is not read, and echoMode tells whether the text
// is hidden now.
bool asksForMasking(const QObject *object)
{
    return object && object->metaObject()->indexOfProperty(kMaskProperty) >= 0
        && object->metaObject()->indexOfProperty("echoMode") >= 0;
}

// A length of 4 gives four mask characters; 0 gives an empty string.
QString maskOf(qsizetype length)
{
    return QString(length, kMask);
}

class MaskedTextInput : public QAccessibleObject, public QAccessibleTextInterface {
public:
    // The item is kept as object(); item() casts it back, and adopt() builds this only for Qt
    // Quick items.
    explicit MaskedTextInput(QQuickItem *item) : QAccessibleObject(item) {}

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }
    bool masked() const { return isMasked(object()); }
    QString realText() const { return item()->property("text").toString(); }
    // masked() is read on each call, so the eye toggling the echo mode shows on the bus at once.
    QString shownText() const { return masked() ? maskOf(realText().size()) : realText(); }

    QWindow *window() const override { return item()->window(); }

    // Walks up to the nearest ancestor with an accessible interface; reaching the window's content
    // item makes the window itself the parent. With neither, there is none.
    QAccessibleInterface *parent() const override
    {
        QQuickWindow *window = item()->window();
        QQuickItem *content = window ? window->contentItem() : nullptr;
        for (QQuickItem *p = item()->parentItem(); p; p = p->parentItem()) {
            if (p == content)
                return QAccessible::queryAccessibleInterface(window);
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(p))
                return iface;
        }
        return nullptr;
    }
    // A leaf: the input has no accessible children.
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            // A name of its own wins over any taken from around it.
            const QString own = object()->property("accessibleName").toString();
            if (!own.isEmpty())
                return own;
            // An input hidden behind a control of its own (the PIN field's cells)
            // is named as that control.
            QAccessibleInterface *outer = parent();
            // A parent that is the window gives no name, so the window's title never names the
            // field.
            return outer && outer->object() != item()->window() ? outer->text(QAccessible::Name) : QString();
        }
        case QAccessible::Value:
            // The mask while hidden, the clear text while shown.
            return shownText();
        default:
            return QString();
        }
    }

    QRect rect() const override
    {
        QQuickItem *i = item();
        // No place on screen without a window or while hidden.
        if (!i->window() || !i->isVisible())
            return QRect();
        const QPointF scene = i->mapToScene(QPointF(0, 0));
        // The item's scene origin is mapped to screen coordinates, and its size is cut to whole
        // pixels.
        return QRect(i->window()->mapToGlobal(scene.toPoint()), QSize(int(i->width()), int(i->height())));
    }

    QAccessible::Role role() const override { return QAccessible::EditableText; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        QQuickItem *i = item();
        s.editable = !i->property("readOnly").toBool();
        s.readOnly = !s.editable;
        // Focusable when reachable by Tab or by a mouse button.
        s.focusable = i->activeFocusOnTab() || i->acceptedMouseButtons() != Qt::NoButton;
        s.focused = i->hasActiveFocus();
        s.passwordEdit = masked();
        // Also invisible at zero opacity, or when ScreenReader::hides() says so.
        s.invisible = !i->window() || !i->window()->isVisible() || !i->isVisible() || qFuzzyIsNull(i->opacity())
            || ScreenReader::hides(i);
        s.disabled = !i->isEnabled();
        return s;
    }

    // Only the text interface is offered; a query for any other gets nothing.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return nullptr;
    }

    // The text interface: offsets are those of the real text, characters masked.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // There is at most one selection, index 0; any other index reads as 0 to 0.
        if (index == 0) {
            *start = item()->property("selectionStart").toInt();
            *end = item()->property("selectionEnd").toInt();
        }
    }
    int selectionCount() const override
    {
        // One selection when start and end differ, else none.
        return item()->property("selectionStart").toInt() != item()->property("selectionEnd").toInt() ? 1 : 0;
    }
    // Selection changes asked over the bus are ignored.
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return item()->property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override { item()->setProperty("cursorPosition", position); }
    QString text(int start, int end) const override
    {
        const QString shown = shownText();
        // With six characters shown, text(-2, -1) gives all six (a negative end means the end),
        // and text(4, 2) bounds end to 4 and gives an empty string.
        start = qBound(0, start, int(shown.size()));
        end = qBound(start, end < 0 ? int(shown.size()) : end, int(shown.size()));
        return shown.mid(start, end - start);
    }
    // The real length equals the masked one, since each character has one mask.
    int characterCount() const override { return int(realText().size()); }
    // No per-character geometry is given, so nothing tells where characters sit.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // No attributes; the range is empty at the offset.
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }
};

// The handler in force before filter was installed; events go on to it.
QAccessible::UpdateHandler g_previous = nullptr;

void forward(QAccessibleEvent *event);

// The hidden field whose text an event is about: the object itself, or a field
// right inside it. Qt Quick sends a text input's change of text (a field emptied
// after a wrong entry, a text set by the screen) for the nearest item around it
// that is an editable text to the bus, which for a PIN field is its cells' control.
const QObject *secretFieldOf(const QObject *object)
{
    // The event is about the hidden field itself.
    if (isMasked(object))
        return object;
    // Only direct children are searched: a hidden input one level inside its control.
    if (const auto *item = qobject_cast<const QQuickItem *>(object)) {
        const auto children = item->childItems();
        for (const QQuickItem *child : children) {
            if (isMasked(child))
                return child;
        }
    }
    return nullptr;
}

// Qt Quick's text input reports each edit with the characters typed; for a hidden
// field those go out as mask characters of the same count.
void filter(QAccessibleEvent *event)
{
    QObject *object = event->object();
    const QObject *field = secretFieldOf(object);
    // Events about any other object pass through unchanged.
    if (!field) {
        forward(event);
        return;
    }
    switch (event->type()) {
    case QAccessible::TextUpdated: {
        auto *e = static_cast<QAccessibleTextUpdateEvent *>(event);
        // The event keeps its object and position; only the text becomes masks of the same length.
        // Inserting "7" at 3 becomes one mask character at 3, with the cursor kept.
        QAccessibleTextUpdateEvent masked(object, e->changePosition(), maskOf(e->textRemoved().size()),
                                          maskOf(e->textInserted().size()));
        masked.setCursorPosition(e->cursorPosition());
        forward(&masked);
        return;
    }
    case QAccessible::TextInserted: {
        auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        QAccessibleTextInsertEvent masked(object, e->changePosition(), maskOf(e->textInserted().size()));
        masked.setCursorPosition(e->cursorPosition());
        forward(&masked);
        return;
    }
    case QAccessible::TextRemoved: {
        auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        QAccessibleTextRemoveEvent masked(object, e->changePosition(), maskOf(e->textRemoved().size()));
        masked.setCursorPosition(e->cursorPosition());
        forward(&masked);
        return;
    }
    case QAccessible::ValueChanged: {
        // The new value is rebuilt from the field's own text length rather than taken from the
        // event.
        QAccessibleValueChangeEvent masked(object, QVariant(maskOf(field->property("text").toString().size())));
        forward(&masked);
        return;
    }
    default:
        // Events of other types, such as focus or state, pass unchanged.
        forward(event);
    }
}

void forward(QAccessibleEvent *event)
{
    if (g_previous) {
        g_previous(event);
        return;
    }
    // No handler before ours: the platform bridge, reached through the default path.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&filter);
}

} // namespace

bool isMasked(const QObject *object)
{
    // Any echo mode other than Normal counts as hidden.
    return asksForMasking(object) && object->property("echoMode").toInt() != kNormalEcho;
}

void install()
{
    // A second install returns filter itself, so g_previous keeps the real earlier handler and no
    // loop forms.
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&filter);
    if (previous != &filter)
        g_previous = previous;
}

void adopt(QQuickItem *field)
{
    // A field without both properties keeps Qt Quick's interface.
    if (!asksForMasking(field))
        return;
    // Qt Quick made its interface, which reads the clear text, as soon as the
    // field's accessibility properties were set; ours takes its place.
    if (QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(field)) {
        // Adopting a field twice keeps the interface it already has.
        if (dynamic_cast<MaskedTextInput *>(existing))
            return;
        // Removed by its id so queries no longer return Qt Quick's interface.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
    QAccessible::registerAccessibleInterface(new MaskedTextInput(field));
    // Makes sure the event filter is in place too; installing again keeps g_previous.
    install();
}

} // namespace PasswordAccessibility

AccessibleMasking *AccessibleMasking::create(QQmlEngine *, QJSEngine *)
{
    return new AccessibleMasking;
}

void AccessibleMasking::adopt(QQuickItem *field)
{
    // Gives QML the same adopt() as C++.
    PasswordAccessibility::adopt(field);
}
