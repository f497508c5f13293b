#pragma once

#include <QMetaType>
#include <QString>

#include <functional>

class Repository;

// The table of the 30 calls (33 rows: the token and coin forms of the quote, the
// send and a currency's history each have their own), kept beside the test class.
using Sink = std::function<void(QString)>;
struct Call {
    std::function<void(Repository *, Sink)> start;
};
Q_DECLARE_METATYPE(Call)

// The cookie that every row finds stored.
inline const QString kStoredCookie = QStringLiteral("cookie-0123456789");

// Adds the columns and rows of the calls table to the running data function.
void addCallRows();
