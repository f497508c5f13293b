#include "../presentation/screens/dashboard/dashboard_fixture.h"

#include "presentation/screens/dashboard/transactions/transaction_view_model.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickStyle>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;
using namespace FrontDoorTest;

namespace {
// Set in the process this test starts for the software renderer: where it puts its pictures.
const char kShootInto[] = "KORVALENT_SHOOT_INTO";

bool softwareProcess()
{
    return !qEnvironmentVariableIsEmpty(kShootInto);
}

// The pages are compared in blocks of kBlock x kBlock pixels, each block's mean
// colour: the two renderers rasterise text and curves' edges differently (glyph
// atlases against the painter's own glyphs), which moves single pixels but not a
// block's mean. A block differs where a channel of its mean is more than
// kBlockTolerance apart; a page matches while at most kPageTolerance of its blocks
// differ and none by more than kWorstTolerance (text's edges come to 31 at most).
// A shadow, a mask, a gradient or a chart drawn by one renderer and not the other
// moves whole rows of blocks past the first, a missing icon its blocks past the second.
constexpr int kBlock = 8;
constexpr int kBlockTolerance = 12;
constexpr double kPageTolerance = 0.01;
constexpr int kWorstTolerance = 48;

struct Comparison {
    int blocks = 0;
    int differing = 0;
    int worst = 0; // the largest channel difference of a block's mean
    QRect where;   // around the blocks that differ
};

Comparison compare(const QImage &a, const QImage &b)
{
    Comparison c;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int by = 0; by + kBlock <= x.height(); by += kBlock) {
        for (int bx = 0; bx + kBlock <= x.width(); bx += kBlock) {
            int sum[2][3] = {};
            for (int py = by; py < by + kBlock; ++py) {
                const auto *lx = reinterpret_cast<const QRgb *>(x.constScanLine(py));
                const auto *ly = reinterpret_cast<const QRgb *>(y.constScanLine(py));
                for (int px = bx; px < bx + kBlock; ++px) {
                    sum[0][0] += qRed(lx[px]), sum[0][1] += qGreen(lx[px]), sum[0][2] += qBlue(lx[px]);
                    sum[1][0] += qRed(ly[px]), sum[1][1] += qGreen(ly[px]), sum[1][2] += qBlue(ly[px]);
                }
            }
            int diff = 0;
            for (int ch = 0; ch < 3; ++ch)
                diff = std::max(diff, std::abs(sum[0][ch] - sum[1][ch]) / (kBlock * kBlock));
            ++c.blocks;
            c.worst = std::max(c.worst, diff);
            if (diff > kBlockTolerance) {
                ++c.differing;
                c.where |= QRect(bx, by, kBlock, kBlock);
            }
        }
    }
    return c;
}
} // namespace

// Every page drawn by Qt Quick's OpenGL path (here Mesa's rasteriser, on an X server
// of the test's own) and by its software renderer, in a process of its own started
// from here, compared block by block; and, under the software renderer, the history
// after a fast drag of its scroll bar's thumb, as the X server shows it, against the
// same scene drawn whole. A page that differs leaves both pictures in the test
// output (renderers_*.png); KORVALENT_KEEP_RENDERER_SHOTS=1 leaves every pair.
class TestRendererScreenshots : public QObject {
    Q_OBJECT

    // Whether what is shown stands still: every route and dialog faded in, every
    // network picture arrived (or given up), every chart's line moved into place. The
    // renderers draw frames at their own pace, and a page caught mid-way under one of
    // them would differ for that alone.
    static bool settled(QQuickItem *item)
    {
        // A picture that takes no room until it has come (the news') is not shown yet.
        const QVariant shown = item->property("shown");
        if (shown.isValid() && item->property("failed").isValid() && !shown.toBool()
            && !item->property("failed").toBool())
            return false;
        if (!item->isVisible())
            return true;
        if (item->objectName() == QLatin1String("routeLoader") && !qFuzzyCompare(item->opacity(), 1.0))
            return false;
        const QVariant ready = item->property("ready");
        const QVariant failed = item->property("failed");
        if (ready.isValid() && failed.isValid() && !ready.toBool() && !failed.toBool())
            return false;
        if (item->property("animating").toBool())
            return false;
        const QList<QQuickItem *> children = item->childItems();
        return std::all_of(children.begin(), children.end(), settled);
    }

