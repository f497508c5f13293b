#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <nlohmann/json.hpp>

// The backend double's history answer with `count` transactions: its first ones, or
// copies of its list moved back in time by its whole span each, so that every copy
// is a transaction of its own.
inline QByteArray historyOf(const QByteArray &base, int count)
{
    using Json = nlohmann::ordered_json;
    Json body = Json::parse(base.constData(), base.constData() + base.size());
    const Json source = body["list"];
    Json list = Json::array();
    const qint64 newest = source.front()["Time"].get<qint64>();
    const qint64 span = newest - source.back()["Time"].get<qint64>() + 60000;
    for (int i = 0; i < count; ++i) {
        const size_t at = size_t(i) % source.size();
        Json t = source[at];
        t["Time"] = t["Time"].get<qint64>() - qint64(size_t(i) / source.size()) * span;
        list.push_back(std::move(t));
    }
    body["list"] = std::move(list);
    return QByteArray::fromStdString(body.dump());
}
