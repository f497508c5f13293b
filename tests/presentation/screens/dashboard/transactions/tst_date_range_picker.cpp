/*
 * Drives a DateRangePicker with no window, and each test pins today through setToday before any
 * key, tap or month arrow, so every expected date is fixed. Keys go in through handleKey, whose
 * return tells whether the picker used the key. Taps go through pick or pickDay, and month arrows
 * through previousMonth and nextMonth. Results are read back from focusedDay, month, year, start,
 * end, selectedDay and announcement, and from spies on focusedDayChanged, rangePicked,
 * monthChanged and announcementChanged. The first pick sets the start, the second the end, and
 * each pick rewrites the announcement in the current Localization locale.
 */
#include "lang/localization.h"
#include "presentation/screens/dashboard/transactions/date_range_picker.h"

#include <QSignalSpy>
#include <QtTest>

// The date dialog's month view by keys and by taps, with today pinned: which day
// holds the keyboard, where each key takes it, the month shown, the range picked
// and what a screen reader is told of it.
class TestDateRangePicker : public QObject {
    Q_OBJECT

    static QList<int> keys(std::initializer_list<int> list) { return QList<int>(list); }

private slots:
    // Set back after every test because theAnnouncementInTheLanguage leaves the locale at hi_IN,
    // and the English strings the other tests compare against would no longer match.
    void cleanup() { Localization::setCurrentLocale(QStringLiteral("en_US")); }

    void opensOnTodayWithTheKeyboardThere()
    {
        DateRangePicker picker;
        picker.setToday(QDate(2025, 3, 12));
        QCOMPARE(picker.focusedDay(), QDate(2025, 3, 12));
        QCOMPARE(picker.title(), QStringLiteral("March 2025"));
        QVERIFY(picker.isFocusedDay(2025, 3, 12));
        QVERIFY(!picker.isFocusedDay(2025, 3, 11));
        // Nothing has been picked yet, so there is nothing for a screen reader to be told.
        QVERIFY(picker.announcement().isEmpty());
        // Today's month is the latest that can be shown, so the forward arrow is off from the
        // start.
        QVERIFY(!picker.canGoForward());
    }

    void keysMoveTheFocusedDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QList<int>>("pressed");
        QTest::addColumn<QDate>("focused");

