#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The offline screen's "Try Again": it goes away only once a link is up.
class InternetConnectionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit InternetConnectionState(QObject *parent = nullptr);

    // Shown as it stands, in every language.
    static QString offlineMessage();

    // Returns whether the offline screen was taken away.
    Q_INVOKABLE bool tryAgain();
};
