#include "utilities/network_images.h"

#include <QBuffer>
#include <QDateTime>
#include <QHostAddress>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

Q_LOGGING_CATEGORY(lcImages, "korvalent.images")

namespace {

constexpr qint64 kDiskCacheBytes = 64LL * 1024 * 1024;
constexpr int kTransferTimeoutMs = 30000;
constexpr qint64 kKeepOnDiskDays = 7;
// Blocks from this size up are mapped for themselves and go back to the system
// when freed. Left to itself the allocator raises that size to the largest
// block freed so far (up to 32 MB), and then keeps a picture's decode buffer for
// the rest of the run, a further one on each thread that decodes.
constexpr int kMappedBlockBytes = 4 * 1024 * 1024;
// Threads that check pictures: not the application's pool, whose threads the
// image scaling itself waits for (a check waiting for the decode budget there
// could hold up the very decode it waits for).
constexpr int kCheckThreads = 2;
const QString kProviderId = QStringLiteral("korvalentnet");

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

// The answer of the engine's managers to a refused address: an error straight away.
class RefusedReply : public QNetworkReply {
public:
    RefusedReply(const QNetworkRequest &request, QNetworkAccessManager::Operation operation, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setError(ProtocolUnknownError, QStringLiteral("refused address"));
        open(QIODevice::ReadOnly);
        setFinished(true);
        QTimer::singleShot(0, this, [this] {
            emit errorOccurred(ProtocolUnknownError);
            emit finished();
        });
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// Picture hosts (a CDN, a load balancer, a tracker behind an icon's address) set
// cookies of their own; a jar that kept them would send them back with every
// later picture, tying the fetches together. Every picture goes out as from a
// fresh client: nothing is taken, nothing is sent.
class KeepsNoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    bool insertCookie(const QNetworkCookie &) override { return false; }
    bool updateCookie(const QNetworkCookie &) override { return false; }
};

class RefusingManager : public QNetworkAccessManager {
public:
    explicit RefusingManager(QObject *parent) : QNetworkAccessManager(parent)
    {
        setCookieJar(new KeepsNoCookies(this));
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        if (!NetworkImages::isAllowed(request.url()))
            return new RefusedReply(request, op, this);
        // The engine may ask for a policy of its own; every redirect is checked here.
        QNetworkRequest checkedRequest(request);
        checkedRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, checkedRequest, data);
        NetworkImages::checkRedirects(reply);
        // The engine reads a picture once it has ended. Its reply holds no more than
        // just past the bound, so the network stops there and the excess is seen in
        // the reply itself, whatever the length said or did not say.
        reply->setReadBufferSize(NetworkImageLoader::maxBytes + 1);
        const auto bound = [reply] {
            if (reply->bytesAvailable() > NetworkImageLoader::maxBytes)
                reply->abort();
        };
        connect(reply, &QIODevice::readyRead, reply, bound);
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            if (received > NetworkImageLoader::maxBytes || total > NetworkImageLoader::maxBytes)
                reply->abort();
        });
        return reply;
    }
};

QString encodeId(const QUrl &url)
{
    return QString::fromLatin1(
        url.toEncoded().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl decodeId(const QString &id)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QUrl::fromEncoded(*decoded) : QUrl();
}

} // namespace

namespace NetworkImages {

namespace {
// Read by the engine's image threads as well as the UI thread.
QMutex g_backendMutex;
// The host of a plain-http loopback backend; empty for any other backend.
QString g_plainHttpHost;
} // namespace

void setBackend(const QUrl &endpoint)
{
    const bool plainLoopback = endpoint.isValid() && endpoint.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
        && !endpoint.host().isEmpty() && isLoopbackHost(endpoint.host());
    QMutexLocker lock(&g_backendMutex);
    g_plainHttpHost = plainLoopback ? endpoint.host().toLower() : QString();
}

bool isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // Plain http carries a picture anyone on the way can change, and another
    // loopback host can be any program on this machine: only a development
    // backend's own host is trusted with it.
    QMutexLocker lock(&g_backendMutex);
    return !g_plainHttpHost.isEmpty() && url.host().compare(g_plainHttpHost, Qt::CaseInsensitive) == 0;
}

