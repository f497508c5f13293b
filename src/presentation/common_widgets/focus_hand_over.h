#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Hands the keyboard focus from one item to another when `when` turns true, if the
// first still holds it then: a dialog that holds the keyboard itself until its
// button is ready gives it to the button once it is.
class FocusHandOver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool when READ when WRITE setWhen NOTIFY whenChanged)
    Q_PROPERTY(QQuickItem *from READ from WRITE setFrom NOTIFY fromChanged)
    Q_PROPERTY(QQuickItem *to READ to WRITE setTo NOTIFY toChanged)
public:
    explicit FocusHandOver(QObject *parent = nullptr);

    bool when() const { return m_when; }
    void setWhen(bool when);
    QQuickItem *from() const { return m_from; }
    void setFrom(QQuickItem *item);
    QQuickItem *to() const { return m_to; }
    void setTo(QQuickItem *item);

signals:
    void whenChanged();
    void fromChanged();
    void toChanged();

private:
    void handOver();

    bool m_when = false;
    QPointer<QQuickItem> m_from;
    QPointer<QQuickItem> m_to;
};
