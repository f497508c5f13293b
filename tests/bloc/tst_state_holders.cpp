#include "bloc/generic_bloc.h"
#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "lang/localization.h"
#include "utilities/debouncer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <optional>

class TestStateHolders : public QObject {
    Q_OBJECT
private slots:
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
        cell.onUpdateData(std::nullopt);
        QCOMPARE(cell.state().flag, true);
        cell.onUpdateData(3);
        QCOMPARE(cell.state().flag, false);
        QCOMPARE(*cell.data(), 3);
    }

    void updateStatesCompareByKindAndFlagOnly()
    {
        using S = GenericState<int>;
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
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        LangCubit cubit;
        QCOMPARE(cubit.locale(), QStringLiteral("en_US"));
        QSignalSpy state(&cubit, &LangCubit::stateChanged);
        QSignalSpy catalogue(&cubit, &LangCubit::catalogueLocaleChanged);

        cubit.onUpdateLanguage(QStringLiteral("ar_AE"));
        QCOMPARE(Localization::currentLocale(), QStringLiteral("ar_AE"));
        QVERIFY(cubit.isRightToLeft());
        cubit.onUpdateLanguage(QStringLiteral("ar_AE"));
        QCOMPARE(state.count(), 1);
        QCOMPARE(catalogue.count(), 1);

        cubit.onUpdateLanguage(QStringLiteral("ru_RU"));
        QCOMPARE(catalogue.count(), 2);
        QVERIFY(!cubit.isRightToLeft());
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    // Run at 0, 300 and 700 ms with a 500 ms delay: only the last action runs, at 1200 ms.
    // The calls are scheduled on the event loop, and the run is measured against the
    // elapsed clock, so a slow machine widens nothing but the tolerance.
    void debouncerRunsOnlyTheLastAction()
    {
        Debouncer debouncer(500);
        QElapsedTimer clock;
        QList<int> ran;
        qint64 ranAt = -1;
        qint64 lastCallAt = -1;
        auto call = [&](int id) {
            lastCallAt = clock.elapsed();
            debouncer.run([&, id] {
                ran << id;
                ranAt = clock.elapsed();
            });
        };
        clock.start();
        call(0);
        QTimer::singleShot(300, this, [&] { call(300); });
        QTimer::singleShot(700, this, [&] { call(700); });
        QTRY_VERIFY_WITH_TIMEOUT(!ran.isEmpty(), 3000);
        QTest::qWait(100);
        QCOMPARE(ran, QList<int>{700});
        QVERIFY2(ranAt - lastCallAt >= 500, qPrintable(QString::number(ranAt - lastCallAt)));
        QVERIFY(ranAt >= 1200);
        QVERIFY(!debouncer.isPending());
    }

    void debouncerCancel()
    {
        Debouncer debouncer(10);
        bool ran = false;
        debouncer.run([&] { ran = true; });
        debouncer.cancel();
        QTest::qWait(40);
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TestStateHolders)
#include "tst_state_holders.moc"
