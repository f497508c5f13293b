#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Where a dialog stands in the window. A dialog that fits in the window is
// centred (some take the window's height less a few pixels); a taller one (a
// long script at the minimum height, say) starts at the edge gap and scrolls in
// its frame, with the gap below its end, so that no part of it is out of reach.
class DialogFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal edgeGap READ edgeGap CONSTANT)
public:
    static constexpr qreal kEdgeGap = 16;

    static DialogFrame *instance();
    static DialogFrame *create(QQmlEngine *, QJSEngine *);

    qreal edgeGap() const { return kEdgeGap; }

    // The dialog's top in its frame's content.
    Q_INVOKABLE static qreal dialogY(qreal frameHeight, qreal dialogHeight);
    // The frame's content: the whole frame, or a taller dialog with a gap above and below.
    Q_INVOKABLE static qreal contentHeight(qreal frameHeight, qreal dialogHeight);
    // The scroll position that brings content from `top` to `bottom` into the
    // frame with the edge gap around it, moving as little as it can; an item
    // taller than the frame shows its top. Stays within the content.
    Q_INVOKABLE static qreal contentYShowing(qreal contentY, qreal frameHeight, qreal contentHeight, qreal top,
                                             qreal bottom);
    // Scrolls `frame` (a Flickable) so that the window's active focus item, when
    // it lies in the frame, stands inside it.
    Q_INVOKABLE static void showActiveFocus(QQuickItem *frame);

private:
    explicit DialogFrame(QObject *parent = nullptr);
};

// Keeps the field that takes the keyboard focus in view in a scrolling frame:
// whenever the window's active focus item changes, the frame (a Flickable) is
// scrolled as DialogFrame::showActiveFocus says. No frame, no scrolling.
// With `rows` (the item whose children are a frame's rows), the row that holds
// the focus comes into view whole, the focus ring drawn around it included, and
// a focus outside the rows moves nothing.
class FocusInFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *frame READ frame WRITE setFrame NOTIFY frameChanged)
    Q_PROPERTY(QQuickItem *rows READ rows WRITE setRows NOTIFY rowsChanged)
public:
    explicit FocusInFrame(QObject *parent = nullptr);

    QQuickItem *frame() const { return m_frame; }
    void setFrame(QQuickItem *frame);
    QQuickItem *rows() const { return m_rows; }
    void setRows(QQuickItem *rows);

signals:
    void frameChanged();
    void rowsChanged();

private:
    void watchWindow(QQuickWindow *window);
    void showFocus();
    void showFocusedRow();

    QPointer<QQuickItem> m_frame;
    QPointer<QQuickItem> m_rows;
    QPointer<QQuickWindow> m_window;
};
