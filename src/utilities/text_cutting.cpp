#include "utilities/text_cutting.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace TextCutting {

QString cut(const QString &text, qsizetype maxLength)
{
    maxLength = std::max<qsizetype>(maxLength, 1);
    if (text.size() <= maxLength)
        return text;
    // The boundary finder reads its whole text up front: give it only the start
    // (with room for a cluster that straddles the cut), not the megabytes after.
    const QString head = text.left(maxLength + 64);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    graphemes.setPosition(int(maxLength));
    qsizetype end = graphemes.isAtBoundary() ? maxLength : graphemes.toPreviousBoundary();
    if (end <= 0) {
        // One cluster longer than the limit (a letter under hundreds of marks): cut
        // it, but never between the halves of a surrogate pair.
        end = maxLength;
        if (head.at(end - 1).isHighSurrogate())
            --end;
    }
    return head.left(end) + QChar(0x2026);
}

namespace {
bool isDirectionControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}
} // namespace

QString withoutDirectionControls(const QString &text)
{
    // Nearly every text has none: hand it back without a copy.
    const auto first = std::find_if(text.cbegin(), text.cend(), isDirectionControl);
    if (first == text.cend())
        return text;
    QString out = text;
    out.removeIf(isDirectionControl);
    return out;
}

// Unicode's default-ignorable code points, and the controls and separators.
bool drawsNothing(char32_t u)
{
    switch (QChar::category(u)) {
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    return u == 0x034F || u == 0x115F || u == 0x1160 || u == 0x17B4 || u == 0x17B5 || (u >= 0x180B && u <= 0x180F)
        || (u >= 0x2060 && u <= 0x206F) || u == 0x3164 || (u >= 0xFE00 && u <= 0xFE0F) || u == 0xFFA0
        || (u >= 0xFFF0 && u <= 0xFFF8) || (u >= 0x1BCA0 && u <= 0x1BCA3) || (u >= 0x1D173 && u <= 0x1D17A)
        || (u >= 0xE0000 && u <= 0xE0FFF);
}

QString withoutInvisibles(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t u : text.toUcs4()) {
        if (!drawsNothing(u))
            out.append(QChar::fromUcs4(u));
    }
    return out;
}

namespace {
bool breaksTheLine(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}
} // namespace

QString oneParagraph(const QString &text)
{
    // Nearly every message has none: hand it back without a copy.
    if (std::none_of(text.cbegin(), text.cend(), breaksTheLine))
        return text;
    QString out;
    out.reserve(text.size());
    bool gap = false;
    for (const QChar c : text) {
        if (breaksTheLine(c)) {
            gap = true;
            continue;
        }
        if (gap && !out.isEmpty() && !out.back().isSpace() && !c.isSpace())
            out.append(QLatin1Char(' '));
        gap = false;
        out.append(c);
    }
    return out;
}

QString shown(const QString &text, qsizetype maxLength)
{
    return cut(withoutDirectionControls(text), maxLength);
}

QString capitalizeFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    // A character outside the basic plane takes two code units; capitalise it whole.
    const qsizetype firstLength = (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()) ? 2 : 1;
    return text.left(firstLength).toUpper() + text.mid(firstLength);
}

} // namespace TextCutting
