/*
 * Turns a currency code into a monogram's letters and disc colour. Both are derived from the code
 * alone.
 */
#include "presentation/common_widgets/coin_monogram.h"

#include "core/constants/my_colors.h"

#include <QQmlEngine>

CoinMonogram *CoinMonogram::create(QQmlEngine *, QJSEngine *)
{
    return new CoinMonogram;
}

QString CoinMonogram::letters(const QString &code)
{
    QString out;
    for (const QChar c : code.trimmed()) {
        // Stops at four characters or at the first non-alphanumeric one, e.g. " btc " gives "BTC"
        // and "a.b" gives "A".
        if (out.size() == 4)
            break;
        if (!c.isLetterOrNumber())
            break;
        out += c.toUpper();
    }
    return out;
}

QColor CoinMonogram::colour(const QString &code)
{
    // The theme's darker tones: white letters read on each of them.
    static const QColor palette[] = {Colors::alternativeViolet600, Colors::primaryPurple600, Colors::successGreen700,
                                     Colors::warningYellow700,     Colors::errorRed700};
    const QString shown = letters(code);
    if (shown.isEmpty())
        return Colors::neutralGrey400;
    // Hashes the shown letters, not the raw code, so "ltc" and " LTC" share a colour. e.g. "AB":
    // 65*31+66 = 2081, and 2081 % 5 = 1 gives primaryPurple600.
    uint sum = 0;
    for (const QChar c : shown)
        sum = sum * 31 + c.unicode();
    return palette[sum % std::size(palette)];
}
