#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

// Keeps an editable field's text equal to a text its view model holds. A binding
// of the field's own text would break at its first keystroke; this writes the
// field only where the two differ, so that a field being typed in keeps its cursor,
// and every change the view model announces (of an equal text too, when the field
// holds more than the model kept) puts the held text back.
class HeldText : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The field: any object with a "text" property.
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit HeldText(QObject *parent = nullptr);

    QObject *target() const { return m_target; }
    void setTarget(QObject *target);
    QString text() const { return m_text; }
    // Applied on every write, an equal text included.
    void setText(const QString &text);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void targetChanged();
    void textChanged();

private:
    void apply();

    QPointer<QObject> m_target;
    QString m_text;
    bool m_complete = false;
};
