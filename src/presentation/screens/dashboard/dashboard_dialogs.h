#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The modal dialogs that the signed-in screens open over the shell. Each kind
// names one dialog file; a caller presets the registered view model the dialog
// reads, then opens it with plain values only. Every dialog gets its own handle
// as the property "dialogHandle" so that it can close exactly itself.
class DashboardDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Kind {
        Send,
        Receive,
        CurrencyChoice,
        CurrencyDetails,
        TransactionDetails,
        PersonalInformation,
        ContactPicker,
        BeneficiaryDetails,
    };
    Q_ENUM(Kind)

    static DashboardDialogs *instance();
    static DashboardDialogs *create(QQmlEngine *, QJSEngine *);

    static QUrl source(Kind kind);
    // Content dialogs dim the window with black at 20 %.
    static int openDialog(Kind kind, const QVariantMap &properties = {});
    static bool closeDialog(int handle);

    Q_INVOKABLE int open(DashboardDialogs::Kind kind, const QVariantMap &properties = {})
    {
        return openDialog(kind, properties);
    }
    Q_INVOKABLE bool close(int handle) { return closeDialog(handle); }
    Q_INVOKABLE QUrl sourceOf(DashboardDialogs::Kind kind) const { return source(kind); }
    // The title a stand-in dialog shows for the kind.
    Q_INVOKABLE static QString placeholderTitle(DashboardDialogs::Kind kind);
    static QString placeholderKey(Kind kind);

private:
    explicit DashboardDialogs(QObject *parent = nullptr);
};
