#pragma once

// What the signed-in screens' end-to-end tests share: the backend double, the
// real shell and its QML, a way in to the dashboard as a returning user would
// come (lock screen, passcode), and small drivers for clicks and keys. Every QML
// warning on the way is recorded; tests end with QVERIFY2(h.qmlClean(), ...).

#include "../front_door_fixture.h"

#include "baseline_check.h"

#include "bloc/lang_cubit.h"
#include "fake_connectivity.h"
#include "layout_check.h"
#include "presentation/screens/general/onboard_view_model.h"
#include "presentation/screens/general/splash_view_model.h"
#include "qml_warning_guard.h"
#include "quick_test_utils.h"
#include "utilities/toasts.h"
#include "walk_check.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>

namespace DashboardTest {

using namespace FrontDoorTest;

class Harness {
public:
    Harness()
    {
        // The way in starts on the splash, whose animation these screens' tests do not
        // look at (the start-up's own tests play it): the decision is asked as soon as
        // the animation has loaded. Played, even sped up, the animation's end comes
        // only by the splash's watchdog, a second and more after each start.
        SplashState::setAnimationSpeed(std::numeric_limits<qreal>::infinity());
        OnboardViewModel::setPlaybackRate(4);
        resetClientState();
        m_backend = std::make_unique<BackendDouble>();
        m_backend->listen(0);
        m_connectivity = std::make_unique<FakeConnectivity>();
        Toasts::setObserver([this](const QString &m, int kind) {
            toasts << m;
            toastKinds << kind;
        });
    }

    ~Harness()
    {
        Toasts::setObserver(nullptr);
        m_engine.reset();
        m_app.reset();
        m_window = nullptr;
        resetClientState();
        m_connectivity.reset();
        m_backend.reset();
    }

    BackendDouble &backend() { return *m_backend; }
    QQuickWindow *window() const { return m_window; }

    // The nearest name around the keyboard focus, for comparisons and messages.
    QString focusName() const
    {
        for (QQuickItem *p = m_window->activeFocusItem(); p; p = p->parentItem()) {
            if (!p->objectName().isEmpty())
                return p->objectName();
        }
        return QStringLiteral("<none>");
    }

