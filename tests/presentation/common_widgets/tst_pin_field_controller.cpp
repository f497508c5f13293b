/*
 * Tests the PIN entry controller against a ManualUiClock, so each timed step happens only when a
 * test calls advance(). Every test gets a new controller from init() and drives it through
 * setText, shake, reset, the accepting switch, focus and the clipboard paste. It then checks the
 * emitted signals and the state it can read back. The delayed completion report is checked to the
 * millisecond, and the cell states are checked row by row from a data table.
 */
#include "presentation/common_widgets/pin_field_controller.h"
#include "utilities/ui_clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The PIN entry's logic, on a clock that only moves when the test moves it.
class TestPinFieldController : public QObject {
    Q_OBJECT
private slots:
    // The old controller is destroyed before the clock it was given is replaced on the next line.
    // Otherwise it would briefly hold a pointer to a deleted clock.
    void init()
    {
        m_pin.reset();
        m_clock = std::make_unique<ManualUiClock>();
        m_pin = std::make_unique<PinFieldController>();
        m_pin->setClock(m_clock.get());
    }

    void sixthCharacterCompletesOnce300msLater()
    {
        QSignalSpy changed(m_pin.get(), &PinFieldController::changed);
        QSignalSpy completed(m_pin.get(), &PinFieldController::completed);
        QSignalSpy released(m_pin.get(), &PinFieldController::focusReleaseRequested);
        // Five shorter texts each emit changed. Nothing completes, however long the clock runs.
        for (const QString &text : {"1", "12", "123", "1234", "12345"})
            m_pin->setText(text);
        QCOMPARE(changed.count(), 5);
        m_clock->advance(1000);
        QCOMPARE(completed.count(), 0);
        QCOMPARE(released.count(), 0);

        // The sixth character asks at once for the focus to be released. The completion itself
        // waits for the delay.
        m_pin->setText(QStringLiteral("123456"));
        QCOMPARE(changed.count(), 6);
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("123456"));
        QCOMPARE(released.count(), 1);
        // 299 ms is one short of the delay. The next millisecond reaches 300 and reports exactly
        // once, and 5000 ms more adds nothing.
        m_clock->advance(299);
        QCOMPARE(completed.count(), 0);
        m_clock->advance(1);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(0).toString(), QStringLiteral("123456"));
        m_clock->advance(5000);
        QCOMPARE(completed.count(), 1);

        // The same six again is no change and reports nothing more.
        m_pin->setText(QStringLiteral("123456"));
        m_clock->advance(300);
        QCOMPARE(completed.count(), 1);
    }

    // Dropping to five characters at 200 ms cancels the pending report. The new six set at 400 ms
    // reports at 700 ms, with the latest text.
    void aChangeBeforeTheReportDropsIt()
    {
        QSignalSpy completed(m_pin.get(), &PinFieldController::completed);
        m_pin->setText(QStringLiteral("123456"));
        m_clock->advance(200);
        m_pin->setText(QStringLiteral("12345"));
        m_clock->advance(200);
        m_pin->setText(QStringLiteral("123459"));
        m_clock->advance(299);
        QCOMPARE(completed.count(), 0);
        m_clock->advance(1);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(0).toString(), QStringLiteral("123459"));
    }

    void resetDropsTextErrorAndPendingReport()
    {
        QSignalSpy completed(m_pin.get(), &PinFieldController::completed);
        m_pin->setText(QStringLiteral("123456"));
        m_pin->shake();
        m_pin->reset();
        QCOMPARE(m_pin->text(), QString());
        QVERIFY(!m_pin->isErrorShown());
        m_clock->advance(1000);
        QCOMPARE(completed.count(), 0);
        // pendingCount() of 0 shows that reset also removed the timer from the clock, not just the
        // report it would make.
        QCOMPARE(m_clock->pendingCount(), 0);
    }

    // A confirmation that did not match: the digits stay to be corrected and the
    // field asks for the keyboard back; edited back to six, it completes again.
    void aRefusedEntryKeepsItsDigitsAndAsksForTheKeyboard()
    {
        QSignalSpy completed(m_pin.get(), &PinFieldController::completed);
        QSignalSpy released(m_pin.get(), &PinFieldController::focusReleaseRequested);
        QSignalSpy focus(m_pin.get(), &PinFieldController::focusRequested);
        m_pin->setText(QStringLiteral("246811"));
        QCOMPARE(released.count(), 1);
        m_pin->setFocused(false);
        // The delay is read from the controller's constant, so this test follows it if it changes.
        m_clock->advance(PinFieldController::completionDelayMs);
        QCOMPARE(completed.count(), 1);

        // Taking the keyboard back keeps "246811" in the field and asks for focus once.
        // setFocused(true) then stands for the view granting it.
        m_pin->takeKeyboardBack();
        QCOMPARE(m_pin->text(), QStringLiteral("246811"));
        QCOMPARE(focus.count(), 1);
        m_pin->setFocused(true);

        // Going down to five and back up to six makes a new text, so a second completion follows.
        m_pin->setText(QStringLiteral("24681"));
        m_pin->setText(QStringLiteral("246810"));
        m_clock->advance(PinFieldController::completionDelayMs);
        QCOMPARE(completed.count(), 2);
        QCOMPARE(completed.last().at(0).toString(), QStringLiteral("246810"));
    }

    // While not accepting, nothing typed is taken: the view is told to show the text
    // as it stands, and no completion comes of it. Emptying the field still works.
    void notAcceptingTakesNothing()
    {
        // Each refused setText still emits textChanged (2 for 2 calls), so the view can redraw the
        // unchanged empty text. The cells stay codeLength empty strings.
        QSignalSpy textChanged(m_pin.get(), &PinFieldController::textChanged);
        QSignalSpy completed(m_pin.get(), &PinFieldController::completed);
        m_pin->setAccepting(false);
        m_pin->setText(QStringLiteral("1"));
        m_pin->setText(QStringLiteral("123456"));
        QCOMPARE(m_pin->text(), QString());
        QCOMPARE(m_pin->cellCharacters(), QStringList(PinFieldController::codeLength, QString()));
        QCOMPARE(textChanged.count(), 2);
        m_clock->advance(PinFieldController::completionDelayMs);
        QCOMPARE(completed.count(), 0);
        m_pin->setAccepting(true);
        // A six-character text taken while accepting starts a report. reset() under
        // setAccepting(false) must still empty the field and cancel that report.
        m_pin->setText(QStringLiteral("123456"));
        m_pin->setAccepting(false);
        m_pin->reset();
        QCOMPARE(m_pin->text(), QString());
        m_clock->advance(PinFieldController::completionDelayMs);
        QCOMPARE(completed.count(), 0);
    }

    void longerTextsAreCut()
    {
        // Eight characters are cut to the first six, in both the text and the cells.
        m_pin->setText(QStringLiteral("12345678"));
        QCOMPARE(m_pin->text(), QStringLiteral("123456"));
        QCOMPARE(m_pin->cellCharacters(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    }

    void shakeShowsTheErrorUntilTheTextChangesOrAClear()
    {
        QSignalSpy shakes(m_pin.get(), &PinFieldController::shakeRequested);
        m_pin->setText(QStringLiteral("12"));
        m_pin->shake();
        QCOMPARE(shakes.count(), 1);
        QVERIFY(m_pin->isErrorShown());
        // Focus alone leaves the error shown. Only a text change or clearError() removes it, and
        // clearError() keeps the text.
        m_pin->setFocused(true);
        QVERIFY(m_pin->isErrorShown());
        m_pin->setText(QStringLiteral("123"));
        QVERIFY(!m_pin->isErrorShown());

        m_pin->shake();
        QVERIFY(m_pin->isErrorShown());
        m_pin->clearError();
        QVERIFY(!m_pin->isErrorShown());
        QCOMPARE(m_pin->text(), QStringLiteral("123"));
    }

    // E is empty, F is filled and N is the next cell to type in. N appears only with focus. With
    // all six filled the sixth cell is N, since there is no seventh cell.
    void cellStates_data()
    {
        QTest::addColumn<int>("filled");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("states");
        QTest::newRow("empty, no focus") << 0 << false << "EEEEEE";
        QTest::newRow("empty, focus") << 0 << true << "NEEEEE";
        QTest::newRow("three, focus") << 3 << true << "FFFNEE";
        QTest::newRow("three, no focus") << 3 << false << "FFFEEE";
        QTest::newRow("six, focus: the sixth is next") << 6 << true << "FFFFFN";
        QTest::newRow("six, no focus") << 6 << false << "FFFFFF";
    }
    void cellStates()
    {
        QFETCH(int, filled);
        QFETCH(bool, focused);
        QFETCH(QString, states);
        QString shown;
        // Six matches the state strings' length in the data rows.
        for (int i = 0; i < 6; ++i) {
            switch (PinFieldController::cellState(i, filled, focused)) {
            case PinFieldController::Empty: shown += 'E'; break;
            case PinFieldController::Filled: shown += 'F'; break;
            case PinFieldController::Next: shown += 'N'; break;
            }
        }
        QCOMPARE(shown, states);
    }

    // The clipboard is trimmed and then cut to six. "  987654\n" offers "987654", and an all-blank
    // clipboard offers nothing.
    void pasteOffersTheFirstSixOfTheTrimmedClipboard_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("offered");
        QTest::newRow("eight digits") << "12345678" << "123456";
        QTest::newRow("padded") << "  987654\n" << "987654";
        QTest::newRow("short") << "42" << "42";
        QTest::newRow("blank") << "   " << "";
    }
    void pasteOffersTheFirstSixOfTheTrimmedClipboard()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, offered);
        QGuiApplication::clipboard()->setText(clipboard);
        // requestPaste() returns true only when there is something to offer. pasteCode() holds the
        // offer until it is confirmed.
        QCOMPARE(m_pin->requestPaste(), !offered.isEmpty());
        QCOMPARE(m_pin->pasteCode(), offered);
        if (offered.isEmpty())
            return;
        // Confirming sets the text with one changed signal and empties the offer.
        QSignalSpy changed(m_pin.get(), &PinFieldController::changed);
        m_pin->confirmPaste();
        QCOMPARE(m_pin->text(), offered);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_pin->pasteCode(), QString());
    }

    // Cancelling drops the offer, so a later confirmPaste() finds nothing and leaves "1" in place.
    void cancelledPasteLeavesTheField()
    {
        m_pin->setText(QStringLiteral("1"));
        QGuiApplication::clipboard()->setText(QStringLiteral("555555"));
        QVERIFY(m_pin->requestPaste());
        m_pin->cancelPaste();
        QCOMPARE(m_pin->text(), QStringLiteral("1"));
        m_pin->confirmPaste();
        QCOMPARE(m_pin->text(), QStringLiteral("1"));
    }

    void emptyClipboardOffersNothing()
    {
        QGuiApplication::clipboard()->clear();
        QVERIFY(!m_pin->requestPaste());
        QCOMPARE(m_pin->pasteCode(), QString());
    }

private:
    std::unique_ptr<ManualUiClock> m_clock;
    std::unique_ptr<PinFieldController> m_pin;
};

QTEST_MAIN(TestPinFieldController)
#include "tst_pin_field_controller.moc"
