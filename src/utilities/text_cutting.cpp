#include "utilities/text_cutting.h"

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
