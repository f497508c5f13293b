#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// A containment mask that holds no point: the item it masks, with everything in
// it, is left out of pointer delivery whole (presses, taps, hovers and wheels).
class NoPointer : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit NoPointer(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE bool contains(const QPointF &point) const;
};
