#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <list>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QQmlEngine;
class QJSEngine;

// Pictures from the network (currency, network, coin and news images). One
// loader fetches them on the UI thread, keeps them in a disk cache in the
// client's cache folder and in a bounded memory cache, and hands only pictures
// that decode to the views; a view never sees a failed transfer (which would be
// a broken frame and a warning), only "failed". Only https addresses (http on a
// loopback host, for development) are fetched; anything else fails at once.
namespace NetworkImages {

bool isAllowed(const QUrl &url);
QString cacheDirectory();
// Installs the image provider and the engine's managers; call before loading QML.
void install(QQmlEngine &engine);
// The provider address of a picture that the loader holds.
QUrl providerUrl(const QUrl &source);

// The engine's own managers refuse what the loader would refuse, so an address
// given straight to an Image follows the same rule.
class Factory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager *create(QObject *parent) override;
};

} // namespace NetworkImages

class NetworkImageLoader : public QObject {
    Q_OBJECT
public:
    // Hostile answers: nothing larger is read or decoded.
    static constexpr qint64 maxBytes = 8LL * 1024 * 1024;
    static constexpr int maxSide = 8192;
    static constexpr qint64 memoryBudget = 48LL * 1024 * 1024;

    static NetworkImageLoader *instance();

    // Calls done(true) once the picture is held, done(false) when it cannot be had.
    // Runs done on the UI thread, never before fetch returns; concurrent fetches
    // of one address share one transfer.
    void fetch(const QUrl &url, QObject *context, std::function<void(bool)> done);
    // Thread-safe: the image provider reads from its own thread.
    QByteArray bytes(const QUrl &url) const;
    bool holds(const QUrl &url) const;
    // Drops what is held in memory (the disk cache stays).
    void clearMemory();
    QNetworkDiskCache *diskCache() const { return m_cache; }

private:
    explicit NetworkImageLoader(QObject *parent = nullptr);
    void finish(const QUrl &url, bool ok);
    bool keep(const QUrl &url, const QByteArray &data);
    static bool decodes(const QByteArray &data);

    struct Waiter {
        QPointer<QObject> context;
        std::function<void(bool)> done;
    };

    QNetworkAccessManager *m_manager;
    QNetworkDiskCache *m_cache;
    QHash<QUrl, QList<Waiter>> m_pending;
    mutable QMutex m_mutex;
    QHash<QUrl, QByteArray> m_held;
    std::list<QUrl> m_order; // least recently stored first
    qint64 m_heldBytes = 0;
};

// The provider behind "image://korvalentnet/...": decodes a held picture at the
// size the view asks for.
class NetworkImageProvider : public QQuickImageProvider {
public:
    NetworkImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// One view's picture: the address in, a state and a provider address out.
class NetworkImageSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY statusChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY statusChanged)
public:
    enum Status { Empty, Loading, Ready, Failed };
    Q_ENUM(Status)

    explicit NetworkImageSource(QObject *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    Status status() const { return m_status; }
    QUrl imageUrl() const;
    bool failed() const { return m_status == Failed || m_status == Empty; }
    bool ready() const { return m_status == Ready; }

signals:
    void sourceChanged();
    void statusChanged();

private:
    void setStatus(Status status);

    QUrl m_source;
    Status m_status = Empty;
    int m_generation = 0;
};

// The address rule for views.
class NetworkImageRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static NetworkImageRules *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE bool isAllowed(const QUrl &url) const { return NetworkImages::isAllowed(url); }

private:
    explicit NetworkImageRules(QObject *parent = nullptr) : QObject(parent) {}
};
