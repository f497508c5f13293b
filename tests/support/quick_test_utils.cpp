#include "quick_test_utils.h"

#include "presentation/routes/app_router.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuick/private/qquickwindow_p.h>

namespace QuickTestUtils {

static bool effectivelyVisible(QQuickItem *item)
{
    return item->isVisible() && item->opacity() > 0;
}

QQuickItem *findItem(QQuickItem *root, const QString &objectName, bool visibleOnly)
{
    if (!root || (visibleOnly && !effectivelyVisible(root)))
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, objectName, visibleOnly))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const QString &objectName, bool visibleOnly)
{
    return window ? findItem(window->contentItem(), objectName, visibleOnly) : nullptr;
}

namespace {
QQuickItem *findAccessibleBelow(QQuickItem *root, const QString &name, QAccessible::Role role)
{
    if (!root || !effectivelyVisible(root))
        return nullptr;
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(root)) {
        if (iface->object() == root && iface->text(QAccessible::Name) == name
            && (role == QAccessible::NoRole || iface->role() == role))
            return root;
    }
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findAccessibleBelow(child, name, role))
            return found;
    }
    return nullptr;
}
} // namespace

QQuickItem *findAccessible(QQuickWindow *window, const QString &name, QAccessible::Role role)
{
    return window ? findAccessibleBelow(window->contentItem(), name, role) : nullptr;
}

QQuickItem *waitForAccessible(QQuickWindow *window, const QString &name, QAccessible::Role role, int timeoutMs)
{
    QQuickItem *item = nullptr;
    (void)QTest::qWaitFor([&] { return (item = findAccessible(window, name, role)) != nullptr; }, timeoutMs);
    return item;
}

QQuickItem *waitForItem(QQuickWindow *window, const QString &objectName, int timeoutMs)
{
    QQuickItem *item = nullptr;
    (void)QTest::qWaitFor([&] { return (item = findItem(window, objectName)) != nullptr; }, timeoutMs);
    return item;
}

bool dashboardOnTop(QQuickWindow *window, int timeoutMs)
{
    // What a load shows comes under the loading dialog, which goes a moment after it.
    // The page is on top again only once the dialog has faded out and the page has the
    // focus back: keys, clicks and drags sent before that are refused as beneath the
    // dialog, and the focus given back afterwards would undo where keys took it.
    return QTest::qWaitFor([] { return !appRouter()->hasDialog(QStringLiteral("LoadingDialog")); }, timeoutMs)
        && QTest::qWaitFor(
               [window] {
                   QQuickItem *page = findItem(window, QStringLiteral("page:/dashboard-route"));
                   QQuickItem *focus = window->activeFocusItem();
                   return page && focus && page->isAncestorOf(focus);
               },
               timeoutMs);
}

bool historyShown(QQuickWindow *window, int timeoutMs)
{
    return waitForItem(window, QStringLiteral("transactionRow0"), timeoutMs) && dashboardOnTop(window);
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void click(QQuickWindow *window, QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

void typeText(QQuickWindow *window, const QString &text)
{
    // Qt stamps a made-up key event with the milliseconds since start. Under X a
    // release and a press of one key with the same stamp are one held key, so the
    // same digit typed twice within a millisecond would read as a repeat: each key
    // goes at least a stamp after the one before.
    QElapsedTimer gap;
    for (const QChar c : text) {
        while (gap.isValid() && gap.elapsed() < 2)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QTest::keyClick(window, c.toLatin1());
        gap.start();
    }
}

QString outputDir()
{
    QString dir = qEnvironmentVariable("KORVALENT_TEST_OUTPUT", QDir::tempPath() + QStringLiteral("/korvalent-test-output"));
    QDir().mkpath(dir);
    return dir;
}

QString dataDir()
{
    return qEnvironmentVariable("KORVALENT_TEST_DATA", QStringLiteral(KORVALENT_TEST_DATA_DIR));
}

static bool polishPending(QQuickWindow *window)
{
    return !QQuickWindowPrivate::get(window)->itemsToPolish.isEmpty();
}

// Views make the rows beyond those they need at once (their cache buffer, the rows a
// resize or a scroll brings in) asynchronously, a slice between frames: on a loaded
// machine a list can stand with half its rows built for several frames in a row, two
// grabs alike.
static bool incubationPending(QQuickWindow *window)
{
    QQmlEngine *engine = qmlEngine(window);
    if (!engine && window->contentItem())
        engine = qmlEngine(window->contentItem());
    QQmlIncubationController *controller = engine ? engine->incubationController() : nullptr;
    return controller && controller->incubatingObjectCount() > 0;
}

bool laidOut(QQuickWindow *window)
{
    return window && !polishPending(window) && !incubationPending(window);
}

bool comesToRest(QQuickWindow *window, int withinMs, int quietMs, qint64 *took)
{
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < withinMs) {
        const qint64 start = clock.elapsed();
        if (!frames.wait(quietMs)) {
            *took = start;
            return true;
        }
    }
    *took = clock.elapsed();
    return false;
}

bool waitUntilLaidOut(QQuickWindow *window, int timeoutMs)
{
    if (!window)
        return false;
    QCoreApplication::sendPostedEvents();
    if (laidOut(window))
        return true;
    // What waits is done at the next frame: ask for one.
    window->update();
    return QTest::qWaitFor([window] { return laidOut(window); }, timeoutMs);
}

QImage settledGrab(QQuickWindow *window, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QImage last = window->grabWindow();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // A grab polishes what waits first; what that polish asked for waits again.
        QImage next = window->grabWindow();
        const bool same = next == last;
        last = std::move(next);
        if (same && laidOut(window))
            break;
    }
    return last;
}

QImage settledPicture(QQuickWindow *window, const QImage &grab)
{
    if (!window || grab.isNull())
        return grab;
    const QImage settled = settledGrab(window);
    return settled == grab ? grab : settled;
}

QString saveScreenshot(QQuickWindow *window, const QString &name)
{
    const QString path = outputDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    settledGrab(window).save(path);
    return path;
}

} // namespace QuickTestUtils
