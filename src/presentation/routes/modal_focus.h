#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// The keyboard side of the route stack: the top entry (a dialog, or the top page
// when no dialog is open) holds the keyboard. It takes the focus when it comes
// on top, Tab and Shift+Tab cycle through its reachable controls, nothing beneath
// it keeps or takes the focus, and an entry that comes back on top gets back the
// control that had the focus when it was covered, as the keyboard's when a key
// was the user's last input and as the pointer's after a press. Enter on a
// focused button that does not take the key itself presses it as Space does,
// before the page or dialog around it could read that Enter as its own. The
// focused control is scrolled into view in every list or scrolling column around
// it. A wait indicator that opens while the user types in a field lets the typing
// go on.
class ModalFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The item whose children are the route entries.
    Q_PROPERTY(QQuickItem *container READ container WRITE setContainer NOTIFY containerChanged)
    Q_PROPERTY(QQuickItem *scope READ scope NOTIFY scopeChanged)
public:
    explicit ModalFocus(QObject *parent = nullptr);
    ~ModalFocus() override;

    QQuickItem *container() const { return m_container; }
    void setContainer(QQuickItem *container);
    QQuickItem *scope() const { return m_scope; }

    // The entry `scope` is now on top; `content` is what it shows (a focus scope).
    Q_INVOKABLE void enter(QQuickItem *scope, QQuickItem *content);

    // Whether Tab may stop on the item: shown, enabled, taking Tab, and not cut
    // away by a clipping ancestor below `scope` (another tab page of a swiping
    // view, say). An item only scrolled out of a vertically scrolling list or
    // column is reachable: taking the focus scrolls it into view.
    static bool reachable(QQuickItem *item, QQuickItem *scope);
    // The reachable items below `scope` in focus-chain order.
    static QList<QQuickItem *> tabChain(QQuickItem *scope);
    // Where Tab (forward) or Shift+Tab moves from `current`; wraps inside the
    // scope. Null when nothing in it takes Tab.
    static QQuickItem *nextInChain(QQuickItem *scope, QQuickItem *current, bool forward);
    // The stop a keyboard user expects in place of `gone`, a control below `scope`
    // that is hidden or disabled now (a chip's cancel icon once its filter is
    // removed): the first reachable one after it in focus-chain order, or else the
    // last before it. Null when nothing below the scope takes Tab.
    static QQuickItem *nearestInChain(QQuickItem *scope, QQuickItem *gone);
    // Whether Enter presses the item as Space does: a plain (not checkable) button.
    static bool activatesOnEnter(QQuickItem *item);
    // What the user last acted with on the window.
    enum class Input { None, Key, Pointer };
    // The reason a control gets the focus back with when its entry comes back on
    // top, from the reason it took the focus with and the user's last input: a
    // control is often focused one way and its dialog closed the other. A chip
    // clicked open whose dialog Enter closes is in the keyboard's hands now (its
    // ring shows), one reached by Tab whose dialog a click closes is in the
    // pointer's. With no input yet, the remembered reason stands.
    static Qt::FocusReason reasonGivenBack(Qt::FocusReason remembered, Input last);
    // Scrolls every vertically scrolling Flickable between `item` and `scope` so
    // that the item stands inside it, moving as little as it can.
    static void scrollIntoView(QQuickItem *item, QQuickItem *scope);

signals:
    void containerChanged();
    void scopeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Remembered {
        QPointer<QQuickItem> item;
        Qt::FocusReason reason = Qt::OtherFocusReason;
        // Whether anything in the entry has held the focus (`item` may be gone since).
        bool held = false;
    };

    void watchWindow(QQuickWindow *window);
    void activeFocusChanged();
    // The route entry holding the item, or null.
    QQuickItem *entryOf(QQuickItem *item) const;
    // Whether the item is a Tab stop shown in the top entry, or lies in one (a
    // field's input inside its control).
    bool onShownStop(QQuickItem *item) const;
    // The focused stop was hidden or disabled where it stands: the keyboard moves on
    // to the nearest shown one.
    void watchedStopChanged();
    bool inScope(QQuickItem *item) const;
    void focusScope();
    bool moveTab(bool forward);
    bool pressOnEnter(QKeyEvent *event);

    QPointer<QQuickItem> m_container;
    QPointer<QQuickItem> m_scope;
    QPointer<QQuickItem> m_content;
    QPointer<QQuickWindow> m_window;
    QHash<QQuickItem *, Remembered> m_remembered;
    // The field beneath a wait indicator that goes on taking typed characters.
    QPointer<QQuickItem> m_typingThrough;
    bool m_redirecting = false;
    Input m_lastInput = Input::None;
    QPointer<QObject> m_pressWatch;
    // The Tab stop holding the focus in the top entry, watched for being hidden.
    QPointer<QQuickItem> m_watchedStop;
};
