#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The rule of KeyGate, apart from any window: which presses and releases of the
// keys that activate (Return, Enter, Space) may reach a dialog.
//
// Only a fresh press made while the dialog holds the focus passes, and then its
// release. A key held down from what was shown before (the field whose Enter
// opened the dialog) reaches the dialog as auto-repeated presses and releases
// and one last release: none of them passes, so holding a key can never act on
// a dialog that was not there when the key went down.
class KeyGateRule {
public:
    static bool watches(int key);

    // true: the event goes on to the dialog; false: it is dropped.
    bool press(int key, bool autoRepeat);
    bool release(int key, bool autoRepeat);
    // The dialog lost the focus: what was pressed on it is forgotten.
    void reset() { m_down.clear(); }

private:
    // Keys whose fresh press passed and that are not released yet.
    QSet<int> m_down;
};

// Put inside a dialog: while `item` (the dialog's root) holds the keyboard focus,
// the activating keys reach it only as KeyGateRule allows. It watches the window's
// events, so whichever control in the dialog has the focus, and whatever that
// control does with the key, it never sees a press that began elsewhere.
class KeyGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
public:
    explicit KeyGate(QObject *parent = nullptr);
    ~KeyGate() override;

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);

signals:
    void itemChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);
    void focusChanged();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    KeyGateRule m_rule;
};
