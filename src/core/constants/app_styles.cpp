/*
 * Builds the named text styles from a weight, a pixel size and an optional colour, and exposes
 * them to QML through one AppStyles object that the engine does not own. Most styles are rebuilt
 * on each call. The largest heading and the page padding are computed once from Design on first
 * use and then stay fixed.
 */
#include "core/constants/app_styles.h"

#include "core/constants/my_colors.h"
#include "responsive.h"

#include <QQmlEngine>

TextStyle makeTextStyle(int weight, qreal pixels, const QColor &color)
{
    TextStyle s;
    s.font.setFamily(QString::fromLatin1(FontFamily::inter));
    s.font.setWeight(QFont::Weight(weight));
    // Keeps the size at 1 or more: a size of 0.4 rounds to 0 and is lifted to 1.
    s.font.setPixelSize(std::max(1, qRound(pixels)));
    s.color = color;
    // The default argument is an invalid QColor, so hasColor is false unless a colour is passed.
    s.hasColor = color.isValid();
    return s;
}

AppStyles::AppStyles(QObject *parent) : QObject(parent) {}

AppStyles *AppStyles::instance()
{
    // Made once and never deleted, so the pointer stays valid for the whole run.
    static AppStyles *styles = new AppStyles;
    return styles;
}

AppStyles *AppStyles::create(QQmlEngine *, QJSEngine *)
{
    // CppOwnership keeps the QML engine from deleting the shared instance when the engine goes
    // away.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

// The one style in font units (48 of them), computed once: the largest heading
// keeps the size of its first use, whatever the window does later.
TextStyle AppStyles::heading01SemiBold()
{
    static const TextStyle style = makeTextStyle(600, Design::instance()->f(48));
    return style;
}

TextStyle AppStyles::heading03Bold() { return makeTextStyle(700, 33); }
TextStyle AppStyles::heading04Bold() { return makeTextStyle(700, 30); }
TextStyle AppStyles::heading05Bold() { return makeTextStyle(700, 25); }
TextStyle AppStyles::heading05SemiBold() { return makeTextStyle(600, 25); }
TextStyle AppStyles::heading06Bold() { return makeTextStyle(600, 21); }
TextStyle AppStyles::heading06SemiBold() { return makeTextStyle(600, 21); }
TextStyle AppStyles::subheadingSemiBold() { return makeTextStyle(600, 22); }
TextStyle AppStyles::paragraph01() { return makeTextStyle(400, 20, Colors::neutralGrey600); }
TextStyle AppStyles::paragraph01SemiBold() { return makeTextStyle(600, 20, Colors::neutralGrey50); }
TextStyle AppStyles::paragraph02() { return makeTextStyle(400, 18); }
TextStyle AppStyles::paragraph02SemiBold() { return makeTextStyle(600, 18); }
TextStyle AppStyles::paragraph03() { return makeTextStyle(400, 16); }
TextStyle AppStyles::paragraph03SemiBold() { return makeTextStyle(600, 16); }
TextStyle AppStyles::paragraph04() { return makeTextStyle(400, 14); }
TextStyle AppStyles::paragraph04SemiBold() { return makeTextStyle(600, 14); }
TextStyle AppStyles::footer() { return makeTextStyle(400, 10); }

qreal PaddingConstants::pageHorizonalPadding()
{
    static const qreal padding = Design::instance()->w(16);
    return padding;
}
