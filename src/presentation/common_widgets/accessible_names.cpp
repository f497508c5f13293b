/*
 * Holds one AccessibleNames object, made on first use and never deleted, which QML gets as its
 * singleton while C++ keeps ownership.
 */
#include "presentation/common_widgets/accessible_names.h"

#include <QQmlEngine>

AccessibleNames::AccessibleNames(QObject *parent) : QObject(parent) {}

AccessibleNames *AccessibleNames::instance()
{
    static AccessibleNames *names = new AccessibleNames(nullptr);
    return names;
}

AccessibleNames *AccessibleNames::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QString AccessibleNames::walletName(const QString &name, const QString &network)
{
    const QString net = network.trimmed();
    // Case and outer blanks are ignored: network "bitcoin " for name "Bitcoin" gives just the
    // name.
    if (net.isEmpty() || net.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
        return name;
    return name + QStringLiteral(" (") + net + QLatin1Char(')');
}
