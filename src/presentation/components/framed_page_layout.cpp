/*
 * Computes the framed page's measures from the Design singleton's window size and the current
 * locale, and hands them to QML as one process-wide singleton. Measures are recomputed on every
 * read and nothing is cached. layoutChanged is re-emitted whenever Design changes or the language
 * rules report a new locale, so QML bindings re-read the measures.
 */
#include "presentation/components/framed_page_layout.h"

#include "core/build_config.h"
#include "lang/localization.h"
#include "presentation/common_widgets/control_rules.h"
#include "responsive.h"
#include "utilities/system_actions.h"

#include <QQmlEngine>

#include <cmath>

FramedPageLayout::FramedPageLayout(QObject *parent) : QObject(parent)
{
    connect(Design::instance(), &Design::changed, this, &FramedPageLayout::layoutChanged);
    connect(ControlRules::instance(), &ControlRules::localeChanged, this, &FramedPageLayout::layoutChanged);
}

FramedPageLayout *FramedPageLayout::instance()
{
    // Created on first use with no parent and not deleted in this code, so create can hand the
    // same object to each QML engine.
    static FramedPageLayout *layout = new FramedPageLayout(nullptr);
    // The language rules start following the shell once there is one.
    ControlRules::instance();
    return layout;
}

FramedPageLayout *FramedPageLayout::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

qreal FramedPageLayout::edgeGapFor(qreal windowWidth, qreal windowHeight)
{
    // A base gap of 50 on a desktop-sized window, or 30 otherwise, is scaled by the window height
    // over the design canvas height. A window exactly as tall as the canvas gets 50 or 30.
    return (Responsive::isDesktop(windowWidth) ? 50 : 30) * windowHeight / Design::canvasHeight;
}

qreal FramedPageLayout::cardHeightFor(qreal windowWidth, qreal windowHeight, qreal otherwise)
{
    return Responsive::isDesktop(windowWidth) ? 0.54 * windowHeight : otherwise;
}

qreal FramedPageLayout::backButtonWidthFor(const QString &locale)
{
    // ru_RU gets 380; every other locale gets 270.
    return locale == QLatin1String("ru_RU") ? 380 : 270;
}

qreal FramedPageLayout::backButtonWidthFitting(qreal localeWidth, qreal labelWidth, qreal windowWidth)
{
    // Example: locale width 270, label 300.2, window 1000. wanted = max(270, 301 + 48) = 349, the
    // cap is 1000 - 32 = 968, so the result is 349. The outer max keeps the locale width even when
    // the window is too narrow for it.
    const qreal wanted = qMax(localeWidth, std::ceil(labelWidth) + 2 * kBackLabelPadding);
    return qMax(localeWidth, qMin(wanted, windowWidth - 2 * 16));
}

QUrl FramedPageLayout::homePage()
{
    return QUrl(QString::fromUtf8(BuildConfig::webUrl));
}

qreal FramedPageLayout::edgeGap() const
{
    const Design *d = Design::instance();
    return edgeGapFor(d->windowWidth(), d->windowHeight());
}

qreal FramedPageLayout::cardHeight() const
{
    const Design *d = Design::instance();
    return cardHeightFor(d->windowWidth(), d->windowHeight(), 400);
}

qreal FramedPageLayout::offlineCardHeight() const
{
    const Design *d = Design::instance();
    return cardHeightFor(d->windowWidth(), d->windowHeight(), 450);
}

qreal FramedPageLayout::backButtonWidth() const
{
    return backButtonWidthFor(Localization::currentLocale());
}

qreal FramedPageLayout::backButtonWidthFor(qreal labelWidth) const
{
    return backButtonWidthFitting(backButtonWidth(), labelWidth, Design::instance()->windowWidth());
}

bool FramedPageLayout::openOfficialWebsite()
{
    return Utils::launchURL(homePage().toString());
}
