#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <list>
#include <memory>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;
class QThreadPool;
class QQmlEngine;
class QJSEngine;

// Pictures from the network (currency, network, coin and news images). One
// loader fetches them, keeps them in a disk cache in the client's cache folder
// and in a bounded memory cache, and hands only pictures that decode to the
// views; a view never sees a failed transfer (which would be a broken frame and a
// warning), only "failed". Only https addresses are fetched (plain http only from
// the host of a development backend on this machine, see setBackend), and a
// redirect is followed only to such an address; anything else fails at once. No
// cookie is kept from a picture's answer or sent with a picture's request. Pictures are decoded off the UI thread, at the
// size they are shown, one large one at a time. Only PNG, JPEG and GIF are
// shown, told by their first bytes (never by the address or the server's type),
// and of a GIF only its first frame: a vector picture costs what it draws, not
// what it declares, and can name files on this machine, so none is ever read.
namespace NetworkImages {

bool isAllowed(const QUrl &url);
// The backend the client talks to. Only when it is itself plain http on a
// loopback address (a development backend) may a picture use plain http, and then
// only from that same host; otherwise pictures come over https alone. Until it
// is set, https alone.
void setBackend(const QUrl &endpoint);
QString cacheDirectory();
// Installs the image provider and the engine's managers; call before loading QML.
void install(QQmlEngine &engine);
// The provider address of a picture that the loader holds.
QUrl providerUrl(const QUrl &source);

// Follows a redirect of the reply only to an address that isAllowed(); any other
// ends the reply. The reply's policy must be UserVerifiedRedirectPolicy.
void checkRedirects(QNetworkReply *reply);

// The engine's own managers refuse what the loader would refuse (the first
// address and every redirect), so an address given straight to an Image follows
// the same rule.
class Factory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager *create(QObject *parent) override;
};

} // namespace NetworkImages

class NetworkImageLoader : public QObject {
    Q_OBJECT
public:
    // Hostile answers: nothing larger is read or decoded. A small file can hold a
    // picture of huge dimensions (138 KB for 5700 x 5700, 124 MB decoded), so the
    // decoded size (4 bytes a pixel) is bounded too.
    static constexpr qint64 maxBytes = 8LL * 1024 * 1024;
    static constexpr int maxSide = 8192;
    static constexpr qint64 maxDecodedBytes = 32LL * 1024 * 1024;
    static constexpr qint64 memoryBudget = 48LL * 1024 * 1024;
    // What the transfers in flight hold together before each is checked: one
    // picture's bound. A screen of endless bodies would otherwise hold up to
    // maxBytes each at once.
    static constexpr qint64 transferBudget = maxBytes;

    static NetworkImageLoader *instance();

    // Whether the bytes are a picture the views may be given: PNG, JPEG or GIF
    // by their content, within the limits above, and decodable. It decodes, so
    // it runs off the UI thread.
    static bool acceptable(const QByteArray &data);
    // The size at which a picture of `natural` size is decoded for a view asking
    // for `requested` (a side of 0 or less is not given): fitted into the box
    // when both sides are given, else the side given at the picture's own ratio;
    // never larger than the picture, nor than maxDecodedBytes allows.
    static QSize decodedSize(const QSize &natural, const QSize &requested);
    // Called at the start of every decode, on the thread that decodes; for tests.
    static void setDecodeObserver(std::function<void()> observer);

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
    struct Transfer;
    void download(const QUrl &url);
    // Takes what the reply has for the transfer, as far as the bounds allow;
    // false once the transfer was cut.
    bool take(Transfer &transfer);
    void transferEnded(QNetworkReply *reply);
    // Checks the bytes on a worker thread, then calls checked() on the UI thread.
    void check(const QUrl &url, QByteArray data, bool fromNetwork);
    void checked(const QUrl &url, const QByteArray &data, bool ok, bool fromNetwork);
    void finish(const QUrl &url, bool ok);
    void keep(const QUrl &url, const QByteArray &data);
    void storeOnDisk(const QUrl &url, const QByteArray &data);

    struct Waiter {
        QPointer<QObject> context;
        std::function<void(bool)> done;
    };

    QNetworkAccessManager *m_manager;
    QNetworkDiskCache *m_cache;
    QThreadPool *m_checks;
    QHash<QUrl, QList<Waiter>> m_pending;
    QHash<QNetworkReply *, std::shared_ptr<Transfer>> m_transfers;
    qint64 m_transferBytes = 0;
    mutable QMutex m_mutex;
    QHash<QUrl, QByteArray> m_held;
    std::list<QUrl> m_order; // least recently stored first
    qint64 m_heldBytes = 0;
};

// The provider behind "image://korvalentnet/...": decodes a held picture at the
// size the view asks for (decodedSize()).
class NetworkImageProvider : public QQuickImageProvider {
public:
    // Every request runs on the engine's image thread, whatever the view asks.
    NetworkImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
    {
    }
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
