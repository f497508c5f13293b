#pragma once

#include <QString>

// The plain preference store: text values in an INI file in the application-data
// folder. Secrets never go here (see the secret store).
//
// A file that cannot be read or written never stops the client: reads then give
// the empty text, writes are dropped, and the failure is logged (without values).
namespace PreferenceStore {
QString filePath();
QString getString(const QString &key);
void setString(const QString &key, const QString &value);
void remove(const QString &key);
bool contains(const QString &key);
} // namespace PreferenceStore
