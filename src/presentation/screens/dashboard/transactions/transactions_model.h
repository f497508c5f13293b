#pragma once

#include "data/models/json_reader.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One transaction as the backend lists it. Two records are equal when their
// "Time" and "From" are: the history's filters and search drop and find
// duplicates by that, so no other field takes part.
struct TransactionsModel {
    QString trId;
    QString from;
    QString to;
    Number amount = Number::integer(0);
    // As received; the empty text is kept as false. Absent when the answer had none.
    std::optional<Json> trusted;
    QString explorer;
    // Milliseconds since the epoch, UTC.
    qint64 time = 0;
    QString category = QStringLiteral("send");
    double fee = 0;
    QString currency;
    QString coinName;
    QString coin;
    QString userName;
    QString type;
    QString assetType = QStringLiteral("coin");
    QString assetNetwork;
    Number fullAmount = Number::integer(0);

    static std::optional<TransactionsModel> fromJson(const JsonNode &json);
    // Reads json into t, a record as default-made (a list reads its records in place);
    // false when the record is unreadable.
    static bool read(const JsonNode &json, TransactionsModel &t);

    // False marks a transaction that is still pending; anything else, none included, is done.
    bool isPending() const { return trusted && trusted->is_boolean() && !trusted->get<bool>(); }
    bool operator==(const TransactionsModel &other) const { return time == other.time && from == other.from; }

    // The bundled icon of a category: "exchange", "receive" and "send" by name,
    // then a category holding `nftMarker` or `cardMarker` (the screens that show
    // them spell the markers differently), else the purchase icon.
    static QString categoryIcon(const QString &category, QLatin1StringView nftMarker, QLatin1StringView cardMarker);
};

size_t qHash(const TransactionsModel &transaction, size_t seed = 0) noexcept;

template <>
struct std::hash<TransactionsModel> {
    size_t operator()(const TransactionsModel &t) const noexcept { return qHash(t); }
};

// The answer of "listRawTransactions": the whole history, in the backend's order.
struct TransactionResponseModel {
    // Why the fallback record stands in for an answer: the history screen keeps the
    // list it has rather than showing an account with no transactions.
    enum class Failure { None, NoAnswer, Unreadable };

    QList<TransactionsModel> list;
    Failure failure = Failure::None;

    static TransactionResponseModel failed(Failure why)
    {
        TransactionResponseModel m;
        m.failure = why;
        return m;
    }

    static std::optional<TransactionResponseModel> fromJson(const JsonNode &json);
};
