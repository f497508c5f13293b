#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A text that a view model puts into a field itself (a suggestion taken, a text
// cleaned of what it may not hold, a secret dropped), with the caret's place.
// The view model gives the feed; a FieldFeedView in the view shows what it sends.
class FieldFeed : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by a view model")
public:
    explicit FieldFeed(QObject *parent = nullptr) : QObject(parent) {}

    void replace(const QString &text, int caretPosition) { emit replaced(text, caretPosition); }
    void clear() { emit replaced(QString(), 0); }

signals:
    void replaced(const QString &text, int caretPosition);
};

// Shows a feed's texts in a field (a TextInput), as typed over what it held: the
// text is the field's own from then on, whatever it was bound to.
class FieldFeedView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FieldFeed *feed READ feed WRITE setFeed NOTIFY feedChanged)
    Q_PROPERTY(QQuickItem *field READ field WRITE setField NOTIFY fieldChanged)
public:
    explicit FieldFeedView(QObject *parent = nullptr);

    FieldFeed *feed() const;
    void setFeed(FieldFeed *feed);
    QQuickItem *field() const { return m_field; }
    void setField(QQuickItem *field);

signals:
    void feedChanged();
    void fieldChanged();

private:
    void show(const QString &text, int caretPosition);

    QPointer<FieldFeed> m_feed;
    QPointer<QQuickItem> m_field;
};
