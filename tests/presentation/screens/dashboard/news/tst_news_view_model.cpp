/*
 * Tests the news view model against the backend double through the shell's registered instance.
 * init resets client state, signs in, opens the dashboard and installs hooks that record each
 * toast and each opened address. cleanup removes those hooks before the double is destroyed. The
 * view model's clock reads the double's clock, so ages follow advanceClock. load() asks for the
 * list and waits up to five seconds for answerHandled, for answered and failed loads alike; the
 * grid tests call static functions and need no instance.
 */
#include "../../front_door_fixture.h"
#include "app_shell.h"
#include "utilities/toasts.h"

#include "presentation/screens/dashboard/news/news_view_model.h"
#include "utilities/system_actions.h"

#include <QGuiApplication>
#include <QStandardPaths>

using namespace FrontDoorTest;

// The news list against the backend double: the first load under the loading
// dialog, later loads without it, failures that keep what is shown, the ages,
// the article addresses and the grid's geometry.
class TestNewsViewModel : public QObject {
    Q_OBJECT

    NewsViewModel *viewModel()
    {
        // The clock is set on every fetch because a reset of the shell hands out a new instance,
        // as the reset test shows.
        NewsViewModel *vm = AppShell::registeredViewModel<NewsViewModel>();
        vm->setClock([this] { return m_backend->double_.now(); });
        return vm;
    }

    void load(NewsViewModel *vm)
    {
        QSignalSpy handled(vm, &NewsViewModel::answerHandled);
        vm->getNewsList();
        QVERIFY(handled.wait(5000));
    }

