#pragma once

#include "utilities/secure_storage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace apitest {

// The protected store for these tests: answers on the next turn of the event loop,
// counts reads, and can hand out a scripted sequence of values for a key.
class FakeSecrets : public Utils::SecretBackend {
public:
    QHash<QString, QString> values;
    QHash<QString, QList<std::optional<QString>>> scripted;
    QHash<QString, int> reads;

    void read(const QString &key, ReadDone done) override
    {
        ++reads[key];
        std::optional<QString> value;
        if (!scripted.value(key).isEmpty())
            value = scripted[key].takeFirst();
        else if (values.contains(key))
            value = values.value(key);
        QTimer::singleShot(0, qApp, [done = std::move(done), value] {
            done(value ? Outcome::Found : Outcome::NotFound, value.value_or(QString()), QString());
        });
    }

    void write(const QString &key, const QString &value, WriteDone done) override
    {
        values.insert(key, value);
        QTimer::singleShot(0, qApp, [done = std::move(done)] { done(true, QString()); });
    }
};

// Runs the event loop until done is called or the time is up; the result, if any.
template <typename Record, typename Start>
std::optional<Record> await(Start start, int timeoutMs = 10000)
{
    std::optional<Record> out;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    start([&out, &loop](Record record) {
        out = std::move(record);
        loop.quit();
    });
    if (!out)
        loop.exec();
    return out;
}

// Lets every read and write started so far finish, and what they started run.
inline void settle()
{
    for (int round = 0; round < 3; ++round) {
        QEventLoop loop;
        bool idle = false;
        Utils::whenSecretStoreIdle(nullptr, [&] {
            idle = true;
            loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        if (!idle)
            loop.exec();
        QCoreApplication::processEvents();
    }
}

} // namespace apitest
