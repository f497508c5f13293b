#pragma once

#include "presentation/common_widgets/pin_field_controller.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Joins the PIN field's hidden text input to its controller: the controller's
// focus requests, its text and its shake reach the input and the animation.
// The input draws no caret of its own (the cells show where the next character
// goes, and a text input's blink would redraw the window twice a second), and
// its caret stays at the end, where every character goes.
class PinInputLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PinFieldController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // A TextInput.
    Q_PROPERTY(QQuickItem *input READ input WRITE setInput NOTIFY inputChanged)
    // The error shake: an animation, started over on each shake.
    Q_PROPERTY(QObject *shake READ shake WRITE setShake NOTIFY shakeChanged)
public:
    explicit PinInputLink(QObject *parent = nullptr);

    PinFieldController *controller() const;
    void setController(PinFieldController *controller);
    QQuickItem *input() const { return m_input; }
    void setInput(QQuickItem *input);
    QObject *shake() const { return m_shake; }
    void setShake(QObject *shake);

signals:
    void controllerChanged();
    void inputChanged();
    void shakeChanged();

private:
    void takeFocus();
    void releaseFocus();
    void restartShake();
    void showControllerText();
    void keepCaretAtEnd();
    void keepCaretHidden();

    QPointer<PinFieldController> m_controller;
    QPointer<QQuickItem> m_input;
    QPointer<QObject> m_shake;
};
