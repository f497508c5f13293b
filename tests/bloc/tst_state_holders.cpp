/*
 * Qt Test cases for the bloc state holders and the debouncer. GenericBloc and SessionCubit are
 * checked for when they notify, and LangCubit for how it switches the process-wide Localization
 * locale. The Debouncer is driven first by a ManualUiClock, where advance() moves time by hand,
 * and then by the default clock on the event loop. The language test sets the global locale to
 * en_US at its start and its end, so tests run after it see en_US.
 */
#include "bloc/generic_bloc.h"
#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "lang/localization.h"
#include "utilities/debouncer.h"
#include "utilities/ui_clock.h"

#include <QSignalSpy>
#include <QTest>
#include <optional>

class TestStateHolders : public QObject {
    Q_OBJECT
private slots:
    // The flag toggles on each update, false to true to false, so two updates with equal data
    // still give unequal states. The listener is called only for updates, never for the initial
    // state, so it records exactly {true, false}.
    void cellNotifiesOnEveryUpdateEvenWhenEqual()
    {
        int notified = 0;
        std::vector<bool> flags;
        GenericBloc<QString> cell(QStringLiteral("a"), [&] { ++notified; });
        cell.listen([&](const auto &state) { flags.push_back(state.flag); });
        QVERIFY(cell.state().isInitial());
        QCOMPARE(cell.state().flag, false);

        cell.onUpdateData(QStringLiteral("b"));
        cell.onUpdateData(QStringLiteral("b"));
        QCOMPARE(notified, 2);
        QCOMPARE(flags, (std::vector<bool>{true, false}));
        QCOMPARE(cell.data(), QStringLiteral("b"));
        QVERIFY(!cell.state().isInitial());
    }

    void cellWithAbsentValue()
    {
        GenericBloc<std::optional<int>> cell(std::nullopt);
        QVERIFY(!cell.data().has_value());
        QCOMPARE(cell.state().flag, false);
        // An absent value counts as an update too and flips the flag, just as a present one does.
        cell.onUpdateData(std::nullopt);
        QCOMPARE(cell.state().flag, true);
        cell.onUpdateData(3);
        QCOMPARE(cell.state().flag, false);
        QCOMPARE(*cell.data(), 3);
    }

    void updateStatesCompareByKindAndFlagOnly()
    {
        using S = GenericState<int>;
        // Equality ignores the data (1 vs 2 are equal), so the toggled flag is what tells
        // consecutive states apart.
        QVERIFY((S{S::Kind::Update, 1, true} == S{S::Kind::Update, 2, true}));
        QVERIFY(!(S{S::Kind::Update, 1, true} == S{S::Kind::Update, 1, false}));
        QVERIFY(!(S{S::Kind::Initial, 1, false} == S{S::Kind::Update, 1, false}));
    }

    void sessionCubitStartsEmptyAndNotifiesEveryFreshRecord()
    {
        SessionCubit cubit;
        QVERIFY(!cubit.isUpdated());
        QCOMPARE(cubit.session().accountValueInDollar.toDouble(), 0.0);
        QVERIFY(!cubit.session().accountStatus.has_value());

        QSignalSpy spy(&cubit, &SessionCubit::stateChanged);
        Session s;
        // Passing the same Session value twice gives two signals, one per call.
        cubit.onUpdateSession(s);
        cubit.onUpdateSession(s);
        QCOMPARE(spy.count(), 2);

        // The same record instance again is an equal state: nothing to tell.
        auto same = cubit.sessionPtr();
        cubit.onUpdateSession(same);
        QCOMPARE(spy.count(), 2);
        QVERIFY(cubit.isUpdated());
    }

    void langCubitSwitchesTheCatalogueOnce()
    {
        // The locale is global, so it is set before the cubit is built, which reads it at
        // construction.
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        LangCubit cubit;
        QCOMPARE(cubit.locale(), QStringLiteral("en_US"));
        QSignalSpy state(&cubit, &LangCubit::stateChanged);
        QSignalSpy catalogue(&cubit, &LangCubit::catalogueLocaleChanged);

        cubit.onUpdateLanguage(QStringLiteral("ar_AE"));
        QCOMPARE(Localization::currentLocale(), QStringLiteral("ar_AE"));
        QVERIFY(cubit.isRightToLeft());
        // Repeating the current locale emits neither signal.
        cubit.onUpdateLanguage(QStringLiteral("ar_AE"));
        QCOMPARE(state.count(), 1);
        QCOMPARE(catalogue.count(), 1);

        cubit.onUpdateLanguage(QStringLiteral("ru_RU"));
        QCOMPARE(catalogue.count(), 2);
        QVERIFY(!cubit.isRightToLeft());
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    // Run at 0, 300 and 700 ms with a 500 ms delay: only the last action runs, at 1200 ms.
    void debouncerRunsOnlyTheLastAction()
    {
        ManualUiClock clock;
        // With setClock, the delay is timed only by clock.advance() and not by real time.
        Debouncer debouncer(500);
        debouncer.setClock(&clock);
        QList<int> ran;
        qint64 ranAt = -1;
        auto call = [&](int id) {
            debouncer.run([&, id] {
                ran << id;
                ranAt = clock.now();
            });
        };
        // Each run replaces the pending action and restarts the 500 ms delay from that call: 700 +
        // 500 = 1200.
        call(0);
        clock.advance(300);
        call(300);
        clock.advance(400);
        call(700);
        // At 1199 ms the action has not run yet.
        clock.advance(499);
        QVERIFY(ran.isEmpty());
        QVERIFY(debouncer.isPending());
        clock.advance(1);
        QCOMPARE(ran, QList<int>{700});
        QCOMPARE(ranAt, 1200);
        QVERIFY(!debouncer.isPending());
        // Once run, the action does not fire again.
        clock.advance(10000);
        QCOMPARE(ran, QList<int>{700});
    }

    // Called off, or gone with its owner, the action never runs.
    void debouncerCancel()
    {
        ManualUiClock clock;
        bool ran = false;
        Debouncer debouncer(10);
        debouncer.setClock(&clock);
        debouncer.run([&] { ran = true; });
        debouncer.cancel();
        QVERIFY(!debouncer.isPending());
        {
            // Destroying the debouncer removes its entry from the clock, so pendingCount drops
            // from 1 to 0.
            Debouncer gone(10);
            gone.setClock(&clock);
            gone.run([&] { ran = true; });
            QCOMPARE(clock.pendingCount(), 1);
        }
        QCOMPARE(clock.pendingCount(), 0);
        // Advancing well past both 10 ms delays confirms neither action ran.
        clock.advance(100);
        QVERIFY(!ran);
    }

    // On the system's clock the delay runs on the event loop.
    void debouncerRunsOnTheEventLoop()
    {
        // With no setClock, the delay needs a running event loop, which QTRY_VERIFY_WITH_TIMEOUT
        // spins for up to 5000 ms.
        Debouncer debouncer(10);
        bool ran = false;
        debouncer.run([&] { ran = true; });
        QVERIFY(debouncer.isPending());
        QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
        QVERIFY(!debouncer.isPending());
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestStateHolders)
#include "tst_state_holders.moc"
