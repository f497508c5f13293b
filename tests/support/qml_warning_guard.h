#pragma once

// Records every warning and error that QML reports while the guard lives, so an
// end-to-end test can fail on any of them.

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QmlWarningGuard {
public:
    QmlWarningGuard();
    ~QmlWarningGuard();
    QmlWarningGuard(const QmlWarningGuard &) = delete;
    QmlWarningGuard &operator=(const QmlWarningGuard &) = delete;

    bool clean() const;
    QStringList warnings() const;
    // The recorded lines, one per line, for QVERIFY2.
    QByteArray report() const;
    void clear();

    // Whether a message comes from QML or its JavaScript (a file:line of a .qml
    // file, a binding, a TypeError or ReferenceError), or from the accessibility
    // bridge about an item of the QML.
    static bool isQmlMessage(const QMessageLogContext &context, const QString &message);

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_warnings;
};
