/*
 * Runs a loopback HTTP server for tests: Server listens on a port chosen by the system, gathers
 * each socket's bytes into a per-connection buffer, parses complete requests into Request values,
 * appends them to m_requests and sends back whatever Answer the handler picks. Header lookups on
 * Request ignore case. After replying, each connection is ended, so clients get one answer per
 * connection.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

// A minimal HTTP/1.1 server on 127.0.0.1 that records every request byte for
// byte and answers each with a canned answer. Kept apart from the backend double
// so that these tests see exactly what the client put on the wire.
namespace recorder {

struct Request {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Counts every header whose name matches, so a header sent twice gives 2.
    int count(const QByteArray &name) const
    {
        int n = 0;
        for (const auto &h : headers)
            n += h.first.compare(name, Qt::CaseInsensitive) == 0;
        return n;
    }
    bool has(const QByteArray &name) const { return count(name) > 0; }
    // Returns the first match only; an absent header and an empty one both give an empty array, so
    // use has() to tell them apart.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
};

struct Answer {
    // Close aborts the socket without any reply; Hang leaves it open and silent, so the client
    // waits until its own timeout.
    enum class Mode { Reply, Close, Hang };
    int status = 200;
    // These defaults are what a request gets when no handler has been set.
    QByteArray body = "{}";
    QList<QPair<QByteArray, QByteArray>> headers;
    Mode mode = Mode::Reply;

    static Answer json(int status, const QByteArray &body) { return Answer{status, body, {}, Mode::Reply}; }
    static Answer close() { return Answer{0, {}, {}, Mode::Close}; }
    static Answer hang() { return Answer{0, {}, {}, Mode::Hang}; }
    // Appends rather than replaces, so chained calls send several Set-Cookie headers.
    Answer &setCookie(const QByteArray &value)
    {
        headers.append({"Set-Cookie", value});
        return *this;
    }
};

class Server {
public:
    Server()
    {
        // Port 0 lets the system pick a free port; url() reads it back, and if listening failed,
        // isListening() is false.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal can cover several queued connections, so this drains until none is left.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())); }
    bool isListening() const { return m_server.isListening(); }

    // Answers every request with this one.
    void answerWith(Answer answer)
    {
        m_handler = [answer](const Request &) { return answer; };
    }
    void answerWith(std::function<Answer(const Request &)> handler) { m_handler = std::move(handler); }

    const QList<Request> &requests() const { return m_requests; }
    const Request &last() const { return m_requests.last(); }
    void clear() { m_requests.clear(); }

private:
    struct Connection {
        QByteArray buffer;
    };

    void serve(QTcpSocket *socket)
    {
        // Shared so the buffer lives as long as the readyRead lambda that owns a copy.
        auto connection = std::make_shared<Connection>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, connection] {
            connection->buffer += socket->readAll();
            while (true) {
                // Loops so several requests arriving in one read are each handled; returns to wait
                // for more bytes while the header block is incomplete.
                const qsizetype end = connection->buffer.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                Request request;
                // Splitting on '\n' and trimming strips the '\r'. "GET /a HTTP/1.1" gives method
                // "GET" and path "/a".
                const QList<QByteArray> lines = connection->buffer.left(end).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.path = first.value(1);
                qsizetype length = 0;
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const QByteArray line = lines.at(i);
                    const qsizetype colon = line.indexOf(':');
                    if (colon < 0)
                        continue;
                    const QByteArray name = line.left(colon).trimmed();
                    const QByteArray value = line.mid(colon + 1).trimmed();
                    request.headers.append({name, value});
                    // If Content-Length repeats, the last one wins; without it the body is empty.
                    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                        length = value.toLongLong();
                }
                // Example: the header block ends at 30 and the length is 5, so 30+4+5 = 39
                // buffered bytes are needed.
                if (connection->buffer.size() < end + 4 + length)
                    return;
                request.body = connection->buffer.mid(end + 4, length);
                connection->buffer.remove(0, end + 4 + length);
                m_requests.append(request);
                reply(socket, m_handler ? m_handler(request) : Answer{});
            }
        });
    }

    static void reply(QTcpSocket *socket, const Answer &answer)
    {
        if (answer.mode == Answer::Mode::Hang)
            return;
        if (answer.mode == Answer::Mode::Close) {
            socket->abort();
            return;
        }
        // The reason phrase is always "Canned", whatever the status.
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " Canned\r\n";
        out += "Content-Type: application/json\r\n";
        out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        out += "Connection: close\r\n";
        for (const auto &h : answer.headers)
            out += h.first + ": " + h.second + "\r\n";
        out += "\r\n" + answer.body;
        socket->write(out);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::function<Answer(const Request &)> m_handler;
    QList<Request> m_requests;
};

} // namespace recorder
