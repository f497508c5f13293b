/*
 * Maps each dialog kind to a QML file under one resource folder and opens it through the app
 * router, named by the kind's enum key and dimming the window at 0.2. One shared instance serves
 * both C++ callers and QML. Kinds that resolve to PlaceholderDialog.qml also receive their kind,
 * so that dialog can ask placeholderTitle for its title.
 */
#include "presentation/screens/dashboard/dashboard_dialogs.h"

#include "lang/localization.h"
#include "presentation/routes/app_router.h"

#include <QMetaEnum>
#include <QQmlEngine>

namespace {

QUrl screen(const char *path)
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/") + QString::fromUtf8(path));
}

} // namespace

DashboardDialogs::DashboardDialogs(QObject *parent) : QObject(parent) {}

DashboardDialogs *DashboardDialogs::instance()
{
    // The instance is created on the first call with no parent, so every caller gets the same
    // object.
    static DashboardDialogs *dialogs = new DashboardDialogs(nullptr);
    return dialogs;
}

DashboardDialogs *DashboardDialogs::create(QQmlEngine *, QJSEngine *)
{
    // C++ ownership keeps the QML engine from deleting the shared instance.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QUrl DashboardDialogs::source(Kind kind)
{
    // One line per dialog; a flow that is not built yet opens the stand-in.
    switch (kind) {
    case Send: return screen("send/SendDialog.qml");
    case Receive: return screen("receive/ReceiveDialog.qml");
    case CurrencyChoice: return screen("select_currency/SelectCurrencyDialog.qml");
    case CurrencyDetails: return screen("currency_details/CurrencyDetailsDialog.qml");
    case TransactionDetails: return screen("transactions/TransactionDetailsDialog.qml");
    case PersonalInformation: return screen("PlaceholderDialog.qml");
    case ContactPicker: return screen("contacts/SendContactsDialog.qml");
    case BeneficiaryDetails: return screen("contacts/ContactsDetailsDialog.qml");
    }
    // Reached only for a value outside the enum, which then opens PlaceholderDialog.qml.
    return screen("PlaceholderDialog.qml");
}

QString DashboardDialogs::placeholderTitle(Kind kind)
{
    return Localization::i18n(placeholderKey(kind));
}

QString DashboardDialogs::placeholderKey(Kind kind)
{
    switch (kind) {
    case Send: return QStringLiteral("Send");
    case Receive: return QStringLiteral("Receive");
    case CurrencyChoice: return QStringLiteral("Select Currency");
    case CurrencyDetails: return QStringLiteral("Transactions");
    case TransactionDetails: return QStringLiteral("Transaction Details");
    case PersonalInformation: return QStringLiteral("Personal Information");
    case ContactPicker: return QStringLiteral("Contacts");
    case BeneficiaryDetails: return QStringLiteral("Contacts");
    }
    return {};
}

int DashboardDialogs::openDialog(Kind kind, const QVariantMap &properties)
{
    QVariantMap props = properties;
    const QUrl file = source(kind);
    // Example: PersonalInformation resolves to PlaceholderDialog.qml, so it receives kind 5 and
    // shows the localized "Personal Information".
    if (file.fileName() == QLatin1String("PlaceholderDialog.qml"))
        props.insert(QStringLiteral("kind"), int(kind));
    // The router's option name is the enum key, for example "CurrencyDetails".
    const QString name = QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(kind));
    return appRouter()->showDialog(file, props, AppRouter::DialogOptions{name, 0.2});
}

bool DashboardDialogs::closeDialog(int handle)
{
    return appRouter()->closeDialog(handle);
}
