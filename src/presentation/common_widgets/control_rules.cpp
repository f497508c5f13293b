#include "presentation/common_widgets/control_rules.h"

#include "app_shell.h"
#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "lang/localization.h"
#include "responsive.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QQmlEngine>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

ControlRules::ControlRules(QObject *parent) : QObject(parent)
{
    connect(Design::instance(), &Design::changed, this, &ControlRules::layoutChanged);
    watchLanguage();
}

ControlRules *ControlRules::instance()
{
    static ControlRules *rules = new ControlRules(nullptr);
    rules->watchLanguage();
    return rules;
}

ControlRules *ControlRules::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ControlRules::watchLanguage()
{
    ShellHolders *shell = AppShell::instance();
    if (m_watching || !shell)
        return;
    m_watching = true;
    connect(shell->langCubit(), &LangCubit::catalogueLocaleChanged, this, [this] {
        emit localeChanged();
        emit layoutChanged();
    });
    connect(shell->sessionCubit(), &SessionCubit::stateChanged, this, &ControlRules::sessionChanged);
    connect(shell, &QObject::destroyed, this, [this] { m_watching = false; });
}

void ControlRules::refreshLocale()
{
    emit localeChanged();
    emit layoutChanged();
}

QString ControlRules::eyeButtonName(bool textShown, const QString &)
{
    return textShown ? Localization::i18n(QStringLiteral("Hide password"))
                     : Localization::i18n(QStringLiteral("Show password"));
}

QString ControlRules::locale() const
{
    return Localization::currentLocale();
}

bool ControlRules::rightToLeft() const
{
    return Localization::isRightToLeft();
}

bool ControlRules::serviceCardFillsWidth() const
{
    return Localization::currentLocale() == QLatin1String("ar_AE");
}

bool ControlRules::headerShowsMenuButton() const
{
    return !Design::instance()->isDesktop();
}

qreal ControlRules::headerHorizontalPadding() const
{
    // Height units, as the header is drawn, on both sides.
    return Design::instance()->h(Design::instance()->isDesktop() ? 32 : 16);
}

qreal ControlRules::headerVerticalPadding() const
{
    return Design::instance()->h(24);
}

qreal ControlRules::avatarLeftMargin() const
{
    return !Design::instance()->isDesktop() && rightToLeft() ? 8 : 0;
}

qreal ControlRules::avatarRightMargin() const
{
    return Design::instance()->isDesktop() ? 0 : 8;
}

qreal ControlRules::searchBoxWidth() const
{
    return Design::instance()->w(626);
}

QString ControlRules::sessionUserName() const
{
    SessionCubit *cubit = AppShell::sessionCubit();
    if (!cubit)
        return {};
    return cubit->session().userName().value_or(QString());
}

qreal ControlRules::fieldHeight(const QFont &font, qreal verticalPadding)
{
    return std::ceil(QFontMetricsF(font).height()) + 2 * verticalPadding;
}

namespace {
// The room kept between a tall script's letters and a button's border, or the
// letters of the line beneath.
constexpr qreal kLabelMargin = 5;

// The letters of `text` about the baseline, where they reach past the line the
// text is laid out in, or stand in a line much taller than the font's own (a tall
// script drawn by a fallback, Nastaliq in a small style, whose letters fill its
// line); empty for other scripts (Latin, Arabic). Taken from
// the outlines of the glyphs a text item lays out (fallback fonts included):
// the font metrics' tight box of a Nastaliq line stands a pixel or two off
// what is drawn.
QRectF tallLetters(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return {};
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QRectF ink;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // Glyph 0 stands for a character with no glyph of its own (a direction
        // mark), which is laid out but not drawn.
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            if (glyphs.at(i) != 0)
                ink |= run.rawFont().pathForGlyph(glyphs.at(i)).boundingRect().translated(positions.at(i));
        }
    }
    ink.translate(0, -line.ascent());
    // Nastaliq's line is about twice Latin's; Arabic's stays under one and a half.
    constexpr qreal tallLine = 1.6;
    const bool tall = line.height() > tallLine * QFontMetricsF(font).height();
    return tall || ink.top() < -line.ascent() || ink.bottom() > line.descent() ? ink : QRectF();
}
} // namespace

