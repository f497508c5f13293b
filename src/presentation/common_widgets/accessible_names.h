#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Names that screen readers say where the screen tells things apart by a
// picture: a coin held on two networks shows one name and two network badges.
class AccessibleNames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static AccessibleNames *instance();
    static AccessibleNames *create(QQmlEngine *, QJSEngine *);

    // The wallet's name with its network, "Tether (Tron)", unless the network is
    // the name itself ("Bitcoin" on Bitcoin) or unknown.
    Q_INVOKABLE static QString walletName(const QString &name, const QString &network);

private:
    explicit AccessibleNames(QObject *parent = nullptr);
};
