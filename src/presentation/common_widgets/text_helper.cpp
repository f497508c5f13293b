/*
 * Static text helpers for QML views. They cut, capitalise and direction-mark text for drawing,
 * then strip that mark again for speech, and choose a paragraph direction and a font without
 * shaping. They also build the HTML and plain forms of a base text with up to five link segments,
 * and find an even wrap width by bisection over QTextLayout. displayText and spokenText work as a
 * pair, since spokenText drops only the mark that displayText adds for the same direction. Links
 * are named segment1 to segment5, and richTextAction, called from RichTextLinks::activate, maps
 * those names back to the two tap signals.
 */
#include "presentation/common_widgets/text_helper.h"

#include "utilities/text_cutting.h"

#include "core/constants/my_colors.h"

#include <QStringBuilder>
#include <QTextLayout>

#include <cmath>

QString TextHelper::capitalizeFirst(const QString &text)
{
    return TextCutting::capitalizeFirst(text);
}

QString TextHelper::displayText(const QString &text, bool capitalise, int direction, bool wholeContent,
                                bool verbatim)
{
    // Invisibles are removed before cutting, so the cut counts only drawn characters; capitalising
    // comes after the cut.
    const QString cutText = TextCutting::shown(verbatim ? TextCutting::withoutInvisibles(text) : text,
                                               wholeContent ? TextCutting::kMaxContentLength
                                                            : TextCutting::kMaxShownLength);
    const QString shown = capitalise ? capitalizeFirst(cutText) : cutText;
    if (shown.isEmpty())
        return shown;
    // The mark leads only a text whose own letters would give the paragraph the
    // other direction. The mark has no glyph in the Latin font and is drawn in
    // the fallback (Nastaliq in Urdu), whose line is twice the height: an address
    // or a figure led by it would stand on Nastaliq's lines.
    const bool rightToLeft = shown.isRightToLeft();
    // For example, an Arabic text asked left to right gets U+200E in front, and a Latin text asked
    // right to left gets U+200F. A text with no strong letters counts as not right to left, so it
    // is marked only when asked right to left.
    if (direction == Qt::LeftToRight && rightToLeft)
        return QChar(0x200E) + shown;
    if (direction == Qt::RightToLeft && !rightToLeft)
        return QChar(0x200F) + shown;
    return shown;
}

QString TextHelper::spokenText(const QString &displayed, int direction)
{
    if (displayed.isEmpty())
        return displayed;
    const QChar mark = displayed.at(0);
    // Only a leading mark that matches the asked direction is dropped. A mark of the other
    // direction stays in, and simplified() then collapses runs of whitespace and trims both ends.
    const bool marked = (direction == Qt::LeftToRight && mark == QChar(0x200E))
        || (direction == Qt::RightToLeft && mark == QChar(0x200F));
    // A reader says a blank at either end or a line break as a pause or a word of
    // its own ("blank", "new line"); where the drawn lines break is the layout's.
    return (marked ? displayed.mid(1) : displayed).simplified();
}

int TextHelper::paragraphDirection(const QString &text, int direction, bool rightToLeftLanguage)
{
    // Only an unset direction in a right-to-left language is examined; any other case returns as
    // given.
    if (direction == Qt::LeftToRight || direction == Qt::RightToLeft || !rightToLeftLanguage)
        return direction;
    bool rightToLeftLetters = false;
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL) {
            rightToLeftLetters = true;
            break;
        }
    }
    // "2FA" followed by Arabic holds R letters, but its first strong letter is the Latin F, so
    // isRightToLeft is false and the result becomes RightToLeft. An all-Arabic line keeps the
    // given direction.
    if (!rightToLeftLetters || text.isRightToLeft())
        return direction;
    return Qt::RightToLeft;
}

QFont TextHelper::verbatimFont(const QFont &font)
{
    QFont verbatim = font;
    // PreferNoShaping is ORed into the existing strategy, so the font's other strategy flags stay.
    verbatim.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return verbatim;
}

QFont TextHelper::verbatimFontFor(const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return font;
    // Any code unit at U+0250 or above keeps the shaping font, and so do surrogates of characters
    // outside the BMP.
    for (const QChar c : text) {
        // Basic Latin to Latin Extended-B: scripts whose shaping is only cosmetic.
        if (c.unicode() >= 0x0250)
            return font;
    }
    return verbatimFont(font);
}

QString TextHelper::initialOf(const QString &name)
{
    const QString trimmed = TextCutting::withoutDirectionControls(name).trimmed();
    if (trimmed.isEmpty())
        return {};
    // A leading high surrogate takes two code units, so toUpper sees a whole character and not
    // half a pair.
    const qsizetype firstLength = (trimmed.size() > 1 && trimmed.at(0).isHighSurrogate()) ? 2 : 1;
    return trimmed.left(firstLength).toUpper();
}

