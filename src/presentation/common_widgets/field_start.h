#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A field filled for the user (a form opened on a kept contact, a pasted address)
// shows the start of its text: the caret goes to the first character, which
// scrolls a text wider than the field back to its beginning ("bc1qar0…", not
// "…x0wlh"). What the user types moves the caret as typing does.
class FieldStart : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A TextInput (a TextField).
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
public:
    explicit FieldStart(QObject *parent = nullptr);

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);

signals:
    void targetChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    // Every change of the text but one the user's own keys make (typing, deleting,
    // pasting, undoing) or a drop.
    void moveToStart();

private:
    QPointer<QQuickItem> m_target;
    bool m_userInput = false;
};