QString cacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QUrl providerUrl(const QUrl &source)
{
    return QUrl(QStringLiteral("image://") + kProviderId + QLatin1Char('/') + encodeId(source));
}

void checkRedirects(QNetworkReply *reply)
{
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        // A redirect from an allowed address may lead anywhere: to plain http on
        // another host, to a file. It is followed only where a first address could go.
        if (isAllowed(reply->url().resolved(target))) {
            emit reply->redirectAllowed();
            return;
        }
        qCInfo(lcImages) << "a picture's redirect was refused";
        reply->abort();
    });
}

QNetworkAccessManager *Factory::create(QObject *parent)
{
    auto *manager = new RefusingManager(parent);
    manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    return manager;
}

void install(QQmlEngine &engine)
{
    // Stateless, so one for the process outlives every engine that uses it.
    static Factory factory;
    engine.setNetworkAccessManagerFactory(&factory);
    if (!engine.imageProvider(kProviderId))
        engine.addImageProvider(kProviderId, new NetworkImageProvider);
}

} // namespace NetworkImages

NetworkImageLoader::NetworkImageLoader(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_cache(new QNetworkDiskCache(this)),
      m_checks(new QThreadPool(this))
{
    m_checks->setMaxThreadCount(kCheckThreads);
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
#endif
    m_cache->setCacheDirectory(NetworkImages::cacheDirectory());
    m_cache->setMaximumCacheSize(kDiskCacheBytes);
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    m_manager->setTransferTimeout(kTransferTimeoutMs);
    m_manager->setCookieJar(new KeepsNoCookies(m_manager));
}

NetworkImageLoader *NetworkImageLoader::instance()
{
    static NetworkImageLoader *loader = new NetworkImageLoader();
    return loader;
}

namespace {

QMutex g_observerMutex;
std::function<void()> g_decodeObserver;

void noteDecode()
{
    QMutexLocker lock(&g_observerMutex);
    if (g_decodeObserver)
        g_decodeObserver();
}

bool withinBounds(const QSize &size)
{
    return size.isValid() && !size.isEmpty() && size.width() <= NetworkImageLoader::maxSide
        && size.height() <= NetworkImageLoader::maxSide
        && qint64(size.width()) * size.height() * 4 <= NetworkImageLoader::maxDecodedBytes;
}

// The decoders of PNG and GIF build the whole picture before it is scaled to
// the size asked for, so each decode takes up to maxDecodedBytes for a moment.
// Decodes (the loader's checks and the engine's image thread) share one budget
// of that size: a screenful of large pictures costs one of them at a time, not
// one per thread.
class DecodeBudget {
public:
    static DecodeBudget &instance()
    {
        static DecodeBudget budget;
        return budget;
    }
    void acquire(qint64 bytes)
    {
        QMutexLocker lock(&m_mutex);
        // One decode always goes ahead, whatever it takes: the bound was checked before.
        while (m_inUse > 0 && m_inUse + bytes > NetworkImageLoader::maxDecodedBytes)
            m_freed.wait(&m_mutex);
        m_inUse += bytes;
    }
    void release(qint64 bytes)
    {
        QMutexLocker lock(&m_mutex);
        m_inUse -= bytes;
        m_freed.wakeAll();
    }

private:
    QMutex m_mutex;
    QWaitCondition m_freed;
    qint64 m_inUse = 0;
};

constexpr qint64 kSniffBytes = 8;

// The raster formats the views show, told by their first bytes and never by
// the address or the server's type: anything else (a vector picture, which can
// name files and costs what it draws rather than what it declares) is refused.
// No WebP: the platform has no reader for it.
QByteArray rasterFormat(const QByteArray &data)
{
    if (data.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")))
        return QByteArrayLiteral("png");
    if (data.startsWith(QByteArrayLiteral("\xFF\xD8\xFF")))
        return QByteArrayLiteral("jpeg");
    if (data.startsWith(QByteArrayLiteral("GIF87a")) || data.startsWith(QByteArrayLiteral("GIF89a")))
        return QByteArrayLiteral("gif");
    return {};
}

// A picture's reader, bound to the format its bytes show; without one for
// bytes of any other format. Only ever asked for one image: an animation
// gives its first frame alone.
class PictureReader {
public:
    explicit PictureReader(const QByteArray &data)
    {
        const QByteArray format = rasterFormat(data);
        if (format.isEmpty())
            return;
        m_buffer.setData(data);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(format);
        m_reader.setAutoDetectImageFormat(false);
        m_size = m_reader.size();
        if (format == "gif" && data.size() >= 10) {
            // What the decoder allocates is the GIF's whole screen, whatever the
            // size its first frame reports.
            const auto byte = [&](int i) { return int(static_cast<quint8>(data.at(i))); };
            m_size = m_size.expandedTo(QSize(byte(6) | byte(7) << 8, byte(8) | byte(9) << 8));
        }
    }
    // Never canRead(): the GIF reader answers it by decoding, outside the budget.
    bool valid() const { return m_reader.device() && m_size.isValid() && !m_size.isEmpty(); }
    // The size it decodes at before any scaling.
    QSize size() const { return m_size; }
    // The first image, at `target`; within the decode budget.
    QImage read(const QSize &target)
    {
        if (!valid() || !withinBounds(m_size))
            return {};
        noteDecode();
        if (target != m_size)
            m_reader.setScaledSize(target);
        const qint64 cost = qint64(m_size.width()) * m_size.height() * 4;
        DecodeBudget::instance().acquire(cost);
        QImage image = m_reader.read();
        // The decoder keeps the whole frame until it goes: within the budget.
        m_reader.setDevice(nullptr);
        DecodeBudget::instance().release(cost);
        return image;
    }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
    QSize m_size;
};

} // namespace

void NetworkImageLoader::setDecodeObserver(std::function<void()> observer)
{
    QMutexLocker lock(&g_observerMutex);
    g_decodeObserver = std::move(observer);
}

bool NetworkImageLoader::acceptable(const QByteArray &data)
{
    if (data.isEmpty() || data.size() > maxBytes)
        return false;
    PictureReader reader(data);
    // A picture that claims to be huge is refused before anything is decoded.
    if (!reader.valid() || !withinBounds(reader.size()))
        return false;
    // A small rendering shows that the data decodes (JPEG decodes straight to it).
    return !reader.read(decodedSize(reader.size(), QSize(64, 64))).isNull();
}

QSize NetworkImageLoader::decodedSize(const QSize &natural, const QSize &requested)
{
    if (!natural.isValid() || natural.isEmpty())
        return natural;
    const bool width = requested.width() > 0;
    const bool height = requested.height() > 0;
    QSize target = natural;
    if (width && height) {
        target = natural.scaled(requested, Qt::KeepAspectRatio);
    } else if (width) {
        target = QSize(requested.width(),
                       int(std::max<qint64>(1, qRound64(double(natural.height()) * requested.width() / natural.width()))));
    } else if (height) {
        target = QSize(int(std::max<qint64>(1, qRound64(double(natural.width()) * requested.height() / natural.height()))),
                       requested.height());
    }
    // The view scales a smaller picture up itself; decoding it larger only costs memory.
    if (target.width() > natural.width() || target.height() > natural.height())
        target = natural;
    const double pixels = double(target.width()) * target.height();
    const double most = double(maxDecodedBytes) / 4;
    if (pixels > most) {
        const double f = std::sqrt(most / pixels);
        target = QSize(std::max(1, int(target.width() * f)), std::max(1, int(target.height() * f)));
    }
    return target.expandedTo(QSize(1, 1));
}

void NetworkImageLoader::keep(const QUrl &url, const QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    if (m_held.contains(url))
        return;
    m_held.insert(url, data);
    m_order.push_back(url);
    m_heldBytes += data.size();
    while (m_heldBytes > memoryBudget && m_order.size() > 1) {
        const QUrl oldest = m_order.front();
        m_order.pop_front();
        m_heldBytes -= m_held.take(oldest).size();
    }
}

QByteArray NetworkImageLoader::bytes(const QUrl &url) const
{
    QMutexLocker lock(&m_mutex);
    return m_held.value(url);
}

bool NetworkImageLoader::holds(const QUrl &url) const
{
    QMutexLocker lock(&m_mutex);
    return m_held.contains(url);
}

void NetworkImageLoader::clearMemory()
{
    QMutexLocker lock(&m_mutex);
    m_held.clear();
    m_order.clear();
    m_heldBytes = 0;
}

namespace {
// The device's whole content when it holds no more than `limit` bytes, else
// nothing. Reads what is there rather than read(limit), which would reserve the
// limit itself: each picture held would then take 8 MB however small it is.
QByteArray readAtMost(QIODevice *device, qint64 limit)
{
    if (!device || device->bytesAvailable() > limit)
        return {};
    QByteArray data = device->readAll();
    if (data.size() > limit)
        return {};
    data.squeeze();
    return data;
}
} // namespace

void NetworkImageLoader::fetch(const QUrl &url, QObject *context, std::function<void(bool)> done)
{
    const bool first = !m_pending.contains(url);
    m_pending[url].append(Waiter{context, std::move(done)});
    if (!first)
        return;

    if (!NetworkImages::isAllowed(url) || holds(url)) {
        const bool ok = NetworkImages::isAllowed(url);
        QTimer::singleShot(0, this, [this, url, ok] { finish(url, ok); });
        return;
    }

    if (std::unique_ptr<QIODevice> stored{m_cache->data(url)}) {
        QByteArray data = readAtMost(stored.get(), maxBytes);
        if (!data.isEmpty()) {
            check(url, std::move(data), false);
            return;
        }
        m_cache->remove(url);
    }
    download(url);
}

// A transfer's body is taken from its reply as it comes and counted where it is
// read. The reply's own buffer is kept small, so the network thread reads no
// further ahead of the count than that: the wire bound holds for every transfer
// however it was queued behind others, redirected or sent again by the transport,
// a body without a length included.
struct NetworkImageLoader::Transfer {
    QNetworkReply *reply = nullptr;
    QByteArray body;
    // Of the body, what counts against the transfers' budget.
    qint64 counted = 0;
    bool sniffed = false;
};

namespace {
constexpr qint64 kReplyBufferBytes = 256 * 1024;
} // namespace

void NetworkImageLoader::download(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = m_manager->get(request);
    reply->setReadBufferSize(kReplyBufferBytes);
    NetworkImages::checkRedirects(reply);
    auto transfer = std::make_shared<Transfer>();
    transfer->reply = reply;
    m_transfers.insert(reply, transfer);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
    connect(reply, &QIODevice::readyRead, this, [this, transfer] { take(*transfer); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, transfer] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool whole = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
        // What is left in the reply is taken whatever the budget: it is all there is.
        bool ok = whole;
        while (ok && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(std::min<qint64>(reply->bytesAvailable(), kReplyBufferBytes));
            if (transfer->body.size() + chunk.size() > maxBytes)
                ok = false;
            else
                transfer->body.append(chunk);
        }
        QByteArray data = ok ? std::exchange(transfer->body, {}) : QByteArray();
        transferEnded(reply);
        if (data.isEmpty()) {
            qCInfo(lcImages) << "a picture could not be had; HTTP status" << status;
            finish(url, false);
            return;
        }
        data.squeeze();
        check(url, std::move(data), true);
    });
}

bool NetworkImageLoader::take(Transfer &transfer)
{
    QNetworkReply *reply = transfer.reply;
    while (reply->isRunning() && reply->bytesAvailable() > 0) {
        const qint64 n = std::min<qint64>(reply->bytesAvailable(), kReplyBufferBytes);
        if (transfer.body.size() + n > maxBytes) {
            qCInfo(lcImages) << "a picture was refused: it is larger than the bound";
            reply->abort();
            return false;
        }
        // Over the budget only the transfer holding the most goes on, so one always
        // does; the others wait with the network stopped behind their small buffer.
        if (m_transferBytes + n > transferBudget) {
            for (const auto &other : std::as_const(m_transfers)) {
                if (other->body.size() > transfer.body.size())
                    return true;
            }
        }
        const QByteArray chunk = reply->read(n);
        transfer.body.append(chunk);
        transfer.counted += chunk.size();
        m_transferBytes += chunk.size();
        if (!transfer.sniffed && transfer.body.size() >= kSniffBytes) {
            transfer.sniffed = true;
            // Bytes of a format the views do not show are refused from their first
            // few, not read to the end (a vector picture of megabytes). A refusal's
            // page (a 404) is no picture either; it ends as a failure anyway.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status >= 200 && status < 300 && rasterFormat(transfer.body).isEmpty()) {
                qCInfo(lcImages) << "a picture was refused: it is not PNG, JPEG or GIF";
                reply->abort();
                return false;
            }
        }
    }
    return true;
}