QString TextHelper::spanFor(const QString &text, const TextStyle &style, const QColor &fallbackColor)
{
    const QColor color = style.hasColor && style.color.isValid() ? style.color : fallbackColor;
    QString escaped = TextCutting::withoutDirectionControls(text).toHtmlEscaped();
    // Escaping runs first, so the inserted <br/> stays markup while typed tags show as text.
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return QLatin1String("<span style=\"font-family:'") % style.font.family().toHtmlEscaped()
        % QLatin1String("'; font-size:") % QString::number(style.font.pixelSize())
        % QLatin1String("px; font-weight:") % QString::number(style.font.weight())
        % QLatin1String("; color:") % color.name() % QLatin1String(";\">") % escaped % QLatin1String("</span>");
}

QString TextHelper::richTextHtml(const QString &base, const TextStyle &baseStyle, const QVariantList &segments,
                                 const QVariantList &styles, const QColor &fallbackColor)
{
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap;\">") + spanFor(base, baseStyle, fallbackColor);
    // Segments after the fifth are ignored. A null segment is skipped but keeps its index, so
    // segments [a, null, c] give links segment1 and segment3.
    for (int i = 0; i < 5 && i < segments.size(); ++i) {
        const QVariant &segment = segments.at(i);
        if (!segment.isValid() || segment.isNull())
            continue;
        TextStyle style;
        // Segment 1 without a usable style falls back to the base style, and any later segment
        // falls back to paragraph03SemiBold in neutralGrey700.
        if (i < styles.size() && styles.at(i).canConvert<TextStyle>() && styles.at(i).isValid() && !styles.at(i).isNull())
            style = styles.at(i).value<TextStyle>();
        else if (i == 0)
            style = baseStyle;
        else
            style = AppStyles::paragraph03SemiBold().copyWith(Colors::neutralGrey700);
        const QColor color = style.hasColor && style.color.isValid() ? style.color : fallbackColor;
        // The anchor gets the colour and no underline itself. The leading blank sits inside the
        // link, so it shares the segment's style.
        html += QStringLiteral("<a href=\"segment%1\" style=\"text-decoration:none; color:%2;\">").arg(i + 1).arg(color.name())
            + spanFor(QLatin1Char(' ') + segment.toString(), style, fallbackColor) + QStringLiteral("</a>");
    }
    return html + QStringLiteral("</span>");
}

QString TextHelper::richTextPlain(const QString &base, const QVariantList &segments)
{
    QString out = base;
    // The same five-segment limit and null rule as richTextHtml, so the spoken text matches the
    // drawn one.
    for (int i = 0; i < 5 && i < segments.size(); ++i) {
        if (segments.at(i).isValid() && !segments.at(i).isNull())
            out += QLatin1Char(' ') + segments.at(i).toString();
    }
    return TextCutting::withoutDirectionControls(out);
}

int TextHelper::richTextAction(const QString &link)
{
    if (link == QLatin1String("segment3"))
        return 2;
    static const QStringList first = {QStringLiteral("segment1"), QStringLiteral("segment2"),
                                      QStringLiteral("segment4"), QStringLiteral("segment5")};
    return first.contains(link) ? 1 : 0;
}

QString TextHelper::counterText(int length, int maximum)
{
    return QString::number(length) + QLatin1Char('/') + QString::number(maximum);
}

namespace {
// Lines of `text` broken anywhere at `width`, and the widest of them.
int wrappedLines(const QString &text, const QFont &font, qreal width, qreal *widestLine)
{
    // WrapAnywhere breaks inside words, as an address or id needs.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // naturalTextWidth is what the glyphs on the line take, which is at most the line width.
        widest = qMax(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    if (widestLine)
        *widestLine = widest;
    return lines;
}
} // namespace

qreal TextHelper::evenWrapWidth(const QString &text, const QFont &font, qreal widest)
{
    // An empty text or a non-positive width gives 0.
    if (text.isEmpty() || widest <= 0)
        return 0;
    qreal used = 0;
    const int lines = wrappedLines(text, font, widest, &used);
    if (lines > 1) {
        // The narrowest width that still takes no more lines.
        qreal low = widest / lines, high = widest;
        while (high - low > 0.25) {
            const qreal middle = (low + high) / 2;
            if (wrappedLines(text, font, middle, nullptr) <= lines)
                high = middle;
            else
                low = middle;
        }
        // Laid out again at high to measure its widest line.
        wrappedLines(text, font, high, &used);
    }
    // Rounded up to a whole pixel and never above widest. A text that fits on one line returns
    // that line's natural width.
    return qMin(widest, std::ceil(used));
}

void RichTextLinks::activate(const QString &link)
{
    // Result 0 emits nothing.
    switch (TextHelper::richTextAction(link)) {
    case 1: emit firstTapped(); break;
    case 2: emit secondTapped(); break;
    default: break;
    }
}
