#pragma once

// What the sign-up, reset and user-name view-model tests share: a server that
// answers each request with the next canned answer (so that every status the
// backend may send can be tried), a shell whose Repository talks to it, and a log
// of the toasts in the order they were asked for.

#include "../../../data/api/tst_api_client_recorder.h"

#include "core/service_locator.h"
#include "my_app.h"
#include "presentation/routes/app_router.h"
#include "requests_in_flight.h"
#include "utilities/secure_storage.h"
#include "utilities/toasts.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

namespace CannedTest {

using recorder::Answer;

// A failed answer that is the backend's own (an object with a "status"): the request's
// fallback record and its text. A body of anyone else's (a gateway's page, "{}") is a
// failure of the connection or the server and says the connection text instead.
inline const QByteArray kBackendFailure = R"({"status":0})";

struct Toast {
    QString message;
    int kind = 0;
    bool operator==(const Toast &) const = default;
};

// How a failing comparison prints a toast.
inline char *toString(const Toast &toast)
{
    return QTest::toString(QStringLiteral("%1 (kind %2)").arg(toast.message).arg(toast.kind));
}

// The expected toasts of a comparison: {{"message", kind}, ...}.
inline QList<Toast> toasts(std::initializer_list<std::pair<const char *, int>> list)
{
    QList<Toast> out;
    for (const auto &[message, kind] : list)
        out.append({QString::fromUtf8(message), kind});
    return out;
}

class ToastLog {
public:
    ToastLog()
    {
        QObject::connect(ToastQueue::instance(), &ToastQueue::enqueued, &m_context,
                         [this](const QString &message, int kind, bool) { m_toasts.append({message, kind}); });
    }
    const QList<Toast> &toasts() const { return m_toasts; }
    void clear() { m_toasts.clear(); }

private:
    QObject m_context;
    QList<Toast> m_toasts;
};

class CannedBackend {
public:
    CannedBackend()
    {
        Utils::setSecretStoreInMemoryOnly(true);
        Utils::resetSecretStore();
        getItInstance().reset();
        appRouter()->resetToInitial();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_server.answerWith([this](const recorder::Request &) {
            return m_answers.isEmpty() ? Answer::json(200, R"({"status":0,"msg":"no canned answer"})")
                                       : m_answers.takeFirst();
        });
        MyApp::Options options;
        options.api = ApiConfig{m_server.url(), QByteArrayLiteral("korvalent")};
        app = std::make_unique<MyApp>(options);
    }
    ~CannedBackend()
    {
        getItInstance().reset();
        appRouter()->resetToInitial();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void answer(const QByteArray &json) { m_answers.append(Answer::json(200, json)); }
    void answer(Answer a) { m_answers.append(std::move(a)); }

    const QList<recorder::Request> &requests() const { return m_server.requests(); }
    int requestCount() const { return int(m_server.requests().size()); }
    // What the client still has on its way here, once the steps under way have run.
    int inFlight() const { return RequestsInFlight::afterPendingSteps(app->repository()); }
    nlohmann::ordered_json lastBody() const { return nlohmann::ordered_json::parse(m_server.last().body.toStdString()); }

    // The values of the last request's fields, in the order sent.
    QList<QPair<QString, nlohmann::ordered_json>> lastFields(const char *operation) const
    {
        QList<QPair<QString, nlohmann::ordered_json>> out;
        const nlohmann::ordered_json body = lastBody();
        if (!body.contains(operation))
            return out;
        for (const auto &[id, field] : body[operation]["fields"].items())
            out.append({QString::fromStdString(field.value("name", std::string())), field.value("value", nlohmann::ordered_json())});
        return out;
    }

    std::unique_ptr<MyApp> app;

private:
    recorder::Server m_server;
    QList<Answer> m_answers;
};

// Waits until count requests have been answered and every loading dialog has closed.
inline bool settled(const CannedBackend &backend, int count)
{
    return QTest::qWaitFor(
        [&] { return backend.requestCount() >= count && !appRouter()->hasDialog(QStringLiteral("LoadingDialog")); },
        5000);
}

} // namespace CannedTest

Q_DECLARE_METATYPE(QList<CannedTest::Toast>)
