#include "utilities/address_rule.h"

#include "utilities/text_cutting.h"

#include <QChar>

namespace AddressRule {

bool isBlank(char32_t u)
{
    // QChar::isSpace covers White_Space: the space separators (Zs), the line and
    // paragraph separators, the tab and line-break controls and U+0085.
    return QChar::isSpace(u) || TextCutting::drawsNothing(u) || u == 0x2800;
}

namespace {

// The code point that starts at i (a lone surrogate stands for itself) and its length.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype *length)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *length = 1;
    return c.unicode();
}

// The code point that ends just before i, and its length.
char32_t codePointBefore(QStringView text, qsizetype i, qsizetype *length)
{
    const QChar c = text.at(i - 1);
    if (c.isLowSurrogate() && i >= 2 && text.at(i - 2).isHighSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(text.at(i - 2), c);
    }
    *length = 1;
    return c.unicode();
}

} // namespace

Span span(QStringView text)
{
    Span s{0, text.size()};
    qsizetype length = 0;
    while (s.start < s.end && isBlank(codePointAt(text, s.start, &length)))
        s.start += length;
    while (s.end > s.start && isBlank(codePointBefore(text, s.end, &length)))
        s.end -= length;
    return s;
}

QString trimmed(const QString &text)
{
    const Span s = span(text);
    if (s.start == 0 && s.end == text.size())
        return text;
    return text.mid(s.start, s.end - s.start);
}

bool isValid(QStringView address)
{
    for (const QChar c : address) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace AddressRule