void NetworkImageLoader::transferEnded(QNetworkReply *reply)
{
    const std::shared_ptr<Transfer> ended = m_transfers.take(reply);
    if (!ended)
        return;
    m_transferBytes -= ended->counted;
    ended->counted = 0;
    ended->body = QByteArray();
    // Room was made: those that waited take what their replies hold (no further
    // readyRead comes while the network waits for them).
    const auto waiting = m_transfers.values();
    for (const std::shared_ptr<Transfer> &transfer : waiting) {
        if (m_transfers.contains(transfer->reply))
            take(*transfer);
    }
}

void NetworkImageLoader::check(const QUrl &url, QByteArray data, bool fromNetwork)
{
    // A large picture takes most of a second to decode: never on the UI thread.
    m_checks->start([this, url, data = std::move(data), fromNetwork]() mutable {
        const bool ok = acceptable(data);
        QMetaObject::invokeMethod(
            this, [this, url, data = std::move(data), ok, fromNetwork] { checked(url, data, ok, fromNetwork); },
            Qt::QueuedConnection);
    });
}

void NetworkImageLoader::checked(const QUrl &url, const QByteArray &data, bool ok, bool fromNetwork)
{
    if (!ok && !fromNetwork) {
        // What the disk held does not do; the network may have better.
        m_cache->remove(url);
        download(url);
        return;
    }
    if (ok) {
        keep(url, data);
        if (fromNetwork)
            storeOnDisk(url, data);
    } else {
        qCInfo(lcImages) << "a picture was refused: it does not decode within the limits";
    }
    finish(url, ok);
}