        const QDate wednesday(2025, 3, 12);
        QTest::newRow("left: the day before") << wednesday << false << keys({Qt::Key_Left}) << QDate(2025, 3, 11);
        // Today is the last day that can be focused: the key is still taken, but the day stays 12
        // March.
        QTest::newRow("right: not past today") << wednesday << false << keys({Qt::Key_Right}) << wednesday;
        QTest::newRow("left and right") << wednesday << false << keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Right})
                                        << QDate(2025, 3, 11);
        // Right to left swaps the horizontal arrows: Right, Right goes 12 to 11 to 10 March, then
        // Left goes forward again to 11.
        QTest::newRow("mirrored: left is the next day") << wednesday << true << keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
                                                        << QDate(2025, 3, 11);
        QTest::newRow("up: a week back") << wednesday << false << keys({Qt::Key_Up}) << QDate(2025, 3, 5);
        QTest::newRow("up, left, down") << wednesday << false << keys({Qt::Key_Up, Qt::Key_Left, Qt::Key_Down})
                                        << QDate(2025, 3, 11);
        QTest::newRow("down: kept at today") << wednesday << false << keys({Qt::Key_Left, Qt::Key_Down}) << wednesday;
        // Each Up is seven days back, 12 to 5 March to 26 February, and the month shown follows
        // into February.
        QTest::newRow("up into the month before") << wednesday << false << keys({Qt::Key_Up, Qt::Key_Up})
                                                  << QDate(2025, 2, 26);
        QTest::newRow("page up: a month back") << wednesday << false << keys({Qt::Key_PageUp}) << QDate(2025, 2, 12);
        QTest::newRow("page down: kept at today") << wednesday << false
                                                  << keys({Qt::Key_PageUp, Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown})
                                                  << wednesday;
        // February 2025 has 28 days, so a month back from 31 March lands on its last day rather
        // than running over into March.
        QTest::newRow("page up from the 31st: the month's last day") << QDate(2025, 3, 31) << false
                                                                      << keys({Qt::Key_PageUp}) << QDate(2025, 2, 28);
        QTest::newRow("left across a month") << QDate(2025, 3, 1) << false << keys({Qt::Key_Left}) << QDate(2025, 2, 28);
        QTest::newRow("up across a year") << QDate(2025, 1, 3) << false << keys({Qt::Key_Up}) << QDate(2024, 12, 27);
        // From 5 January 2024, Up would reach 29 December 2023; the focus is held at 1 January
        // 2024, and the Left and Page Up after it leave it there.
        QTest::newRow("not before the first day") << QDate(2024, 1, 5) << false
                                                  << keys({Qt::Key_Up, Qt::Key_Left, Qt::Key_PageUp}) << QDate(2024, 1, 1);
        // 10 February goes to 10 January, then the second Page Up would leave January and stops at
        // its 1st instead.
        QTest::newRow("page up stops at the first day") << QDate(2024, 2, 10) << false
                                                        << keys({Qt::Key_PageUp, Qt::Key_PageUp}) << QDate(2024, 1, 1);
    }

    void keysMoveTheFocusedDay()
    {
        QFETCH(QDate, today);
        QFETCH(bool, rightToLeft);
        QFETCH(QList<int>, pressed);
        QFETCH(QDate, focused);
        DateRangePicker picker;
        picker.setToday(today);
        picker.setRightToLeft(rightToLeft);
        // Every arrow and page key counts as used, even when a limit keeps the day where it was.
        for (int key : pressed)
            QVERIFY(picker.handleKey(key, Qt::NoModifier));
        QCOMPARE(picker.focusedDay(), focused);
        // The month shown follows the keyboard; a key picks nothing.
        QCOMPARE(picker.month(), focused.month());
        QCOMPARE(picker.year(), focused.year());
        QVERIFY(!picker.start().isValid());
        // Focus alone gives the day no range state.
        QCOMPARE(picker.dayState(focused), int(DateRangePicker::Normal));
    }

    void keysLeftToOthers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("used");
        QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
        QTest::newRow("shift tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        QTest::newRow("ctrl left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << false;
        QTest::newRow("alt page up") << int(Qt::Key_PageUp) << int(Qt::AltModifier) << false;
        // The keypad flag does not count as a modifier: keypad arrows and keypad Enter are used
        // like the main ones.
        QTest::newRow("keypad left") << int(Qt::Key_Left) << int(Qt::KeypadModifier) << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    }

    void keysLeftToOthers()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, used);
        DateRangePicker picker;
        picker.setToday(QDate(2025, 3, 12));
        QSignalSpy moved(&picker, &DateRangePicker::focusedDayChanged);
        QSignalSpy picked(&picker, &DateRangePicker::rangePicked);
        QCOMPARE(picker.handleKey(key, modifiers), used);
        // Keys handed back must leave the picker untouched; the rows whose key is used are checked
        // only for the return value.
        if (!used) {
            QCOMPARE(moved.count(), 0);
            QCOMPARE(picked.count(), 0);
            QCOMPARE(picker.focusedDay(), QDate(2025, 3, 12));
        }
    }

    // Return, Enter and Space pick the focused day: the start, then the end.
    void keysPickTheStartThenTheEnd_data()
    {
        QTest::addColumn<int>("pickKey");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void keysPickTheStartThenTheEnd()
    {
        QFETCH(int, pickKey);
        DateRangePicker picker;
        picker.setToday(QDate(2025, 3, 12));
        QSignalSpy picked(&picker, &DateRangePicker::rangePicked);
        QVERIFY(picker.handleKey(Qt::Key_Up, Qt::NoModifier));
        QVERIFY(picker.handleKey(pickKey, Qt::NoModifier));
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toDate(), QDate(2025, 3, 5));
        // The first pick sends the start with an invalid end, which marks the range as still open.
        QVERIFY(!picked.at(0).at(1).toDate().isValid());
        QCOMPARE(picker.announcement(), QStringLiteral("Start Date: 5 March 2025."));
        QVERIFY(picker.selectedDay(2025, 3, 5));

        QVERIFY(picker.handleKey(Qt::Key_Right, Qt::NoModifier));
        QVERIFY(picker.handleKey(Qt::Key_Right, Qt::NoModifier));
        QVERIFY(picker.handleKey(pickKey, Qt::NoModifier));
        QCOMPARE(picked.count(), 2);
        QCOMPARE(picked.at(1).at(0).toDate(), QDate(2025, 3, 5));
        QCOMPARE(picked.at(1).at(1).toDate(), QDate(2025, 3, 7));
        QCOMPARE(picker.announcement(), QStringLiteral("Start Date: 5 March 2025. End Date: 7 March 2025."));
        for (int day = 4; day <= 8; ++day)
            QCOMPARE(picker.selectedDay(2025, 3, day), day >= 5 && day <= 7);
        // The keyboard stays where it picked.
        QCOMPARE(picker.focusedDay(), QDate(2025, 3, 7));
    }

    // A range over two months: the start picked, the month left by Page Down.
    void aRangeAcrossMonthsByKeys()
    {
        DateRangePicker picker;
        picker.setToday(QDate(2025, 3, 12));
        QSignalSpy months(&picker, &DateRangePicker::monthChanged);
        // Page Up goes to 12 February (first month change), Space picks the start, Page Down
        // returns to 12 March (second change), Left to 11 March stays in March, and Return picks
        // the end.
        for (int key : {Qt::Key_PageUp, Qt::Key_Space, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Return})
            QVERIFY(picker.handleKey(key, Qt::NoModifier));
        QCOMPARE(picker.start(), QDate(2025, 2, 12));
        QCOMPARE(picker.end(), QDate(2025, 3, 11));
        QCOMPARE(months.count(), 2);
        QCOMPARE(picker.title(), QStringLiteral("March 2025"));
    }

    // Each pick is said again, even the same range picked again: the text is cleared
    // first, so that the reader's alert shows anew.
    void everyPickIsAnnounced()
    {
        DateRangePicker picker;
        picker.setToday(QDate(2025, 3, 12));
        QStringList heard;
        connect(&picker, &DateRangePicker::announcementChanged, &picker,
                [&] { heard << picker.announcement(); });
        picker.pick(QDate(2025, 3, 3));
        picker.pick(QDate(2025, 3, 4));
        // With a full range already picked, a third pick starts over, and only the start is said
        // again.
        picker.pick(QDate(2025, 3, 3));
        picker.pick(QDate(2025, 3, 4));
        // A day that cannot be picked says nothing.
        picker.pick(QDate(2025, 3, 13));
        const QString start = QStringLiteral("Start Date: 3 March 2025.");
        const QString range = QStringLiteral("Start Date: 3 March 2025. End Date: 4 March 2025.");
        // Eight emissions for four picks: each pick clears the text, then sets it.
        QCOMPARE(heard, (QStringList{QString(), start, QString(), range, QString(), start, QString(), range}));
    }

    void theAnnouncementInTheLanguage()
    {
        DateRangePicker picker;
        picker.setToday(QDate(2025, 3, 12));
        picker.pick(QDate(2025, 3, 3));
        picker.pick(QDate(2025, 3, 4));
        Localization::setCurrentLocale(QStringLiteral("ru_RU"));
        picker.pick(QDate(2025, 3, 3));
        // The label follows the locale, while the date keeps its English form.
        QCOMPARE(picker.announcement(), QStringLiteral("Дата начала: 3 March 2025."));
        Localization::setCurrentLocale(QStringLiteral("hi_IN"));
        picker.pick(QDate(2025, 3, 4));
        // Built from the same Localization pieces the picker uses, so the expected text follows
        // the translation table instead of fixing it here.
        QCOMPARE(picker.announcement(), Localization::i18n(QStringLiteral("Start Date")) + QStringLiteral(": 3 March 2025")
                                            + Localization::endedSentence(QString()) + QLatin1Char(' ')
                                            + Localization::i18n(QStringLiteral("End Date"))
                                            + QStringLiteral(": 4 March 2025") + Localization::endedSentence(QString()));
        // This locale's sentence end differs from a plain full stop; the check asks for that
        // character by its code point.
        QVERIFY(picker.announcement().contains(QChar(0x0964)));
    }

    // A tap picks the day and puts the keyboard there; the arrows go on from it.
    void aTapMovesTheKeyboardToo()
    {
        DateRangePicker picker;
        picker.setToday(QDate(2025, 3, 12));
        // pickDay takes the year, month and day of a grid cell; this tap picks 2 March as the
        // start.
        picker.pickDay(2025, 3, 2);
        QCOMPARE(picker.focusedDay(), QDate(2025, 3, 2));
        // A neighbouring month's day shown in the grid picks nothing and stays unfocused.
        picker.pickDay(2025, 2, 27);
        QCOMPARE(picker.focusedDay(), QDate(2025, 3, 2));
        // Focus goes on from the tapped day: Right moves to 3 March, and Return picks it as the
        // end.
        QVERIFY(picker.handleKey(Qt::Key_Right, Qt::NoModifier));
        QVERIFY(picker.handleKey(Qt::Key_Return, Qt::NoModifier));
        QCOMPARE(picker.start(), QDate(2025, 3, 2));
        QCOMPARE(picker.end(), QDate(2025, 3, 3));
    }

    // The month arrows take the keyboard's day along, kept among the days that can be picked.
    void monthArrowsTakeTheFocusedDayAlong()
    {
        DateRangePicker picker;
        picker.setToday(QDate(2025, 3, 31));
        picker.previousMonth();
        // 31 March has no match in February, so the day is clamped to 28.
        QCOMPARE(picker.focusedDay(), QDate(2025, 2, 28));
        QCOMPARE(picker.title(), QStringLiteral("February 2025"));
        picker.nextMonth();
        // The clamped day carries forward, so the month after gives 28 March, not the 31st it
        // started from.
        QCOMPARE(picker.focusedDay(), QDate(2025, 3, 28));
        // No month after today's.
        picker.nextMonth();
        QCOMPARE(picker.focusedDay(), QDate(2025, 3, 28));
        QCOMPARE(picker.month(), 3);

        DateRangePicker early;
        early.setToday(QDate(2024, 2, 20));
        // January 2024 is the earliest month that can be shown here, so the back arrow turns off.
        early.previousMonth();
        QCOMPARE(early.focusedDay(), QDate(2024, 1, 20));
        QVERIFY(!early.canGoBack());
        // A further previousMonth is ignored, leaving focus and month unchanged.
        early.previousMonth();
        QCOMPARE(early.focusedDay(), QDate(2024, 1, 20));
    }
};

// A core application is enough, since the picker is exercised without any window.
QTEST_GUILESS_MAIN(TestDateRangePicker)
#include "tst_date_range_picker.moc"
