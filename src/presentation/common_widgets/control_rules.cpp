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
// The room kept between a tall script's letters and a button's border.
constexpr qreal kLabelMargin = 5;

// The letters of `text` about the baseline, where they reach past the line the
// text is laid out in; empty where they keep within it (Latin, Arabic). Taken from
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
    return ink.top() < -line.ascent() || ink.bottom() > line.descent() ? ink : QRectF();
}
} // namespace

TextStyle ControlRules::fittedLabelStyle(const TextStyle &style, const QString &text, qreal room)
{
    // Never below the smallest text the screens are drawn with.
    constexpr qreal smallest = 10;
    const QRectF ink = tallLetters(text, style.font);
    if (ink.isEmpty() || ink.height() <= room - 2 * kLabelMargin || style.pixelSize() <= smallest)
        return style;
    TextStyle fitted = style;
    const qreal pixels = std::floor(style.pixelSize() * (room - 2 * kLabelMargin) / ink.height());
    fitted.font.setPixelSize(int(std::max(smallest, pixels)));
    return fitted;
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

qreal ControlRules::formGap(qreal natural, qreal room, qreal fixedHeight, int gaps, qreal least)
{
    if (gaps <= 0)
        return natural;
    const qreal shared = (room - fixedHeight) / gaps;
    return std::max(std::min(least, natural), std::min(natural, shared));
}