    // Whether the keyboard focus is on the named item or inside it.
    bool focusWithin(const QString &name) const
    {
        QQuickItem *item = find(name);
        QQuickItem *focus = m_window->activeFocusItem();
        return item && focus && (item == focus || item->isAncestorOf(focus));
    }
    MyApp *app() const { return m_app.get(); }
    // Clicks the named field, as drawn, until the keyboard is in it: on a loaded
    // machine a click can come while the dialog around it still lays out after a
    // change of tab, and the keys meant for the field would go to the one before.
    bool clickIntoField(const QString &name)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!clickDrawn(name))
                return false;
            if (QTest::qWaitFor([&] { return focusWithin(name); }, 2000))
                return true;
        }
        qWarning().noquote() << "the keyboard did not go into" << name << "; it is in" << focusName();
        return false;
    }

    // Starts the shell with nothing more than what is stored (a test may store first).
    bool startShell(int width = 1920, int height = 1080)
    {
        MyApp::Options options;
        options.api = ApiConfig{m_backend->url(), m_backend->tokenWord().toUtf8()};
        if (adjustApi)
            adjustApi(options.api);
        options.connectivity = m_connectivity.get();
        options.prepareWindow = false;
        m_app = std::make_unique<MyApp>(options);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = m_app->start(*m_engine);
        if (!m_window)
            return false;
        m_window->resize(width, height);
        return QTest::qWaitForWindowExposed(m_window);
    }

    // Quits the shell as closing the window would and starts it again on what is
    // stored (the secret store is kept).
    bool restartShell(int width = 1920, int height = 1080)
    {
        m_engine.reset();
        m_app.reset();
        m_window = nullptr;
        getItInstance().reset();
        FrontDoor::dropWaitingMove();
        appRouter()->resetToInitial();
        SessionStatus::set(QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return startShell(width, height);
    }

    // A returning user with a live session: the lock screen, the passcode, the dashboard.
    bool signInToDashboard(const QString &email = kAlice, const QString &passcode = QStringLiteral("123456"),
                           int width = 1920, int height = 1080)
    {
        signedInAs(*m_backend, email, passcode);
        if (!startShell(width, height))
            return false;
        if (!waitFor(QStringLiteral("lockPasscodeField"), 10000))
            return false;
        QuickTestUtils::typeText(m_window, passcode);
        if (!waitFor(QStringLiteral("dashboardPage"), 10000))
            return false;
        if (!waitUntilFadedIn())
            return false;
        toasts.clear();
        toastKinds.clear();
        return true;
    }

    // Routes fade in when they open; screenshots and pixel checks wait for the end.
    bool waitUntilFadedIn(int timeoutMs = 5000) const
    {
        return QTest::qWaitFor(
            [this] {
                QQuickItem *page = QuickTestUtils::findItem(m_window, QStringLiteral("page:/dashboard-route"));
                QQuickItem *loader = page ? QuickTestUtils::findItem(page, QStringLiteral("routeLoader")) : nullptr;
                return loader && qFuzzyCompare(loader->opacity(), 1.0);
            },
            timeoutMs);
    }

    QQuickItem *find(const QString &objectName, bool visibleOnly = true) const
    {
        return QuickTestUtils::findItem(m_window, objectName, visibleOnly);
    }

    QQuickItem *waitFor(const QString &objectName, int timeoutMs = 8000) const
    {
        QQuickItem *item = QuickTestUtils::waitForItem(m_window, objectName, timeoutMs);
        if (!item)
            qWarning().noquote() << "not shown:" << objectName << "routes:" << appRouter()->paths();
        return item;
    }

    // Items of that name in the window, shown or not: a page kept beneath another
    // counts as much as the one on top.
    int countItems(const QString &objectName) const { return countUnder(m_window->contentItem(), objectName); }

    // A click where the item is drawn: a page or dialog just shown is laid out at
    // its first frame, so one frame is let through first.
    bool clickDrawn(const QString &objectName)
    {
        QQuickItem *item = waitFor(objectName);
        if (!item)
            return false;
        QSignalSpy frame(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        frame.wait(1000);
        return click(objectName);
    }

    // A click at the item's place once the window is laid out, as a user clicks what
    // is drawn. A list that has just become visible, or rows just made, can stand at
    // the size they had before (a table without its width, a row of width 0) until
    // the next frame: on a loaded machine the click would come first and miss.
    bool click(const QString &objectName)
    {
        QQuickItem *item = waitFor(objectName);
        if (!item)
            return false;
        if (!QuickTestUtils::laidOut(m_window)) {
            QPointer<QQuickItem> watched(item);
            // A scene that keeps polishing (an animated layout) is clicked as it stands.
            if (!QuickTestUtils::waitUntilLaidOut(m_window, 3000))
                qWarning().noquote() << "clicked before the window was laid out:" << objectName;
            // The layout may have let go of it (a row made anew, a page replaced).
            item = watched && QuickTestUtils::findItem(m_window, objectName) == watched ? watched.data()
                                                                                       : waitFor(objectName);
            if (!item)
                return false;
        }
        QuickTestUtils::click(m_window, item);
        return true;
    }

    // A mouse drag down from near the item's top by `distance` pixels, in steps, held
    // there: what a list shows while it is pulled. letGo() ends the pull.
    void pullDown(QQuickItem *over, int distance, qreal fromTop = 30)
    {
        const QPoint start = over->mapToScene(QPointF(over->width() / 2, fromTop)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, start);
        for (int y = 10; y <= distance; y += 10)
            QTest::mouseMove(m_window, start + QPoint(0, y), 16);
        m_pulledTo = start + QPoint(0, distance);
    }

    void letGo() { QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, m_pulledTo, 16); }

    // The named pull indicator shows in full inside its list's top, its animation playing.
    bool pullIndicatorShown(const QString &objectName) const
    {
        QQuickItem *indicator = find(objectName);
        QQuickItem *box = indicator ? QuickTestUtils::findItem(indicator, QStringLiteral("pullIndicatorBox")) : nullptr;
        QQuickItem *animation = box ? QuickTestUtils::findItem(box, QStringLiteral("pullIndicatorAnimation")) : nullptr;
        return animation && indicator->clip() && box->y() >= 0 && box->y() + box->height() <= indicator->height()
            && box->opacity() > 0.99;
    }

    // Scrolls every Flickable around the item until the item lies inside it, as a
    // user would before clicking something below the fold. False when the item is
    // not shown.
    bool ensureVisible(const QString &objectName)
    {
        QQuickItem *item = waitFor(objectName);
        if (!item)
            return false;
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable"))
                continue;
            auto *content = p->property("contentItem").value<QQuickItem *>();
            if (!content)
                continue;
            const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
            const qreal contentY = p->property("contentY").toReal();
            const qreal originY = p->property("originY").toReal();
            const qreal view = p->height();
            if (top >= contentY && top + item->height() <= contentY + view)
                continue;
            const qreal highest = originY + qMax<qreal>(0, p->property("contentHeight").toReal() - view);
            // The item's top at the view's top, or as far as the content goes.
            p->setProperty("contentY", qBound(originY, top, highest));
        }
        QCoreApplication::processEvents();
        return true;
    }

    bool typeInto(const QString &objectName, const QString &text)
    {
        if (!click(objectName))
            return false;
        QuickTestUtils::typeText(m_window, text);
        return true;
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window, Qt::Key(key), modifiers);
    }

    // The side menu's choice, as a click on its entry would make it. A dialog over the
    // shell (a page's loading dialog above all) takes every click outside it, the menu's
    // and its button's too: a user chooses once it has gone, and so does this.
    bool choosePage(const QString &title)
    {
        if (!QTest::qWaitFor([] { return appRouter()->dialogCount() == 0; }, 15000))
            qWarning().noquote() << "a dialog stays over the menu:" << appRouter()->paths();
        const QString name = QStringLiteral("sideMenuEntry:") + title;
        if (!find(name)) {
            // Below the desktop size the menu lives in the drawer.
            if (!click(QStringLiteral("headerMenuButton")))
                return false;
        }
        return click(name);
    }

    void resize(int width, int height)
    {
        m_window->resize(width, height);
        QCoreApplication::processEvents();
    }

    void setLocale(const QString &locale) { m_app->langCubit()->onUpdateLanguage(locale); }

    // Leaves the window's picture in the test output and checks the top dialog (or
    // page) on it: content past its frame, controls over one another, unreadable
    // text. Faults are kept for layoutClean().
    QString screenshot(const QString &name) const
    {
        const QImage grab = QuickTestUtils::settledGrab(m_window);
        const QString path = QuickTestUtils::outputDir() + QLatin1Char('/') + name + QStringLiteral(".png");
        grab.save(path);
        for (const QString &fault : LayoutCheck::faults(m_window, grab) + BaselineCheck::faults(m_window, grab)
                                     + WalkCheck::faults(m_window, grab))
            m_layoutFaults << name + QStringLiteral(": ") + fault;
        return path;
    }

    // The sizes the screenshot runs show: a desktop's, the window's opening size
    // (what a user sees first) and its minimum.
    static QList<QSize> screenshotSizes() { return {{1920, 1080}, {1280, 720}, {800, 700}}; }

    // The rows of a screenshot run: English, Russian and Arabic, in a "locale" column.
    static void addScreenshotLocales()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }

    // One screenshot (and check) at every size of screenshotSizes(), resizing the
    // open window between them as a user would, then back to the size it had.
    // Named <name>_<locale>_<width>x<height>.
    void screenshotAtEverySize(const QString &name)
    {
        const QSize before = m_window->size();
        const QString locale = m_app->langCubit()->locale();
        for (const QSize &size : screenshotSizes()) {
            resize(size.width(), size.height());
            if (!QTest::qWaitFor([this, size] { return m_window->size() == size; }, 2000))
                m_layoutFaults << name + QStringLiteral(": the window did not take the size %1x%2")
                                             .arg(size.width()).arg(size.height());
            screenshot(QStringLiteral("%1_%2_%3x%4").arg(name, locale).arg(size.width()).arg(size.height()));
        }
        resize(before.width(), before.height());
        if (!QTest::qWaitFor([this, before] { return m_window->size() == before; }, 2000))
            m_layoutFaults << name + QStringLiteral(": the window did not take back its size");
        QTest::qWait(60);
    }

    bool layoutClean() const { return m_layoutFaults.isEmpty(); }
    QByteArray layoutReport() const { return m_layoutFaults.join(QLatin1Char('\n')).toUtf8(); }

    bool qmlClean() const { return m_guard.clean(); }
    QByteArray qmlReport() const { return m_guard.report(); }

    QStringList toasts;
    QList<int> toastKinds;
    // Applied to the client's backend settings before the shell starts (request bounds, say).
    std::function<void(ApiConfig &)> adjustApi;

private:
    static int countUnder(QQuickItem *item, const QString &objectName)
    {
        int n = item->objectName() == objectName ? 1 : 0;
        for (QQuickItem *child : item->childItems())
            n += countUnder(child, objectName);
        return n;
    }

    QmlWarningGuard m_guard;
    mutable QStringList m_layoutFaults;
    QPoint m_pulledTo;
    std::unique_ptr<BackendDouble> m_backend;
    std::unique_ptr<FakeConnectivity> m_connectivity;
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

// The control's own focus ring: a control may hold others with rings of their own
// (a chip's cancel icon), which a plain search by name would find first.
inline QQuickItem *focusRingOf(QQuickItem *control)
{
    if (!control)
        return nullptr;
    const auto rings = control->findChildren<QQuickItem *>(QStringLiteral("focusRing"));
    for (QQuickItem *ring : rings) {
        if (ring->property("control").value<QQuickItem *>() == control)
            return ring;
    }
    return nullptr;
}

} // namespace DashboardTest
