#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Wire-level rules shared by the backend double and its tests. This is an
// implementation of the protocol of its own, kept apart from the client's.
namespace backend {

using Json = nlohmann::ordered_json;

// Balances and amounts are held as integer counts of 1e-8 of a unit, so that
// sums and comparisons are exact; the wire carries them as JSON reals.
using Units = qint64;
inline constexpr Units kUnitsPerCoin = 100000000;

// The 44-character time token: MD5 (lower-case hex) of the text followed by the
// sum of the UTC year, month, day, hour and minute, then Base64 of that hex.
// The "project" header uses the build's fixed word as the text, the session
// resumption the stored cookie.
QByteArray timeToken(const QString &text, const QDateTime &utc);
// A token made in the current minute or in the one before: a request built at
// hh:mm:59 may arrive at the next minute.
bool timeTokenMatches(const QString &text, const QByteArray &token, const QDateTime &utcNow);

QString md5Hex(const QByteArray &bytes);

// The id that a field map must carry: MD5 of the caller's map written as
// "{type: t, name: n, value: v}" (code fields: "{type: otp, target: e, name: otp, value: c}").
QString fieldTextForm(const Json &fieldMap);

// The pairs of a "Cookie" header, in order; a later pair with the same name wins
// when looked up with cookieValue.
QList<QPair<QString, QString>> parseCookieHeader(const QByteArray &header);
std::optional<QString> cookieValue(const QList<QPair<QString, QString>> &cookies, const QString &name);

// A decimal text with at most 8 significant decimals ("12", "0.5", "2.00000000").
// Further decimals are cut off, as the ledger keeps 8. Signs, exponents, blanks
// and empty texts are refused.
std::optional<Units> parseAmount(const std::string &text);

// Units as the shortest JSON real that reads back as the same value.
double toCoins(Units units);
// A real rounded to 8 decimals, so that products print without binary noise.
double round8(double value);
double round2(double value);
Units toUnits(double coins);

// A solid-colour PNG of the given size, for icons and article pictures.
QByteArray solidPng(int width, int height, quint32 rgb);
// A white picture of one bit per pixel: a small file for a picture of very large
// dimensions (5700 x 5700 is some 4 KB on the wire and 130 MB decoded at 32 bits).
QByteArray whiteBitmapPng(int width, int height);
// An animated GIF of `frames` frames, each the whole picture in one colour of
// `colours` (RGB, one a frame, repeated): a few KB for thousands of pixels a side.
QByteArray animatedGif(int width, int height, const QList<quint32> &colours, int frames);
// A vector picture declared `declared` pixels a side whose only content is an
// <image> that names the file at `path` by its absolute path.
QByteArray svgNamingFile(const QString &path, int declared);
// A vector picture declared 64 pixels a side that draws `circles` circles.
QByteArray heavySvg(int circles);

// Deterministic pseudo-random numbers (SplitMix64): the same seed gives the
// same sequence on every platform, unlike the standard distributions.
class Random {
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }
    quint64 next();
    // In [0, bound).
    quint64 below(quint64 bound);
    // In [0, 1).
    double unit();
    QString hex(int length);
    QString digits(int length);
    QString fromAlphabet(const char *alphabet, int length);

private:
    quint64 m_state;
};

} // namespace backend
