/*
 * Checks the pure functions behind list navigation, the row a key moves to, rows in a page, the
 * row the list is entered at and the keys that open a row, and AccessibleNames::walletName, which
 * adds the network to a wallet's name.
 */
#include "presentation/common_widgets/accessible_names.h"
#include "presentation/routes/keyboard_rules.h"

#include <QTest>

// How a long list moves under the keys, and the names that tell apart what the
// screen tells apart by a picture.
class TestKeyboardRules : public QObject {
    Q_OBJECT

private slots:
    void stepIndex_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("expected");
        // Rows read key, current row, row count, page size, expected row; a step or page stays
        // within 0 and count − 1, so PageDown from 49995 stops at 49999.
        QTest::newRow("down") << int(Qt::Key_Down) << 3 << 50000 << 7 << 4;
        QTest::newRow("up at the top stays") << int(Qt::Key_Up) << 0 << 50000 << 7 << 0;
        QTest::newRow("down at the end stays") << int(Qt::Key_Down) << 49999 << 50000 << 7 << 49999;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 10 << 50000 << 7 << 17;
        QTest::newRow("page down near the end stops at the last") << int(Qt::Key_PageDown) << 49995 << 50000 << 7 << 49999;
        QTest::newRow("page up near the top stops at the first") << int(Qt::Key_PageUp) << 3 << 50000 << 7 << 0;
        QTest::newRow("home") << int(Qt::Key_Home) << 1234 << 50000 << 7 << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 0 << 50000 << 7 << 49999;
        // A page size of 0 still moves one row; a current row past a list shrunk to 10 is brought
        // to 9, so Up gives 8; a key that moves nothing or an empty list gives −1.
        QTest::newRow("a page of none moves one row") << int(Qt::Key_PageDown) << 0 << 10 << 0 << 1;
        QTest::newRow("a current row past a shrunk list") << int(Qt::Key_Up) << 80 << 10 << 7 << 8;
        QTest::newRow("another key moves nothing") << int(Qt::Key_A) << 3 << 10 << 7 << -1;
        QTest::newRow("an empty list") << int(Qt::Key_Down) << -1 << 0 << 7 << -1;
    }
    void stepIndex()
    {
        QFETCH(int, key);
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(int, page);
        QFETCH(int, expected);
        QCOMPARE(KeyboardRules::stepIndex(key, current, count, page), expected);
    }

    void pagesAndEntry()
    {
        // rowsPerPage counts whole rows, 500 / 72 giving 6, and is never below 1, even for a zero
        // height or row height.
        QCOMPARE(KeyboardRules::rowsPerPage(500, 72), 6);
        QCOMPARE(KeyboardRules::rowsPerPage(50, 72), 1);
        QCOMPARE(KeyboardRules::rowsPerPage(0, 72), 1);
        QCOMPARE(KeyboardRules::rowsPerPage(500, 0), 1);
        // The list takes the focus where the user is looking.
        QCOMPARE(KeyboardRules::entryIndex(0, 300, 306), 300);
        // Row 0 lies outside the visible rows 300 to 306, so entry is at the first visible one;
        // 303 inside them is kept, and with nothing visible (−1, −1) the current row stays.
        QCOMPARE(KeyboardRules::entryIndex(303, 300, 306), 303);
        QCOMPARE(KeyboardRules::entryIndex(4, -1, -1), 4);
        QVERIFY(KeyboardRules::opensRow(Qt::Key_Return));
        QVERIFY(KeyboardRules::opensRow(Qt::Key_Enter));
        QVERIFY(KeyboardRules::opensRow(Qt::Key_Space));
        QVERIFY(!KeyboardRules::opensRow(Qt::Key_Tab));
    }

    void walletName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("expected");
        // The network joins the name in parentheses; one that matches the name but for case, or is
        // blank, adds nothing.
        QTest::newRow("a token on one of its networks") << "Tether" << "Tron" << "Tether (Tron)";
        QTest::newRow("the same token elsewhere") << "Tether" << "Ethereum" << "Tether (Ethereum)";
        QTest::newRow("a coin on its own network") << "Bitcoin" << "bitcoin" << "Bitcoin";
        QTest::newRow("no network") << "Bitcoin" << " " << "Bitcoin";
    }
    void walletName()
    {
        QFETCH(QString, name);
        QFETCH(QString, network);
        QFETCH(QString, expected);
        QCOMPARE(AccessibleNames::walletName(name, network), expected);
    }
};

QTEST_GUILESS_MAIN(TestKeyboardRules)
#include "tst_keyboard_rules.moc"
