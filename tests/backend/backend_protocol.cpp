/*
 * Wire helpers for the backend double. Time tokens hash a text with a minute-precision UTC stamp.
 * Field maps are written as fixed-order text. Cookie headers are split into pairs. Decimal amounts
 * are parsed into integer units and converted back. Minimal PNG, GIF and SVG files are built byte
 * by byte for picture tests. The images assemble their own chunks, checksums and LZW codes and use
 * no image library. Random is a seeded generator whose sequence depends only on the seed and the
 * number of calls made so far.
 */
#include "backend_protocol.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>

namespace backend {

QByteArray timeToken(const QString &text, const QDateTime &utc)
{
    // The argument is converted to UTC first, so the same instant given in local time yields the
    // same token.
    const QDateTime t = utc.toUTC();
    // Seconds are not included, so every request within one minute gets the same sum.
    const int sum = t.date().year() + t.date().month() + t.date().day() + t.time().hour() + t.time().minute();
    const QByteArray hex = md5Hex((text + QString::number(sum)).toUtf8()).toLatin1();
    return hex.toBase64();
}

bool timeTokenMatches(const QString &text, const QByteArray &token, const QDateTime &utcNow)
{
    // An empty token never matches. Otherwise a token from the current minute or the one before is
    // accepted.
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
        // A missing key prints as "null", because a default-constructed Json is null.
        return QString::fromLatin1(key) + QStringLiteral(": ") + valueText(it == fieldMap.end() ? Json() : *it);
    };
    QStringList parts;
    // The parts always come out in this order, whatever the map's own order. Example:
    // {"name":"a","type":"text","value":"x"} gives "{type: text, name: a, value: x}".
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
        // Parts with no '=' or an empty name are skipped. The value starts at the first '=', so
        // "a=b=c" gives name "a" and value "b=c".
        if (eq <= 0)
            continue;
        cookies.append({QString::fromLatin1(pair.left(eq).trimmed()), QString::fromLatin1(pair.mid(eq + 1).trimmed())});
    }
    return cookies;
}

std::optional<QString> cookieValue(const QList<QPair<QString, QString>> &cookies, const QString &name)
{
    std::optional<QString> found;
    // The whole list is scanned so that the last pair with the name wins. No match leaves nullopt.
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
    // This refuses a text of only points, such as ".".
    if (!anyDigit)
        return std::nullopt;
    // Pads the fraction to eight digits. Example: "0.5" gives fraction 5 with one digit, scaled to
    // 50000000, so the result is 50000000 units.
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
    // Example: 0.1 + 0.2 gives 0.30000000000000004, which rounds back to the double nearest 0.3.
    return std::round(value * 1e8) / 1e8;
}

double round2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

Units toUnits(double coins)
{
    // llround rounds halves away from zero. Example: 0.015 coins gives 1500000 units.
    return static_cast<Units>(std::llround(coins * static_cast<double>(kUnitsPerCoin)));
}