    static QVariant role(NewsViewModel *vm, int row, int role)
    {
        return vm->articles()->data(vm->articles()->index(row), role);
    }

private slots:
    // Test mode keeps anything the app writes to standard locations out of the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        resetClientState();
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        m_backend = std::make_unique<Backend>();
        signedInAs(m_backend->double_, kAlice, QStringLiteral("123456"));
        appRouter()->replace(AppRouter::DashboardRoute);
        m_toasts.clear();
        Toasts::setObserver([this](const QString &m, int kind) { m_toasts.append({m, kind}); });
        // Opening always reports success here, so a false from openArticle cannot come from the
        // opener.
        Utils::setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
        m_opened.clear();
    }

    void cleanup()
    {
        Utils::setUrlOpener(nullptr);
        Toasts::setObserver(nullptr);
        resetClientState();
        m_backend.reset();
    }

    void theFirstLoadWaitsUnderTheLoadingDialogLaterOnesDoNot()
    {
        NewsViewModel *vm = viewModel();
        QVERIFY(!vm->isLoaded());
        vm->getNewsList();
        // The dialog is already up right after the call, before any answer.
        QVERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QTRY_VERIFY_WITH_TIMEOUT(vm->isLoaded(), 5000);
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QCOMPARE(vm->articles()->rowCount(), 20);
        QCOMPARE(vm->newsList()->size(), 20);
        const Json body = m_backend->double_.lastRequest(QStringLiteral("news"))->json();
        QCOMPARE(QString::fromStdString(body.dump()), QStringLiteral(R"({"news":{"crypto":{},"responseFormat":"json"}})"));

        QSignalSpy handled(vm, &NewsViewModel::answerHandled);
        vm->getNewsList();
        // A loaded view model reloads with the list still in place and no dialog.
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QCOMPARE(vm->articles()->rowCount(), 20);
        vm->getNewsList();
        // Both later loads are answered before anything is counted: the second's
        // answer may come before the third request has even reached the double.
        QTRY_COMPARE_WITH_TIMEOUT(handled.count(), 2, 5000);
        // One request comes from the first load and one from each later call.
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("news")), 3);
        QVERIFY(m_toasts.isEmpty());
    }

    void agesPicturesAndAddresses()
    {
        NewsViewModel *vm = viewModel();
        load(vm);
        // The double's articles are 0, 1, 44, 99 ... minutes old, in several zones.
        QCOMPARE(role(vm, 0, NewsListModel::AgeRole).toString(), QStringLiteral("Just now"));
        QCOMPARE(role(vm, 1, NewsListModel::AgeRole).toString(), QStringLiteral("1 minute ago"));
        QCOMPARE(role(vm, 2, NewsListModel::AgeRole).toString(), QStringLiteral("44 minutes ago"));
        // Ninety-nine minutes shows as one hour, so partial hours are dropped; a single unit is
        // written in the singular.
        QCOMPARE(role(vm, 3, NewsListModel::AgeRole).toString(), QStringLiteral("1 hour ago"));
        QCOMPARE(role(vm, 15, NewsListModel::AgeRole).toString(), QStringLiteral("1 day ago"));
        // Articles 8 and 10 have a null and an empty picture.
        QCOMPARE(role(vm, 8, NewsListModel::ImageUrlRole).toString(), QString());
        QCOMPARE(role(vm, 10, NewsListModel::ImageUrlRole).toString(), QString());
        QVERIFY(role(vm, 0, NewsListModel::ImageUrlRole).toString().startsWith("http://127.0.0.1"));
        // Article 7 has a bare host.
        const QString bare = role(vm, 7, NewsListModel::NewsUrlRole).toString();
        QVERIFY(!bare.contains("://"));
        QVERIFY(vm->openArticle(7));
        QVERIFY(vm->openArticle(0));
        // Row 20 is one past the twenty rows, so it is refused and opens nothing; only rows 7 and
        // 0 reach the opener.
        QVERIFY(!vm->openArticle(20));
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened.at(0), QUrl(QStringLiteral("https://") + bare));
        QCOMPARE(m_opened.at(1), QUrl(role(vm, 0, NewsListModel::NewsUrlRole).toString()));
    }

    void otherSchemesAreNotOpened()
    {
        for (const char *address : {"javascript:alert(1)", "file:///etc/passwd", "mailto:a@b.c", "https://"}) {
            // Non-web schemes and an address with no host come back as an invalid URL, while plain
            // http is raised to https.
            QVERIFY2(!Utils::webAddress(QString::fromLatin1(address)).isValid(), address);
        }
        QCOMPARE(Utils::webAddress(QStringLiteral("http://news.example.org/a")),
                 QUrl(QStringLiteral("https://news.example.org/a")));
    }

    void aFailedLoadKeepsTheList_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<QString>("toast");
        // Only a missing answer gives the connection message; a server error and an answer missing
        // its keys share the general one.
        QTest::newRow("no answer") << BackendDouble::Fault::noAnswer << "Please check your connection and try again.";
        QTest::newRow("server error") << BackendDouble::Fault::http500 << "Something went wrong";
        QTest::newRow("unreadable") << BackendDouble::Fault::missingKeys << "Something went wrong";
    }
    void aFailedLoadKeepsTheList()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(QString, toast);
        NewsViewModel *vm = viewModel();
        load(vm);
        // Until cleared: the network stack sends a request again once when its connection closes.
        m_backend->double_.setFault(QStringLiteral("news"), fault);
        // The kept cards are told to age again, and say their age at that moment.
        m_backend->double_.advanceClock(10 * 60 * 1000);
        // The spy starts after the clock has moved and before the reload, so it sees only the
        // refresh that follows the failed load.
        QSignalSpy changed(vm->articles(), &QAbstractItemModel::dataChanged);
        load(vm);
        QCOMPARE(vm->articles()->rowCount(), 20);
        QCOMPARE(m_toasts, (QList<QPair<QString, int>>{{toast, ToastKind::error}}));
        QVERIFY(!changed.isEmpty());
        // The third dataChanged argument is the list of roles, and only the age is refreshed.
        QCOMPARE(changed.last().at(2).value<QList<int>>(), QList<int>{NewsListModel::AgeRole});
        // Rows 0 and 1 were 0 and 1 minutes old, and ten more minutes make them 10 and 11.
        QCOMPARE(role(vm, 0, NewsListModel::AgeRole).toString(), QStringLiteral("10 minutes ago"));
        QCOMPARE(role(vm, 1, NewsListModel::AgeRole).toString(), QStringLiteral("11 minutes ago"));
    }

    void aFailedFirstLoadShowsTheEmptyCard()
    {
        // The fault is in place before the first request, so the very first load fails.
        m_backend->double_.setFault(QStringLiteral("news"), BackendDouble::Fault::noAnswer);
        NewsViewModel *vm = viewModel();
        load(vm);
        // Cleared so that the next load gets its answer.
        m_backend->double_.clearFaults();
        // A failed first load still counts as loaded, with no rows and one toast, and the loading
        // dialog is gone.
        QVERIFY(vm->isLoaded());
        QCOMPARE(vm->articles()->rowCount(), 0);
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QCOMPARE(m_toasts.size(), 1);
        // The next load fills it, without the loading dialog.
        vm->getNewsList();
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QTRY_COMPARE_WITH_TIMEOUT(vm->articles()->rowCount(), 20, 5000);
    }

    void aResetMakesANewViewModelThatLoadsUnderTheDialogAgain()
    {
        load(viewModel());
        getItInstance().reset();
        // Processes pending deferred deletions so that nothing left over from the reset lingers
        // before the next fetch.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NewsViewModel *vm = viewModel();
        // The new instance starts unloaded, so its first load runs under the dialog again.
        QVERIFY(!vm->isLoaded());
        vm->getNewsList();
        QVERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QTRY_VERIFY_WITH_TIMEOUT(vm->isLoaded(), 5000);
    }

    void gridGeometry_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("aspect");
        // Widths of 2058 and up give three columns with aspect 4.2. From 1000 to 2057 there are
        // two columns and below 1000 one; both smaller counts use aspect 4.7.
        QTest::newRow("2058") << 2058.0 << 3 << 4.2;
        QTest::newRow("2057") << 2057.0 << 2 << 4.7;
        QTest::newRow("1000") << 1000.0 << 2 << 4.7;
        QTest::newRow("999") << 999.0 << 1 << 4.7;
        QTest::newRow("800") << 800.0 << 1 << 4.7;
    }
    void gridGeometry()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, aspect);
        QCOMPARE(NewsViewModel::columnsFor(width), columns);
        QCOMPARE(NewsViewModel::cellAspectFor(width), aspect);
    }

private:
    std::unique_ptr<Backend> m_backend;
    // Each toast's text and kind, in the order shown.
    QList<QPair<QString, int>> m_toasts;
    // Addresses passed to the opener, in order.
    QList<QUrl> m_opened;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestNewsViewModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_news_view_model.moc"
