#include "utilities/preference_store.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcPreferences, "korvalent.store")

// QSettings is reentrant, not thread-safe; one instance serves the process.
QMutex g_mutex;
std::unique_ptr<QSettings> g_settings;
QString g_settingsPath;

QString statusText(QSettings::Status status)
{
    switch (status) {
    case QSettings::NoError:
        return QStringLiteral("no error");
    case QSettings::AccessError:
        return QStringLiteral("access error");
    case QSettings::FormatError:
        return QStringLiteral("format error");
    }
    return QStringLiteral("unknown error");
}

// The path is looked up on every access so that a test switching
// QStandardPaths into test mode gets its own file, not the user's.
QSettings &settings()
{
    const QString path = PreferenceStore::filePath();
    if (!g_settings || g_settingsPath != path) {
        const QString dir = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(dir))
            qCWarning(lcPreferences) << "cannot create the preference folder" << dir;
        g_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        g_settingsPath = path;
    }
    return *g_settings;
}

// Reports a failure once until an access succeeds again. QSettings keeps its
// first error for the life of the instance, so a failed instance is dropped and
// the next access starts afresh (and sees a file that was mended meanwhile).
// Nothing may use the instance after this call.
void check(const char *operation)
{
    static QSettings::Status reported = QSettings::NoError;
    const QSettings::Status status = g_settings->status();
    if (status == QSettings::NoError) {
        reported = QSettings::NoError;
        return;
    }
    if (status != reported) {
        qCWarning(lcPreferences) << "preference file" << g_settingsPath << operation
                                 << "failed:" << statusText(status);
        reported = status;
    }
    g_settings.reset();
}
} // namespace

QString PreferenceStore::filePath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    return dir + QStringLiteral("/preferences.ini");
}

QString PreferenceStore::getString(const QString &key)
{
    QMutexLocker lock(&g_mutex);
    QSettings &s = settings();
    s.sync();
    const QVariant value = s.value(key);
    check("read");
    // A hand-edited line such as "a, b" reads back as a list; keep its text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void PreferenceStore::setString(const QString &key, const QString &value)
{
    QMutexLocker lock(&g_mutex);
    QSettings &s = settings();
    s.setValue(key, value);
    s.sync();
    check("write");
}

void PreferenceStore::remove(const QString &key)
{
    QMutexLocker lock(&g_mutex);
    QSettings &s = settings();
    s.remove(key);
    s.sync();
    check("write");
}

bool PreferenceStore::contains(const QString &key)
{
    QMutexLocker lock(&g_mutex);
    QSettings &s = settings();
    s.sync();
    const bool found = s.contains(key);
    check("read");
    return found;
}
