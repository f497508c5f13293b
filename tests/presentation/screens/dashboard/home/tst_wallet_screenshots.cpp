/*
 * Signs into the dashboard through the shared harness, switches the locale and resizes the window,
 * then saves pictures of the home page, the drawer, currency details, the currency choice and the
 * receive dialog. At each size the home layout is checked against the reading direction that
 * Localization reports. Three free helpers compare the scene rectangles of named items.
 * shootDetailsAndChoice opens each dialog and waits for it to vanish before the next, so each
 * screenshot starts from the bare home page. Each run ends by asserting that the harness recorded
 * no QML or layout problems.
 */
#include "../dashboard_fixture.h"

#include <cmath>

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/currency_details/currency_details_view_model.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/dashboard/home/home_view_model.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

// Links the statically built QML plugin so its module can be imported without searching for a
// plugin at run time.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;
using FrontDoorTest::kAlice;

namespace {

// The first row's icon, price, balance and share stand apart, in the reading
// direction of the language: from the left in English, from the right in Arabic.
bool columnsInReadingOrder(const Harness &h)
{
    // Only the first row is checked; a missing row or item fails the check.
    QQuickItem *row = h.find(QStringLiteral("assetRow:0"));
    if (!row)
        return false;
    QList<QRectF> boxes;
    for (const char *name : {"assetIcon", "assetPrice", "assetBalance", "assetShare"}) {
        QQuickItem *item = row->findChild<QQuickItem *>(QString::fromLatin1(name));
        if (!item)
            return false;
        boxes << item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    const bool rightToLeft = Localization::isRightToLeft();
    // Each box must lie wholly past the one before it in reading order: its left at or after the
    // previous right in English, its right at or before the previous left in Arabic. Touching
    // edges pass.
    for (int i = 1; i < boxes.size(); ++i) {
        const QRectF &before = boxes.at(i - 1), &after = boxes.at(i);
        if (rightToLeft ? after.right() > before.left() : after.left() < before.right())
            return false;
    }
    return true;
}

// Every row's name and coin code stand beside its icon, on the icon's reading
// side (its right in English, its left in Arabic), not across the column from it.
QString namesAwayFromTheirIcons(const Harness &h)
{
    const bool rightToLeft = Localization::isRightToLeft();
    QStringList away;
    // Walks assetRow:0, assetRow:1 and so on until the first missing index, so rows after a gap in
    // the numbering are not checked.
    for (int i = 0;; ++i) {
        QQuickItem *row = h.find(QStringLiteral("assetRow:%1").arg(i));
        if (!row)
            break;
        auto *icon = row->findChild<QQuickItem *>(QStringLiteral("assetIcon"));
        // A missing icon ends the walk with that message at once. Missing texts are collected and
        // the walk goes on.
        if (!icon)
            return QStringLiteral("row %1 has no icon").arg(i);
        const QRectF iconBox = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height()));
        for (const char *name : {"assetName", "assetCode"}) {
            auto *text = row->findChild<QQuickItem *>(QString::fromLatin1(name));
            if (!text) {
                away << QStringLiteral("row %1 shows no %2").arg(i).arg(QLatin1String(name));
                continue;
            }
            const QRectF box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
            // The gap runs from the icon's reading-side edge to the text's near edge and must be
            // 0–16 px. For example, an icon ending at 40 and a name starting at 48 pass with a gap
            // of 8, while an overlap gives a negative gap and fails.
            const qreal gap = rightToLeft ? iconBox.left() - box.right() : box.left() - iconBox.right();
            if (gap < 0 || gap > 16)
                away << QStringLiteral("row %1 %2 %3 px from its icon").arg(i).arg(QLatin1String(name)).arg(gap);
        }
    }
    // An empty string means that every row passed.
    return away.join(QLatin1String("; "));
}

