#include "backend_protocol.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <array>
#include <cmath>

namespace backend {

QByteArray timeToken(const QString &text, const QDateTime &utc)
{
    const QDateTime t = utc.toUTC();
    const int sum = t.date().year() + t.date().month() + t.date().day() + t.time().hour() + t.time().minute();
    const QByteArray hex = md5Hex((text + QString::number(sum)).toUtf8()).toLatin1();
    return hex.toBase64();
}

bool timeTokenMatches(const QString &text, const QByteArray &token, const QDateTime &utcNow)
{
    return !token.isEmpty() && (token == timeToken(text, utcNow) || token == timeToken(text, utcNow.addSecs(-60)));
}

QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

static QString valueText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_null())
        return QStringLiteral("null");
    return QString::fromStdString(value.dump());
}

QString fieldTextForm(const Json &fieldMap)
{
    auto part = [&](const char *key) {
        const auto it = fieldMap.find(key);
        return QString::fromLatin1(key) + QStringLiteral(": ") + valueText(it == fieldMap.end() ? Json() : *it);
    };
    QStringList parts;
    if (fieldMap.contains("target"))
        parts = {part("type"), part("target"), part("name"), part("value")};
    else
        parts = {part("type"), part("name"), part("value")};
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QList<QPair<QString, QString>> parseCookieHeader(const QByteArray &header)
{
    QList<QPair<QString, QString>> cookies;
    for (const QByteArray &part : header.split(';')) {
        const QByteArray pair = part.trimmed();
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        if (eq <= 0)
            continue;
        cookies.append({QString::fromLatin1(pair.left(eq).trimmed()), QString::fromLatin1(pair.mid(eq + 1).trimmed())});
    }
    return cookies;
}

std::optional<QString> cookieValue(const QList<QPair<QString, QString>> &cookies, const QString &name)
{
    std::optional<QString> found;
    for (const auto &[key, value] : cookies) {
        if (key == name)
            found = value;
    }
    return found;
}

std::optional<Units> parseAmount(const std::string &text)
{
    if (text.empty() || text.size() > 40)
        return std::nullopt;
    Units whole = 0;
    Units fraction = 0;
    int fractionDigits = 0;
    bool point = false;
    bool anyDigit = false;
    for (const char c : text) {
        if (c == '.') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        anyDigit = true;
        if (!point) {
            if (whole > 90000000000LL)
                return std::nullopt;
            whole = whole * 10 + (c - '0');
        } else if (fractionDigits < 8) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    while (fractionDigits < 8) {
        fraction *= 10;
        ++fractionDigits;
    }
    return whole * kUnitsPerCoin + fraction;
}

double toCoins(Units units)
{
    return static_cast<double>(units) / static_cast<double>(kUnitsPerCoin);
}

double round8(double value)
{
    return std::round(value * 1e8) / 1e8;
}

double round2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

Units toUnits(double coins)
{
    return static_cast<Units>(std::llround(coins * static_cast<double>(kUnitsPerCoin)));
}

static quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<quint8>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

static void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    char length[4];
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), length);
    png.append(length, 4);
    const QByteArray body = QByteArray(type, 4) + data;
    png.append(body);
    char crc[4];
    qToBigEndian<quint32>(crc32(body), crc);
    png.append(crc, 4);
}

QByteArray whiteBitmapPng(int width, int height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(width), header.data());
    qToBigEndian<quint32>(static_cast<quint32>(height), header.data() + 4);
    header[8] = 1; // bits per sample
    header[9] = 0; // greyscale
    appendChunk(png, "IHDR", header);
    QByteArray row(1 + (width + 7) / 8, '\xff');
    row[0] = 0; // no filter
    appendChunk(png, "IDAT", qCompress(row.repeated(height)).mid(4));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

QByteArray solidPng(int width, int height, quint32 rgb)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(width), header.data());
    qToBigEndian<quint32>(static_cast<quint32>(height), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // truecolour
    appendChunk(png, "IHDR", header);

    QByteArray row(1 + width * 3, '\0');
    for (int x = 0; x < width; ++x) {
        row[1 + x * 3] = static_cast<char>((rgb >> 16) & 0xFF);
        row[2 + x * 3] = static_cast<char>((rgb >> 8) & 0xFF);
        row[3 + x * 3] = static_cast<char>(rgb & 0xFF);
    }
    // qCompress puts a 4-byte length in front of the zlib stream; PNG wants the stream alone.
    appendChunk(png, "IDAT", qCompress(row.repeated(height)).mid(4));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

quint64 Random::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

quint64 Random::below(quint64 bound)
{
    return bound == 0 ? 0 : next() % bound;
}

double Random::unit()
{
    return static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53);
}

QString Random::fromAlphabet(const char *alphabet, int length)
{
    const auto size = static_cast<quint64>(qstrlen(alphabet));
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(alphabet[below(size)]));
    return out;
}

QString Random::hex(int length)
{
    return fromAlphabet("0123456789abcdef", length);
}

QString Random::digits(int length)
{
    return fromAlphabet("0123456789", length);
}

} // namespace backend
