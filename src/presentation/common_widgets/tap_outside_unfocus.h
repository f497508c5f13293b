#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// While the target holds the keyboard focus, a press anywhere in the window
// outside it takes the focus away. The press itself goes on to whatever lies
// under it.
class TapOutsideUnfocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
public:
    explicit TapOutsideUnfocus(QObject *parent = nullptr);

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);

signals:
    void targetChanged();
    void focusDropped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);

    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
};