void NetworkImageLoader::storeOnDisk(const QUrl &url, const QByteArray &data)
{
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    meta.setLastModified(QDateTime::currentDateTimeUtc());
    meta.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(kKeepOnDiskDays));
    if (QIODevice *device = m_cache->prepare(meta)) {
        device->write(data);
        m_cache->insert(device);
    }
}

void NetworkImageLoader::finish(const QUrl &url, bool ok)
{
    const QList<Waiter> waiters = m_pending.take(url);
    for (const Waiter &w : waiters) {
        if (w.context && w.done)
            w.done(ok);
    }
}

QImage NetworkImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    PictureReader reader(NetworkImageLoader::instance()->bytes(decodeId(id)));
    QImage image;
    if (reader.valid())
        image = reader.read(NetworkImageLoader::decodedSize(reader.size(), requestedSize));
    // Only pictures that decoded are handed out; one dropped from memory since
    // then shows as nothing rather than as an error.
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (size)
        *size = image.size();
    return image;
}

NetworkImageSource::NetworkImageSource(QObject *parent) : QObject(parent) {}

void NetworkImageSource::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    const int generation = ++m_generation;
    if (source.isEmpty() || !NetworkImages::isAllowed(source)) {
        setStatus(source.isEmpty() ? Empty : Failed);
        return;
    }
    if (NetworkImageLoader::instance()->holds(source)) {
        // Ready before and after: the picture's address still changed, and a list
        // that reuses its rows would otherwise keep showing the previous row's.
        if (m_status == Ready)
            emit statusChanged();
        else
            setStatus(Ready);
        return;
    }
    setStatus(Loading);
    NetworkImageLoader::instance()->fetch(source, this, [this, generation](bool ok) {
        // A view given another address meanwhile keeps that one's state.
        if (generation == m_generation)
            setStatus(ok ? Ready : Failed);
    });
}

QUrl NetworkImageSource::imageUrl() const
{
    return m_status == Ready ? NetworkImages::providerUrl(m_source) : QUrl();
}

void NetworkImageSource::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

NetworkImageRules *NetworkImageRules::create(QQmlEngine *, QJSEngine *)
{
    return new NetworkImageRules();
}
