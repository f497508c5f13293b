#include "utilities/preference_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QSettings &settings()
{
    static QSettings s(PreferenceStore::filePath(), QSettings::IniFormat);
    return s;
}
} // namespace

QString PreferenceStore::filePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir + QStringLiteral("/preferences.ini");
}

QString PreferenceStore::getString(const QString &key)
{
    settings().sync();
    return settings().value(key).toString();
}

void PreferenceStore::setString(const QString &key, const QString &value)
{
    settings().setValue(key, value);
    settings().sync();
}

void PreferenceStore::remove(const QString &key)
{
    settings().remove(key);
    settings().sync();
}

bool PreferenceStore::contains(const QString &key)
{
    settings().sync();
    return settings().contains(key);
}
