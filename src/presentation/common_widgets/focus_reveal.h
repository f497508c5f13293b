#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Scrolls a Flickable so that a row of `rows` that takes the keyboard focus (Tab)
// stands in view whole, the focus ring drawn around it included.
class FocusReveal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A Flickable (its contentItem, contentY, contentHeight and height are read).
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    // The item whose children are the rows.
    Q_PROPERTY(QQuickItem *rows READ rows WRITE setRows NOTIFY rowsChanged)
public:
    explicit FocusReveal(QObject *parent = nullptr);

    QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *flickable);
    QQuickItem *rows() const { return m_rows; }
    void setRows(QQuickItem *rows);

signals:
    void flickableChanged();
    void rowsChanged();

private:
    void watchWindow(QQuickWindow *window);
    void focusMoved();

    QPointer<QQuickItem> m_flickable;
    QPointer<QQuickItem> m_rows;
    QPointer<QQuickWindow> m_window;
};
