#pragma once

#include <QList>
#include <string>

// Well-formed answers of every kind: the seeds that the fuzz test mutates.
QList<std::string> seedAnswers();
// Every key the readers look for, so that random objects reach deep into them.
QList<std::string> knownKeys();