namespace {
// Never below the smallest text the screens are drawn with.
constexpr qreal kSmallestLabel = 10;
} // namespace

TextStyle ControlRules::fittedLabelStyle(const TextStyle &style, const QString &text, qreal room)
{
    constexpr qreal smallest = kSmallestLabel;
    const QRectF ink = tallLetters(text, style.font);
    // The outlines' smoothed edges are drawn into the pixel past them, and the
    // centred label stands on a whole pixel: a pixel of each kept for both.
    const qreal fits = room - 2 * (kLabelMargin + 1);
    if (ink.isEmpty() || ink.height() <= fits || style.pixelSize() <= smallest)
        return style;
    TextStyle fitted = style;
    const qreal pixels = std::floor(style.pixelSize() * fits / ink.height());
    fitted.font.setPixelSize(int(std::max(smallest, pixels)));
    return fitted;
}

qreal ControlRules::labelRoom(const TextStyle &style, const QString &text, qreal least)
{
    const QRectF ink = tallLetters(text, style.font);
    const qreal margins = 2 * (kLabelMargin + 1);
    if (ink.isEmpty() || ink.height() + margins <= least)
        return least;
    QFont smallest = style.font;
    smallest.setPixelSize(int(std::min<qreal>(kSmallestLabel, style.pixelSize())));
    const QRectF smallestInk = tallLetters(text, smallest);
    return std::max(least, std::ceil(smallestInk.height()) + margins);
}

qreal ControlRules::labelTop(const QString &text, const QFont &font, qreal room, qreal lineHeight, qreal baselineOffset)
{
    // On whole pixels, as a centring anchor puts a text: its letters stay sharp.
    const QRectF ink = tallLetters(text, font);
    if (ink.isEmpty())
        return std::round((room - lineHeight) / 2);
    return std::round((room - ink.height()) / 2 - ink.top() - baselineOffset);
}

bool ControlRules::lettersPastLine(const QString &text, const QFont &font)
{
    return !tallLetters(text, font).isEmpty();
}

qreal ControlRules::lineHeightFor(const QString &text, const QFont &font)
{
    const QStringList parts = text.split(QLatin1Char('\n'));
    if (parts.size() < 2)
        return 1;
    // The lines' places as a text item lays them out: one per line of the text.
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(1e6);
    layout.endLayout();
    if (layout.lineCount() != parts.size())
        return 1;
    // Each line's letters about its baseline, from their outlines; a line of
    // blanks has none.
    const auto inkOf = [&font](const QString &part) {
        QTextLayout own(part, font);
        own.beginLayout();
        const QTextLine line = own.createLine();
        own.endLayout();
        QRectF ink;
        for (const QGlyphRun &run : own.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
                if (glyphs.at(g) != 0)
                    ink |= run.rawFont().pathForGlyph(glyphs.at(g)).boundingRect().translated(positions.at(g));
            }
        }
        return line.isValid() && !ink.isEmpty() ? ink.translated(0, -line.ascent()) : QRectF();
    };
    // Each line's height stretched by the share that keeps the letters of the
    // line above clear of the next's: the next line's top stands `factor` line
    // heights below.
    qreal factor = 1;
    QRectF above = inkOf(parts.first());
    for (int i = 0; i + 1 < layout.lineCount(); ++i) {
        const QRectF below = inkOf(parts.at(i + 1));
        const QTextLine upper = layout.lineAt(i), lower = layout.lineAt(i + 1);
        if (!above.isEmpty() && !below.isEmpty() && upper.height() > 0) {
            const qreal needed = upper.ascent() + above.bottom() + kLabelMargin - lower.ascent() - below.top();
            factor = std::max(factor, needed / upper.height());
        }
        above = below;
    }
    return factor;
}

qreal ControlRules::formGap(qreal natural, qreal room, qreal fixedHeight, int gaps, qreal least)
{
    if (gaps <= 0)
        return natural;
    const qreal shared = (room - fixedHeight) / gaps;
    return std::max(std::min(least, natural), std::min(natural, shared));
}