    static void save(Harness &h, const QString &dir, const QString &name)
    {
        QTRY_VERIFY_WITH_TIMEOUT(settled(h.window()->contentItem()), 10000);
        QVERIFY(QuickTestUtils::waitUntilLaidOut(h.window()));
        // Two grabs in a row can match while an animation (a switch's knob) waits for
        // its next tick, which the software renderer's quick grabs come before: the
        // picture is taken once it stays the same over a few such ticks.
        QImage grab = QuickTestUtils::settledGrab(h.window());
        for (int round = 0; round < 30; ++round) {
            QTest::qWait(150);
            QImage again = QuickTestUtils::settledGrab(h.window());
            const bool same = again == grab;
            grab = std::move(again);
            if (same)
                break;
        }
        QVERIFY(grab.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    static bool openHistory(Harness &h)
    {
        const auto vm = [] { return AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none); };
        return h.choosePage(QStringLiteral("Transactions")) && h.waitFor(QStringLiteral("transactionsPage"))
            && QTest::qWaitFor([&] { return vm() && vm()->arrived() && !vm()->loading(); }, 30000)
            && QTest::qWaitFor([] { return !appRouter()->hasDialog(QStringLiteral("LoadingDialog")); }, 5000);
    }

    // The pages as a user first sees them (1280 x 720), under this process's renderer.
    static void shootPages(const QString &dir, QSGRendererInterface::GraphicsApi renderer)
    {
        {
            Harness h;
            Utils::setCredentials(Utils::CredentialsRecord::encode(QStringLiteral("0"), QStringLiteral("Centralized")));
            waitForStore();
            QVERIFY(h.startShell(1280, 720));
            QCOMPARE(h.window()->rendererInterface()->graphicsApi(), renderer);
            QVERIFY(h.waitFor(QStringLiteral("loginPage")));
            save(h, dir, QStringLiteral("sign_in"));
            QVERIFY2(h.qmlClean(), h.qmlReport().constData());
        }
        Harness h;
        signedInAs(h.backend(), kAlice, QStringLiteral("123456"));
        QVERIFY(h.startShell(1280, 720));
        QVERIFY(h.waitFor(QStringLiteral("lockPasscodeField"), 10000));
        save(h, dir, QStringLiteral("lock_screen"));
        QuickTestUtils::typeText(h.window(), QStringLiteral("123456"));
        QVERIFY(h.waitFor(QStringLiteral("dashboardPage"), 10000));
        QVERIFY(h.waitUntilFadedIn());
        QVERIFY(h.waitFor(QStringLiteral("assetRow:5")));
        save(h, dir, QStringLiteral("home"));
        QVERIFY(openHistory(h));
        save(h, dir, QStringLiteral("history"));
        QVERIFY(h.choosePage(QStringLiteral("Market")));
        QVERIFY(h.waitFor(QStringLiteral("marketRow_bitcoin")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        save(h, dir, QStringLiteral("market"));
        QVERIFY(h.click(QStringLiteral("marketRow_bitcoin")));
        QVERIFY(h.waitFor(QStringLiteral("graphShape")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        save(h, dir, QStringLiteral("market_chart"));
        QVERIFY(h.choosePage(QStringLiteral("News")));
        QVERIFY(h.waitFor(QStringLiteral("newsPage")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        save(h, dir, QStringLiteral("news"));
        QVERIFY(h.choosePage(QStringLiteral("Settings")));
        QVERIFY(h.waitFor(QStringLiteral("settingsPage")));
        save(h, dir, QStringLiteral("settings"));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

private slots:
    void everyPageMatchesUnderBothRenderers()
    {
        if (softwareProcess())
            QSKIP("runs in the OpenGL process, which starts this one");
        QTemporaryDir opengl;
        QTemporaryDir software;
        shootPages(opengl.path(), QSGRendererInterface::OpenGL);
        if (QTest::currentTestFailed())
            return;

        QProcess other;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QSG_RHI_BACKEND"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        environment.insert(QString::fromLatin1(kShootInto), software.path());
        other.setProcessEnvironment(environment);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("shootUnderSoftware"), QStringLiteral("aThumbDragLeavesNothingBehind")});
        QVERIFY(other.waitForFinished(20 * 60 * 1000));
        const QByteArray output = other.readAll();
        QVERIFY2(other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0, output.constData());

        const QStringList pages = QDir(opengl.path()).entryList({QStringLiteral("*.png")});
        QCOMPARE(pages.size(), 8);
        QStringList faults;
        for (const QString &page : pages) {
            const QImage a(opengl.filePath(page));
            const QImage b(software.filePath(page));
            QVERIFY2(!b.isNull(), qPrintable(page));
            QCOMPARE(b.size(), a.size());
            const Comparison c = compare(a, b);
            const QString line = QStringLiteral("%1: %2 of %3 blocks differ (%4 %), worst %5, within %6,%7 %8x%9")
                                     .arg(page).arg(c.differing).arg(c.blocks)
                                     .arg(100.0 * c.differing / c.blocks, 0, 'f', 2).arg(c.worst)
                                     .arg(c.where.x()).arg(c.where.y()).arg(c.where.width()).arg(c.where.height());
            qInfo().noquote() << line;
            const bool fault = c.differing > kPageTolerance * c.blocks || c.worst > kWorstTolerance;
            if (fault)
                faults << line;
            if (fault || qEnvironmentVariableIsSet("KORVALENT_KEEP_RENDERER_SHOTS")) {
                const QString out = QuickTestUtils::outputDir() + QStringLiteral("/renderers_");
                a.save(out + QStringLiteral("opengl_") + page);
                b.save(out + QStringLiteral("software_") + page);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void shootUnderSoftware()
    {
        if (!softwareProcess())
            QSKIP("runs in the software renderer's process, started by everyPageMatchesUnderBothRenderers");
        shootPages(qEnvironmentVariable(kShootInto), QSGRendererInterface::Software);
    }

    void aThumbDragLeavesNothingBehind()
    {
        if (!softwareProcess())
            QSKIP("runs in the software renderer's process, started by everyPageMatchesUnderBothRenderers");
        Harness h;
        QVERIFY(h.signInToDashboard(QStringLiteral("busy@example.com"), QStringLiteral("222222"), 1920, 1080));
        QCOMPARE(h.window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        QVERIFY(openHistory(h));
        QQuickWindow *window = h.window();
        // The window as the client prepares it for a user: its colour transparent among the rest.
        MyApp::prepareWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *bar = h.waitFor(QStringLiteral("transactionScrollBar"));
        QVERIFY(bar);
        auto *handle = bar->property("contentItem").value<QQuickItem *>();
        QVERIFY(handle);
        QVERIFY(QuickTestUtils::waitUntilLaidOut(window));
        // The X server's own pointer, as a hand drags: down the track and back up in
        // quick steps, 10 ms apart, the rows jumping by many screens at a time, each
        // step drawn or passed over as the machine keeps up.
        const QPoint start = window->mapToGlobal(
            handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint());
        const int track = int(bar->height() - handle->height());
        const QString x = QString::number(start.x());
        QStringList drag{QStringLiteral("mousemove"), x, QString::number(start.y()), QStringLiteral("mousedown"),
                         QStringLiteral("1")};
        for (int step = 1; step <= 60; ++step) {
            const int down = step <= 30 ? step : 60 - step;
            drag << QStringLiteral("sleep") << QStringLiteral("0.004") << QStringLiteral("mousemove") << x
                 << QString::number(start.y() + track * down * 9 / 300 + step % 3);
        }
        drag << QStringLiteral("mouseup") << QStringLiteral("1");
        QQuickItem *list = h.waitFor(QStringLiteral("transactionList"));
        QVERIFY(list);
        qreal furthest = 0;
        // The furthest row the frames showed.
        const auto tracking = connect(window, &QQuickWindow::frameSwapped, this, [&] {
            furthest = std::max(furthest, list->property("contentY").toReal());
        });
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), drag);
        QVERIFY2(xdotool.waitForStarted(), "xdotool");
        QTRY_VERIFY_WITH_TIMEOUT(xdotool.state() == QProcess::NotRunning, 30000);
        QCOMPARE(xdotool.exitCode(), 0);
        QTRY_VERIFY(!bar->property("pressed").toBool());
        disconnect(tracking);
        // Tens of thousands of rows passed under the window.
        QVERIFY2(furthest > 72 * 20000, qPrintable(QString::number(furthest)));
        QVERIFY(QuickTestUtils::waitUntilLaidOut(window));
        // What the scene draws whole, and what the X server shows once the window has
        // drawn its frames: the same, but for what the renderers blend alike.
        const QImage whole = QuickTestUtils::settledGrab(window).convertToFormat(QImage::Format_RGB32);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
                const QImage shown = window->screen()
                                         ->grabWindow(0, topLeft.x(), topLeft.y(), window->width(), window->height())
                                         .toImage()
                                         .convertToFormat(QImage::Format_RGB32);
                if (shown.size() != whole.size())
                    return false;
                int differing = 0;
                for (int y = 0; y < shown.height(); ++y) {
                    const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
                    const auto *b = reinterpret_cast<const QRgb *>(whole.constScanLine(y));
                    for (int x = 0; x < shown.width(); ++x) {
                        if (qAbs(qRed(a[x]) - qRed(b[x])) > 8 || qAbs(qGreen(a[x]) - qGreen(b[x])) > 8
                            || qAbs(qBlue(a[x]) - qBlue(b[x])) > 8)
                            ++differing;
                    }
                }
                if (differing)
                    shown.save(QuickTestUtils::outputDir() + QStringLiteral("/renderers_history_after_drag.png"));
                return differing == 0;
            }(),
            3000);
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (!softwareProcess())
        qputenv("QSG_RHI_BACKEND", "opengl");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestRendererScreenshots test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_renderer_screenshots.moc"
