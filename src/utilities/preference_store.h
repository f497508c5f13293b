#pragma once

#include <QString>

// The plain preference store: text values in an INI file in the application-data
// folder. Secrets never go here (see the secret store).
namespace PreferenceStore {
QString filePath();
QString getString(const QString &key);
void setString(const QString &key, const QString &value);
void remove(const QString &key);
bool contains(const QString &key);
} // namespace PreferenceStore
