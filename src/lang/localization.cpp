#include "lang/localization.h"

namespace {
QString &current()
{
    static QString locale = QStringLiteral("en_US");
    return locale;
}
} // namespace

QString Localization::i18n(const QString &key)
{
    return key;
}

QString Localization::currentLocale()
{
    return current();
}

void Localization::setCurrentLocale(const QString &locale)
{
    current() = locale;
}

bool Localization::isRightToLeft(const QString &locale)
{
    return locale == QLatin1String("ar_AE") || locale == QLatin1String("ur_PK");
}
