#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// What a screen reader is told of an item that stays drawn. While an item's
// `ScreenReader.hidden` is true, it and everything inside it are reported as not
// showing on the accessibility bus (neither visible nor showing to AT-SPI), though
// they are still painted: the page beneath an open dialog is drawn dimmed, but a
// screen reader must not read its rows out as if they were on top, nor land on them.
//
// Qt Quick has no public way to say this, so every accessible Qt Quick item gets an
// interface of ours, Qt Quick's own with the rule added to its state (and with a
// disabled item reported disabled, which Qt Quick 6.4 leaves out). When the value
// changes, each node beneath that a screen reader already knows and that was showing
// (or is to show again) is announced once, as Qt Quick announces an item it hides or
// shows; nothing is done, created or sent while no screen reader is active.
class ScreenReader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ScreenReader is an attached property")
    QML_ATTACHED(ScreenReader)
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)
public:
    explicit ScreenReader(QObject *parent = nullptr);
    ~ScreenReader() override;

    static ScreenReader *qmlAttachedProperties(QObject *object);

    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden);

    // Whether the item is reported as not showing because it lies in a hidden item.
    static bool hides(const QQuickItem *item);

    // Puts our interface in front of Qt Quick's for the items made from now on.
    // Done as the program starts; idempotent.
    static void install();

signals:
    void hiddenChanged();

private:
    // Whether the item's nodes are to be showing: it is shown and not hidden
    // here or by an item around it.
    bool showingNow() const;
    void scheduleAnnouncement();
    void announce();

    QPointer<QQuickItem> m_item;
    const QQuickItem *m_key = nullptr;
    bool m_hidden = false;
    // Whether the bus was last told that the item's shown nodes are showing:
    // by us, or by Qt Quick when the item itself was shown or hidden.
    bool m_busShowing = true;
    bool m_scheduled = false;
};