static quint32 crc32(const QByteArray &bytes)
{
    // The lookup table is built once, on the first call, by the initialization of the static
    // local.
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
    // The register starts all ones and is inverted at the end, as the CRC-32 in PNG chunks
    // requires.
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<quint8>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

static void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    char length[4];
    // The length counts the data only, while the checksum covers the four type bytes plus the
    // data.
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
    // Width, height, bit depth and colour type are set. The last three bytes stay zero, meaning
    // default compression, default filtering and no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(width), header.data());
    qToBigEndian<quint32>(static_cast<quint32>(height), header.data() + 4);
    header[8] = 1; // bits per sample
    header[9] = 0; // greyscale
    appendChunk(png, "IHDR", header);
    // Each row is a filter byte plus one bit per pixel rounded up to whole bytes, all set to
    // white. Example: width 10 gives 1 + 2 = 3 bytes.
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

    // Each row is a filter byte and then RGB triples. Example: width 2 gives 7 bytes.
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

namespace {

// GIF stores its 16-bit fields low byte first.
void appendLittle16(QByteArray &out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// LZW as GIF wants it (codes of 3 to 12 bits, least significant bit first, a
// clear code when the table is full) for `count` pixels of one palette index,
// cut into sub-blocks of at most 255 bytes.
QByteArray gifSolidImageData(qint64 count, int index)
{
    // A minimum code size of 2 allows palette indices 0 to 3 and gives clear = 4, end = 5, and a
    // first free code of 6.
    constexpr int minCodeSize = 2;
    constexpr int clear = 1 << minCodeSize;
    constexpr int endOfData = clear + 1;
    constexpr int firstFree = clear + 2;
    // The table maps (prefix code, next index) to a code, with four slots for each of 4096
    // possible prefixes.
    std::vector<int> table(4096 * 4, -1);
    int next = firstFree;
    QByteArray bytes;
    quint32 bits = 0;
    int bitCount = 0;
    const auto emitCode = [&](int code) {
        // The reader is one entry behind the writer: the width fits the last code it can have made.
        int width = minCodeSize + 1;
        // Example: with next = 6 the width is 3, and once next passes 8 it becomes 4.
        while (width < 12 && (1 << width) < next)
            ++width;
        // Codes are packed least significant bit first, and whole bytes are moved out as soon as
        // eight bits are waiting.
        bits |= quint32(code) << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            bytes.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    emitCode(clear);
    int prefix = index;
    // The prefix grows while the table knows it. Example with count 4: clear, index, code 6 (two
    // pixels), index, end, which covers 1 + 2 + 1 pixels.
    for (qint64 i = 1; i < count; ++i) {
        const int known = table[prefix * 4 + index];
        if (known >= 0) {
            prefix = known;
            continue;
        }
        emitCode(prefix);
        if (next < 4096) {
            table[prefix * 4 + index] = next++;
        } else {
            // Once 4096 codes are in use, a clear resets the table and the reader's code width
            // together.
            emitCode(clear);
            std::fill(table.begin(), table.end(), -1);
            next = firstFree;
        }
        prefix = index;
    }
    emitCode(prefix);
    emitCode(endOfData);
    // Flushes the last partial byte, whose unused high bits are zero.
    if (bitCount > 0)
        bytes.append(static_cast<char>(bits & 0xFF));

    // The data starts with the minimum code size, then sub-blocks each led by their length, then a
    // zero-length block that ends it.
    QByteArray out(1, static_cast<char>(minCodeSize));
    for (qsizetype at = 0; at < bytes.size(); at += 255) {
        const QByteArray block = bytes.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out.append(block);
    }
    out.append('\0');
    return out;
}

} // namespace

QByteArray animatedGif(int width, int height, const QList<quint32> &colours, int frames)
{
    QByteArray gif("GIF89a");
    appendLittle16(gif, width);
    appendLittle16(gif, height);
    gif.append(static_cast<char>(0x91)); // a global table of 4 colours
    gif.append('\0');
    gif.append('\0');
    for (int i = 0; i < 4; ++i) {
        // The colours are cycled to fill all four entries, and an empty list makes all four black.
        const quint32 rgb = colours.isEmpty() ? 0 : colours.at(i % colours.size());
        gif.append(static_cast<char>((rgb >> 16) & 0xFF));
        gif.append(static_cast<char>((rgb >> 8) & 0xFF));
        gif.append(static_cast<char>(rgb & 0xFF));
    }
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
    for (int f = 0; f < frames; ++f) {
        gif.append("\x21\xF9\x04\x04", 4); // each frame stays in place for the next
        appendLittle16(gif, 10);            // a tenth of a second
        gif.append("\x00\x00", 2);
        // Each image descriptor covers the full picture from (0, 0) with a zero flags byte, so
        // there is no local colour table.
        gif.append('\x2C');
        appendLittle16(gif, 0);
        appendLittle16(gif, 0);
        appendLittle16(gif, width);
        appendLittle16(gif, height);
        gif.append('\0');
        // Frame f uses palette index f % 4, so colours repeat after four frames. The pixel count
        // is computed in qint64 so that large sides do not overflow int.
        gif.append(gifSolidImageData(qint64(width) * height, f % 4));
    }
    // The trailer byte ends the file.
    gif.append('\x3B');
    return gif;
}

QByteArray svgNamingFile(const QString &path, int declared)
{
    const QByteArray side = QByteArray::number(declared);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" + side
        + "\" height=\"" + side + "\"><image width=\"" + side + "\" height=\"" + side + "\" xlink:href=\""
        + path.toHtmlEscaped().toUtf8() + "\"/></svg>";
}

QByteArray heavySvg(int circles)
{
    QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">");
    svg.reserve(circles * 56 + 64);
    // The circle count is the seed, so the same count always draws the same picture.
    Random random(circles);
    for (int i = 0; i < circles; ++i) {
        svg += "<circle cx=\"" + QByteArray::number(random.below(64)) + "\" cy=\""
            + QByteArray::number(random.below(64)) + "\" r=\"" + QByteArray::number(1 + random.below(30))
            + "\" fill=\"#" + random.hex(6).toLatin1() + "\" opacity=\"0.5\"/>";
    }
    return svg + "</svg>";
}

quint64 Random::next()
{
    // Each call adds a fixed increment to the state and returns a mix of the new state, so the
    // sequence depends only on the seed and the number of calls.
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

quint64 Random::below(quint64 bound)
{
    // A bound of 0 returns 0 without advancing the state.
    return bound == 0 ? 0 : next() % bound;
}

double Random::unit()
{
    // The top 53 bits are divided by 2^53, so the result is never 1.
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
