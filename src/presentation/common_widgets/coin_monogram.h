#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// What stands for a currency whose icon cannot be had (an address the server no
// longer answers, say): its code's letters on a disc of a colour of its own, so
// that Litecoin reads as "LTC" beside Bitcoin's icon, not as an empty disc.
class CoinMonogram : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static CoinMonogram *create(QQmlEngine *, QJSEngine *);

    // The code in capitals, at most four letters or digits ("ltc" -> "LTC",
    // "usdt-trc20" -> "USDT"); empty when the code holds none.
    Q_INVOKABLE static QString letters(const QString &code);
    // The disc's colour: the same for a code every time, white letters readable on
    // it; grey for a code without letters.
    Q_INVOKABLE static QColor colour(const QString &code);

private:
    explicit CoinMonogram(QObject *parent = nullptr) : QObject(parent) {}
};
