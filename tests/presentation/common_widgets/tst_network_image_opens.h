#pragma once

#include <QString>

// The opens of one file by this process (the client under test and its threads),
// counted inside the process as each open returns. A watch on the file from
// outside (inotify) counts every other program's opens as well: a backup, an
// indexer, another test's walk through the temporary folder.
namespace OwnOpens {

// Counts the opens of the file (found by its device and inode) from now on;
// false when the file cannot be found.
bool watch(const QString &path);
int count();
void stop();

} // namespace OwnOpens