// The overview's total and its buttons start at the reading side of their card:
// the left in English, the right in Arabic.
bool overviewAtReadingSide(const Harness &h)
{
    QQuickItem *total = h.find(QStringLiteral("homeTotal"));
    QQuickItem *send = h.find(QStringLiteral("homeSendButton"));
    if (!total || !send)
        return false;
    QQuickItem *card = total->parentItem();
    const QRectF box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    const QRectF button = send->mapRectToScene(QRectF(0, 0, send->width(), send->height()));
    // contentWidth is the width of the drawn text, which can be narrower than the item. The check
    // therefore tests where the text itself ends, with 1 px of slack around the card's centre.
    const qreal textWidth = total->property("contentWidth").toReal();
    const QRectF number = total->mapRectToScene(QRectF(0, 0, total->width(), total->height()));
    const bool rightToLeft = Localization::isRightToLeft();
    if (rightToLeft)
        return button.right() > box.center().x() && number.right() - textWidth > box.center().x() - 1;
    return button.left() < box.center().x() && number.left() + textWidth < box.center().x() + 1;
}

} // namespace

// The wallet screens left as pictures in the build folder, in three languages and two sizes.
class TestWalletScreenshots : public QObject {
    Q_OBJECT

    // A currency's details, then the Send button's currency choice, each closed again.
    static void shootDetailsAndChoice(Harness &h, const QString &suffix)
    {
        // Opens the second row's details through the registered home view model.
        AppShell::registeredViewModel<HomeViewModel>(AppShell::IfNone::none)->openRow(1);
        QVERIFY(h.waitFor(QStringLiteral("currencyDetailsDialog")));
        // Waits for the history to load and the loading dialog to close, so the picture shows no
        // spinner.
        QTRY_COMPARE(AppShell::registeredViewModel<CurrencyDetailsViewModel>(AppShell::IfNone::none)->historyState(),
                     int(CurrencyDetailsViewModel::Loaded));
        QTRY_VERIFY(!h.find(QStringLiteral("loadingDialog")));
        h.screenshot(QStringLiteral("wallet_details") + suffix);
        QVERIFY(h.click(QStringLiteral("currencyDetailsClose")));
        QTRY_VERIFY(!h.find(QStringLiteral("currencyDetailsDialog")));

        QVERIFY(h.click(QStringLiteral("homeSendButton")));
        // The USDT-on-Tron row appearing shows that the choice list has filled.
        QVERIFY(h.waitFor(QStringLiteral("currencyChoiceRow:USDT:Tron")));
        h.screenshot(QStringLiteral("wallet_currency_choice") + suffix);
        QVERIFY(h.click(QStringLiteral("currencyChoiceCancel")));
        QTRY_VERIFY(!h.find(QStringLiteral("currencyChoiceDialog")));
    }

private slots:
    void screens_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "ar_AE", "ru_RU"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }

    void screens()
    {
        QFETCH(QString, locale);
        Harness h;
        QVERIFY(h.signInToDashboard());
        h.setLocale(locale);
        // Waits until assetRow:5 exists, so at least six rows are on screen before any picture or
        // check.
        QVERIFY(h.waitFor(QStringLiteral("assetRow:5")));
        for (const QSize size : Harness::screenshotSizes()) {
            const QString suffix = QStringLiteral("_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height());
            h.resize(size.width(), size.height());
            QTRY_VERIFY(h.find(QStringLiteral("homePage")));
            // Waits until the window has actually taken the new width before measuring.
            QTRY_COMPARE(h.window()->width(), size.width());
            QVERIFY(!h.screenshot(QStringLiteral("wallet_home") + suffix).isEmpty());
            QVERIFY2(columnsInReadingOrder(h), qPrintable(suffix));
            QVERIFY2(overviewAtReadingSide(h), qPrintable(suffix));
            const QString away = namesAwayFromTheirIcons(h);
            QVERIFY2(away.isEmpty(), qPrintable(suffix + QLatin1Char(' ') + away));

            // Below 1366 wide the side menu sits in a drawer opened from the header. Picking the
            // Dashboard entry closes it again.
            if (size.width() < 1366) {
                QVERIFY(h.click(QStringLiteral("headerMenuButton")));
                QVERIFY(h.waitFor(QStringLiteral("sideMenuInDrawer")));
                QTest::qWait(400); // the drawer's slide
                h.screenshot(QStringLiteral("wallet_drawer") + suffix);
                QVERIFY(h.click(QStringLiteral("sideMenuEntry:Dashboard")));
                QTRY_VERIFY(!h.find(QStringLiteral("sideMenuInDrawer")));
            }

            shootDetailsAndChoice(h, suffix);
            // A failing QVERIFY inside the helper returns only from the helper, so the failure is
            // checked here to stop the slot.
            if (QTest::currentTestFailed())
                return;

            // Receive is opened for the session's currency at index 2, passing its code, type and
            // network as the dialog's arguments.
            const CurrencyModel usdt = AppShell::sessionCubit()->session().currencyList.at(2);
            const int handle = DashboardDialogs::openDialog(
                DashboardDialogs::Receive, {{QStringLiteral("coin"), usdt.coin},
                                            {QStringLiteral("type"), usdt.type},
                                            {QStringLiteral("network"), usdt.network}});
            QVERIFY(h.waitFor(QStringLiteral("receiveQrCode")));
            QTest::qWait(100); // the icons from the double
            h.screenshot(QStringLiteral("wallet_receive_external") + suffix);
            QVERIFY(h.click(QStringLiteral("receiveTabInternal")));
            QVERIFY(h.waitFor(QStringLiteral("receiveUsername")));
            QQuickItem *pages = h.find(QStringLiteral("receivePages"));
            // The pages' content item is a strip whose contentX tells which page is in view. A
            // shift of one page width means the internal tab is showing.
            auto *strip = pages->property("contentItem").value<QQuickItem *>();
            // Mirrored in Arabic, where the strip scrolls the other way.
            QTRY_COMPARE(std::abs(strip->property("contentX").toReal()), pages->width());
            h.screenshot(QStringLiteral("wallet_receive_internal") + suffix);
            QVERIFY(DashboardDialogs::closeDialog(handle));
            QTRY_VERIFY(!h.find(QStringLiteral("receiveDialog")));
        }
        // QML and layout problems are checked once, after every size has been shot, and the
        // harness's report is printed on failure.
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
        QVERIFY2(h.layoutClean(), h.layoutReport().constData());
    }

    // A 4K screen: the pages and dialogs keep their sizes, centred, and nothing of them
    // runs apart or over itself (one language of each direction).
    void atFourK_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << QStringLiteral("en_US");
        QTest::newRow("ar_AE") << QStringLiteral("ar_AE");
    }
    void atFourK()
    {
        QFETCH(QString, locale);
        Harness h;
        // Signs in straight at 3840×2160, with no resize step. Only the home page, details and
        // choice are shot at this size.
        QVERIFY(h.signInToDashboard(DashboardTest::kAlice, QStringLiteral("123456"), 3840, 2160));
        h.setLocale(locale);
        QVERIFY(h.waitFor(QStringLiteral("assetRow:5")));
        const QString suffix = QStringLiteral("_%1_3840x2160").arg(locale);
        h.screenshot(QStringLiteral("wallet_home") + suffix);
        QVERIFY2(columnsInReadingOrder(h), qPrintable(suffix));
        QVERIFY2(overviewAtReadingSide(h), qPrintable(suffix));
        shootDetailsAndChoice(h, suffix);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
        QVERIFY2(h.layoutClean(), h.layoutReport().constData());
    }
};

// Uses a custom main so that a QGuiApplication exists and the Basic style is set before any QML
// loads, giving pictures that don't depend on the platform's style. Test mode sends standard paths
// to test locations, so the user's own data is not touched.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestWalletScreenshots test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_wallet_screenshots.moc"
