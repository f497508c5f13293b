/*
 * Computes the home page's and wallet dialogs' sizes from the window width and height held by
 * Design and from the current locale, and serves them to QML as one shared object. Each size has a
 * static *For function that takes its inputs explicitly and a property getter that feeds it the
 * current Design or Localization values. Both a Design change and a locale change re-emit changed,
 * so every property binding is re-read.
 */
#include "presentation/screens/dashboard/home/wallet_layout.h"

#include "lang/localization.h"
#include "presentation/common_widgets/control_rules.h"
#include "responsive.h"

#include <QQmlEngine>

#include <cmath>

WalletLayout::WalletLayout(QObject *parent) : QObject(parent)
{
    connect(Design::instance(), &Design::changed, this, &WalletLayout::changed);
    connect(ControlRules::instance(), &ControlRules::localeChanged, this, &WalletLayout::changed);
}

WalletLayout *WalletLayout::instance()
{
    // Built on first use with no parent and never deleted, so it lives as long as the program, and
    // create hands out this same object.
    static WalletLayout *layout = new WalletLayout(nullptr);
    return layout;
}

WalletLayout *WalletLayout::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine may take ownership of a parentless object returned from a singleton factory,
    // so CppOwnership stops it from deleting the object while instance() still returns it.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

qreal WalletLayout::homeSideMarginFor(qreal windowWidth)
{
    if (Responsive::isDesktop(windowWidth))
        return 50;
    if (Responsive::isTablet(windowWidth))
        return 30;
    // Below tablet width the margin scales with the window; at half of Design::canvasWidth it is
    // 15.
    return 30 * windowWidth / Design::canvasWidth;
}

qreal WalletLayout::assetTableHeightFor(qreal windowWidth, qreal windowHeight)
{
    // From a height of 1260 up, the desktop and smaller split no longer applies: a window 1300
    // high gets 1300 * 0.534 = 694.2.
    if (windowHeight >= 1260)
        return windowHeight * 0.534;
    // A desktop window 1000 high gets 596, and a narrower one gets 580.
    return windowHeight * (Responsive::isDesktop(windowWidth) ? 0.596 : 0.58);
}

qreal WalletLayout::currencyChoiceWidthFor(qreal windowWidth)
{
    return Responsive::isDesktop(windowWidth) ? 544 : 500;
}

qreal WalletLayout::detailsHeightFor(qreal windowWidth)
{
    return Responsive::isDesktop(windowWidth) ? 650 : 550;
}

qreal WalletLayout::receiveWidthFor(qreal windowWidth)
{
    return Responsive::isDesktop(windowWidth) ? 584 : 550;
}

qreal WalletLayout::copyButtonWidthFor(const QString &locale)
{
    return locale == QLatin1String("ru_RU") ? 120 : 100;
}

qreal WalletLayout::shareButtonWidthFor(const QString &locale)
{
    static const QStringList wide = {QStringLiteral("pt_BR"), QStringLiteral("es_AR"), QStringLiteral("ru_RU")};
    return wide.contains(locale) ? 120 : 100;
}

qreal WalletLayout::grownCellWidth(qreal base, qreal wanted, qreal gap)
{
    // Each side's gap gives up everything but kCellMargin and never a negative amount: base 80
    // with gap 20 lets the cell reach 80 + 2 * 12 = 104.
    const qreal widest = base + 2 * qMax<qreal>(0, gap - kCellMargin);
    // The wanted width is rounded up so a fractional text width is never clipped. With the bounds
    // above, wanted 90.2 gives 91, wanted 120 is held at 104 and wanted 50 stays at 80.
    return qBound(base, std::ceil(wanted), widest);
}

qreal WalletLayout::receiveCodeSide(qreal room)
{
    // Rounded down to whole pixels, then held between the smallest and the full side: room 230.7
    // gives 230 and room 150 gives 180.
    return qBound(kSmallestCodeSide, std::floor(room), kFullCodeSide);
}

// The getters read the current Design and Localization state on every call and keep no cached
// value.
qreal WalletLayout::homeSideMargin() const { return homeSideMarginFor(Design::instance()->windowWidth()); }
qreal WalletLayout::assetTableHeight() const
{
    return assetTableHeightFor(Design::instance()->windowWidth(), Design::instance()->windowHeight());
}
qreal WalletLayout::currencyChoiceWidth() const { return currencyChoiceWidthFor(Design::instance()->windowWidth()); }
qreal WalletLayout::detailsHeight() const { return detailsHeightFor(Design::instance()->windowWidth()); }
qreal WalletLayout::receiveWidth() const { return receiveWidthFor(Design::instance()->windowWidth()); }
qreal WalletLayout::copyButtonWidth() const { return copyButtonWidthFor(Localization::currentLocale()); }
qreal WalletLayout::shareButtonWidth() const { return shareButtonWidthFor(Localization::currentLocale()); }
bool WalletLayout::rightToLeft() const { return Localization::isRightToLeft(); }

qreal WalletLayout::columnX(qreal start, qreal width, qreal rowWidth, bool rightToLeft)
{
    // The mirroring is done by hand: a 100-wide column at start 20 in a 500-wide row stands at 500
    // - 20 - 100 = 380 in right-to-left.
    return rightToLeft ? rowWidth - start - width : start;
}
