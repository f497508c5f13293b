/*
 * Drives the dashboard's send, receive, contacts, settings, history and screen-reader flows by key
 * presses alone, each test on a new Harness made in init. Every Tab press in tabTo and tabRound
 * asks focusOnTop whether the focused item lies inside the top entry, the visible item named
 * "dialog:" or "page:" with the highest z. Stops that fall outside are collected in m_stray rather
 * than failing on the spot. cleanup runs after each test and fails it when any stray stop was
 * recorded or the QML report is not clean, so a flow can fail even after its own checks passed.
 * escapeKeepsTheDialog follows most dialog openings to pin both the dialog count and the focus.
 */
#include "dashboard_fixture.h"

#include "app_shell.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/routes/keyboard_rules.h"
#include "presentation/routes/modal_focus.h"
#include "presentation/screens/dashboard/passcode/passcode_dialog_state.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "utilities/system_actions.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

// Brings the statically linked QML plugin's types into this test binary so the real screens can be
// built.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {
// The account the send test signs in with; the passcode it signs in with is the one typed again in
// the send's passcode dialog.
const QString kBob = QStringLiteral("bob@example.com");
} // namespace

// The send, receive, contacts and settings flows with the keyboard alone, on
// the real screens against the backend double: every dialog opens from a key,
// takes the focus, is used and closed from the keyboard, and at every Tab the
// focus stays inside the dialog on top. Escape closes nothing.
class TestKeyboardFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;
    // Focus names that landed outside the top entry during tabTo or tabRound. Cleared in init and
    // checked in cleanup, so a stray stop fails the test that made it even though tabTo itself
    // goes on and may still return true.
    QStringList m_stray;

    QQuickWindow *window() const { return m_h->window(); }
    // Null when nothing in the window has active focus; focusOnTop counts that as off top.
    QQuickItem *focused() const { return window()->activeFocusItem(); }

    QString focusName() const { return m_h->focusName(); }

    bool focusWithin(const QString &name) const { return m_h->focusWithin(name); }

    // The route entry drawn on top: the one the keyboard belongs to.
    QQuickItem *topEntry() const
    {
        QQuickItem *top = nullptr;
        QList<QQuickItem *> todo{window()->contentItem()};
        // Breadth-first walk from the window's content item, so shallower items are met before
        // deeper ones.
        while (!todo.isEmpty()) {
            QQuickItem *item = todo.takeFirst();
            const QString name = item->objectName();
            if (item->isVisible() && (name.startsWith(QLatin1String("dialog:")) || name.startsWith(QLatin1String("page:")))) {
                // Among candidates the higher z wins and on equal z the first one met stays: a
                // page at z 0 and a dialog at z 2 give the dialog.
                if (!top || item->z() > top->z())
                    top = item;
                // The children of a named entry are not searched, so only the outermost named item
                // on each branch is ever a candidate.
                continue;
            }
            todo << item->childItems();
        }
        // Null when no visible entry exists; focusOnTop then reports false.
        return top;
    }

    bool focusOnTop() const
    {
        QQuickItem *top = topEntry();
        QQuickItem *focus = focused();
        // No entry or no focus is off top, so a focus that vanishes during a Tab is recorded as a
        // stray stop.
        if (!top || !focus)
            return false;
        if (top == focus || top->isAncestorOf(focus))
            return true;
        // A popup over every entry (the menu drawer) holds the keyboard while it is open.
        for (QQuickItem *p = focus; p; p = p->parentItem()) {
            // Focus inside any entry other than the top one is off top.
            if (p->objectName().startsWith(QLatin1String("dialog:")) || p->objectName().startsWith(QLatin1String("page:")))
                return false;
        }
        // Reached only when no ancestor of the focus is named as an entry.
        return true;
    }

    // Tab (or Shift+Tab) until the focus is in the named control; every stop on
    // the way must lie in the top entry. False when it is not reached.
    bool tabTo(const QString &name, bool back = false, int most = 80)
    {
        // The key is pressed before the first check, so when the named control already holds the
        // focus this ends only after Tab has gone all the way round and come back to it; with most
        // at 80, at most 80 presses are made.
        for (int i = 0; i < most; ++i) {
            // Backward steps send Key_Backtab with Shift held, the pair Qt produces for Shift+Tab.
            if (back)
                m_h->key(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                m_h->key(Qt::Key_Tab);
            // A stray stop is recorded but does not end the walk; cleanup reports it.
            if (!focusOnTop())
                m_stray << focusName();
            if (focusWithin(name))
                return true;
        }
        // The last stop is logged so a failing QVERIFY in the caller shows where the focus ended
        // instead.
        qWarning().noquote() << "Tab did not reach" << name << "; last stop" << focusName();
        return false;
    }

    // A whole round of Tab in the top entry, back to its first stop; every stop
    // must lie in the top entry. Gives the stops.
    QStringList tabRound()
    {
        // The first name collected is the stop after the current focus, not the current focus
        // itself.
        QStringList stops;
        for (int i = 0; i < 80; ++i) {
            m_h->key(Qt::Key_Tab);
            if (!focusOnTop())
                m_stray << focusName();
            stops << focusName();
            // The round ends at the first repeat of the first stop, so that name appears twice:
            // three stops A, B, C give A, B, C, A. Without a repeat the 80 names collected are
            // returned.
            if (stops.size() > 1 && stops.last() == stops.first())
                break;
        }
        return stops;
    }

    void press(int key) { m_h->key(key); }

    void type(const QString &text) { QuickTestUtils::typeText(window(), text); }

    // Escape is no way out of a dialog.
    void escapeKeepsTheDialog()
    {
        // Counted before and after one Escape: with two dialogs stacked, closing the top one would
        // drop the count from 2 to 1 and fail the compare.
        const int open = appRouter()->dialogCount();
        press(Qt::Key_Escape);
        QCOMPARE(appRouter()->dialogCount(), open);
        QVERIFY2(focusOnTop(), qPrintable(focusName()));
    }

    bool openPage(const QString &title)
    {
        const QString entry = QStringLiteral("sideMenuEntry:") + title;
        // When the entry is not found in the window, the header's menu button is reached and
        // pressed with Enter first, so the entry exists to Tab to.
        if (!m_h->find(entry)) {
            if (!tabTo(QStringLiteral("headerMenuButton")))
                return false;
            press(Qt::Key_Return);
        }
        if (!tabTo(entry))
            return false;
        press(Qt::Key_Return);
        return true;
    }

private slots:
    void init()
    {
        // A new Harness per test, and the stray list emptied so one test's stops cannot fail the
        // next.
        m_h = std::make_unique<Harness>();
        m_stray.clear();
    }

    void cleanup()
    {
        // Read before reset, because m_h is null afterwards; the checks come after reset, so a
        // failing check, which returns from cleanup, still leaves the Harness destroyed.
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(m_stray.isEmpty(), qPrintable("Tab left the top entry for: " + m_stray.join(", ")));
        QVERIFY2(clean, report.constData());
    }

    void sendWithTheTwoStepPasscode()
    {
        QVERIFY(m_h->signInToDashboard(kBob, QStringLiteral("654321"), 1280, 720));
        QVERIFY(tabTo(QStringLiteral("homeSendButton")));
        press(Qt::Key_Return);
        // The currency choice appears first; its ETH row is awaited before the focus is checked.
        QVERIFY(m_h->waitFor(QStringLiteral("currencyChoiceRow:ETH:Ethereum")));
        // The dialog must have taken the focus before Escape is tried on it.
        QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        escapeKeepsTheDialog();
        QVERIFY(tabTo(QStringLiteral("currencyChoiceRow:ETH:Ethereum")));
        press(Qt::Key_Return);

        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        escapeKeepsTheDialog();
        // Space toggles the internal tab, then the user name and the amount go into their fields.
        QVERIFY(tabTo(QStringLiteral("internalTab")));
        press(Qt::Key_Space);
        QVERIFY(tabTo(QStringLiteral("sendUsernameField")));
        type(QStringLiteral("alice"));
        QVERIFY(tabTo(QStringLiteral("sendAmountField")));
        type(QStringLiteral("0.1"));
        // The view model registered with the shell is read directly, to wait for its quote.
        SendViewModel *vm = AppShell::registeredViewModel<SendViewModel>();
        QVERIFY(vm);
        // Continue is pressed only once quoteStatus has reached 1, within five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(vm->quoteStatus(), 1, 5000);
        QVERIFY(tabTo(QStringLiteral("sendContinueButton")));
        press(Qt::Key_Return);

        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        escapeKeepsTheDialog();
        // "Confirm" is reachable once the summary has been on screen for its presentation delay.
        QTRY_VERIFY_WITH_TIMEOUT(vm->confirmReady(), 3000);
        QVERIFY(tabTo(QStringLiteral("summaryConfirmButton")));
        press(Qt::Key_Return);

        // The passcode dialog: Tab, Tab, Space reach nothing beneath it, and the summary stays as it was.
        QVERIFY(m_h->waitFor(QStringLiteral("sendPasscodeField")));
        QTRY_VERIFY2(focusWithin(QStringLiteral("sendPasscodeField")), qPrintable(focusName()));
        // The dialog count and the summary header's shown text are taken before the probing keys,
        // so any change to the summary beneath the passcode dialog is caught afterwards.
        const int open = appRouter()->dialogCount();
        const QString header = m_h->find(QStringLiteral("summaryHeader"), false)->property("shownText").toString();
        // Three rounds of Tab, Tab, Space: nine presses, with the focus checked against the top
        // entry after each pair of Tabs.
        for (int i = 0; i < 3; ++i) {
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);
            QVERIFY2(focusOnTop(), qPrintable(focusName()));
            // On the field Space is a character like any other (this field filters nothing): it goes again.
            const bool onField = focusWithin(QStringLiteral("sendPasscodeField"));
            press(Qt::Key_Space);
            // The Backspace removes the space just typed, so the field is empty again before the
            // real digits.
            if (onField)
                press(Qt::Key_Backspace);
        }
        QCOMPARE(appRouter()->dialogCount(), open);
        QCOMPARE(m_h->find(QStringLiteral("summaryHeader"), false)->property("shownText").toString(), header);
        escapeKeepsTheDialog();
        // tabTo presses Tab first, so with the focus already on the field this walks a full round
        // of the dialog back to it.
        QVERIFY(tabTo(QStringLiteral("sendPasscodeField")));
        // Digits count once the passcode dialog has been on show for its presentation delay.
        QTRY_VERIFY_WITH_TIMEOUT(vm->confirmReady(), 3000);
        // The same passcode the account signed in with.
        type(QStringLiteral("654321"));

        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful"), 10000));
        QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        QVERIFY(tabTo(QStringLiteral("summaryDoneButton")));
        press(Qt::Key_Return);
        // Done must close every dialog, summary and passcode alike, within three seconds.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        // Back where the keyboard left the page.
        QTRY_VERIFY2(focusWithin(QStringLiteral("homeSendButton")), qPrintable(focusName()));
        // Exactly one sendCoins request reached the backend double over the whole flow.
        QCOMPARE(m_h->backend().requestCount(QStringLiteral("sendCoins")), 1);
    }

    void receiveShowsOnlyTheTabOnShow()
    {
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(tabTo(QStringLiteral("homeReceiveButton")));
        // Space, not Return, presses the receive button here, so both keys are covered across the
        // tests.
        press(Qt::Key_Space);
        QVERIFY(m_h->waitFor(QStringLiteral("currencyChoiceRow:ETH:Ethereum")));
        QVERIFY(tabTo(QStringLiteral("currencyChoiceRow:ETH:Ethereum")));
        press(Qt::Key_Return);
        QVERIFY(m_h->waitFor(QStringLiteral("receiveTabs")));
        QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        escapeKeepsTheDialog();

        // "External" on show: its Copy is a stop, the user-name page's is not. The
        // card stands once the address has come.
        QTRY_VERIFY(ModalFocus::reachable(m_h->find(QStringLiteral("receiveCopy")), topEntry()));
        // Starts from wherever the focus is and stops at the first repeat, so the list is one
        // whole cycle of the dialog's stops.
        QStringList stops = tabRound();
        QVERIFY2(stops.contains(QStringLiteral("receiveCopy")), qPrintable(stops.join(' ')));
        QVERIFY2(!stops.contains(QStringLiteral("receiveCopyUsername")), qPrintable(stops.join(' ')));
        QVERIFY(tabTo(QStringLiteral("receiveTabInternal")));
        press(Qt::Key_Space);
        QTRY_VERIFY(m_h->find(QStringLiteral("receiveUsernameCard")));
        // The stops are counted again only once the external Copy can no longer be found.
        QTRY_VERIFY(!m_h->find(QStringLiteral("receiveCopy")));
        // Once the page has slid in.
        QTRY_VERIFY(ModalFocus::reachable(m_h->find(QStringLiteral("receiveCopyUsername")), topEntry()));
        stops = tabRound();
        QVERIFY2(stops.contains(QStringLiteral("receiveCopyUsername")), qPrintable(stops.join(' ')));
        QVERIFY2(!stops.contains(QStringLiteral("receiveCopy")), qPrintable(stops.join(' ')));
        // The hidden page is not reported as showing either.
        QAccessibleInterface *external = QAccessible::queryAccessibleInterface(m_h->find(QStringLiteral("receiveCopy"), false));
        QVERIFY(external);
        QVERIFY(external->state().invisible);

        QVERIFY(tabTo(QStringLiteral("receiveCancel")));
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        // Cancel closes the receive dialog and the focus goes back to the button that opened it.
        QTRY_VERIFY2(focusWithin(QStringLiteral("homeReceiveButton")), qPrintable(focusName()));
    }

    void contactsAddByUsernameAndByAddress()
    {
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(openPage(QStringLiteral("Contacts")));
        QVERIFY(m_h->waitFor(QStringLiteral("contactsPage")));

        // Each pair is a card in the add dialog and the name of the dialog that card opens; both
        // go through the same open, type and cancel path.
        const QList<QPair<QString, QString>> ways{{"addByUsernameCard", "addUsernameContactsDialog"},
                                                  {"addByAddressCard", "addAddressContactsDialog"}};
        for (const auto &[card, dialog] : ways) {
            QVERIFY(tabTo(QStringLiteral("addNewContactButton")));
            press(Qt::Key_Return);
            QVERIFY(m_h->waitFor(QStringLiteral("addContactsDialog")));
            QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
            escapeKeepsTheDialog();
            QVERIFY(tabTo(card));
            press(Qt::Key_Return);
            QVERIFY(m_h->waitFor(dialog));
            QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
            escapeKeepsTheDialog();
            QVERIFY(tabTo(QStringLiteral("contactNameField")));
            type(QStringLiteral("Bob"));
            // The typed name must have reached the field, so the cancel that follows abandons real
            // input.
            QCOMPARE(m_h->find(QStringLiteral("contactNameField"))->property("text").toString().isEmpty(), false);
            QVERIFY(tabTo(QStringLiteral("addContactCancelButton")));
            press(Qt::Key_Return);
            // Cancel must clear the whole stack, the add dialog and the one it opened, so the
            // count reaches 0.
            QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
            // The focus must be back in the contacts page before the next pair starts its tabTo
            // there.
            QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        }
    }

    void settingsChangePasscodeAndLanguage()
    {
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(openPage(QStringLiteral("Settings")));
        QVERIFY(m_h->waitFor(QStringLiteral("privacyWidget")));

        // The focused row is scrolled into the settings column's view.
        QVERIFY(tabTo(QStringLiteral("privacyRow1")));
        QQuickItem *row = m_h->find(QStringLiteral("privacyRow1"));
        QQuickItem *scroller = m_h->find(QStringLiteral("settingsScroller"));
        QVERIFY(row && scroller);
        // The row's rectangle in the scroller's coordinates; its top must be at least 0 and its
        // bottom within the scroller's height, printed as for example "40..96 of 500" on failure.
        const QRectF shown = row->mapRectToItem(scroller, QRectF(0, 0, row->width(), row->height()));
        QVERIFY2(shown.top() >= 0 && shown.bottom() <= scroller->height(),
                 qPrintable(QStringLiteral("%1..%2 of %3").arg(shown.top()).arg(shown.bottom()).arg(scroller->height())));
        // Enter opens three passcode steps in turn, current, new and confirm; each next dialog is
        // awaited after six digits go into the one before.
        press(Qt::Key_Return);

        QVERIFY(m_h->waitFor(QStringLiteral("currentPasscodeDialog")));
        QTRY_VERIFY2(focusWithin(QStringLiteral("passcodeDialogField")), qPrintable(focusName()));
        escapeKeepsTheDialog();
        type(QStringLiteral("123456"));
        QVERIFY(m_h->waitFor(QStringLiteral("newPasscodeDialog")));
        QTRY_VERIFY2(focusWithin(QStringLiteral("passcodeDialogField")), qPrintable(focusName()));
        type(QStringLiteral("246810"));
        QVERIFY(m_h->waitFor(QStringLiteral("confirmNewPasscodeDialog")));
        QTRY_VERIFY2(focusWithin(QStringLiteral("passcodeDialogField")), qPrintable(focusName()));

        // A mismatch leaves the field taking keys: Backspace and a new digit complete it again.
        type(QStringLiteral("246811"));
        // The confirm step's state is taken from the dialog's dialogState property to read its
        // message flag and its field's text.
        auto *confirm = qobject_cast<PasscodeDialogState *>(
            m_h->find(QStringLiteral("confirmNewPasscodeDialog"))->property("dialogState").value<QObject *>());
        QVERIFY(confirm);
        QTRY_VERIFY_WITH_TIMEOUT(confirm->messageShown(), 3000);
        QTRY_VERIFY2(focusWithin(QStringLiteral("passcodeDialogField")), qPrintable(focusName()));
        // 246811 becomes 24681 after Backspace, and the 0 that follows makes 246810, equal to the
        // new passcode, so the dialog closes and the backend double holds the new value.
        press(Qt::Key_Backspace);
        QCOMPARE(confirm->passcode()->property("text").toString(), QStringLiteral("24681"));
        type(QStringLiteral("0"));
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("ConfirmNewPasscode")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_h->backend().profileValue(kAlice, QStringLiteral("passcode")),
                                  std::optional<QString>(QStringLiteral("246810")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        // After the whole chain the focus returns to the row that started it.
        QTRY_VERIFY2(focusWithin(QStringLiteral("privacyRow1")), qPrintable(focusName()));

        // The language dialog: open, choose by keyboard, closed.
        QVERIFY(tabTo(QStringLiteral("preferenceRow0")));
        press(Qt::Key_Space);
        QVERIFY(m_h->waitFor(QStringLiteral("languageDialog")));
        QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        escapeKeepsTheDialog();
        QVERIFY(tabTo(QStringLiteral("languageRow_ru_RU")));
        press(Qt::Key_Return);
        // Return on the row must switch the locale within three seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_h->app()->langCubit()->property("locale").toString(), QStringLiteral("ru_RU"), 3000);
        // The choice is saved under a wait indicator first.
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        // The language dialog stays open after the choice and is left through its cancel button.
        QVERIFY(tabTo(QStringLiteral("dialogCancelButton")));
        press(Qt::Key_Return);
        // The open route paths are printed if any dialog remains.
        QTRY_VERIFY2_WITH_TIMEOUT(appRouter()->dialogCount() == 0, qPrintable(appRouter()->paths().join(' ')), 5000);
        QTRY_VERIFY2(focusWithin(QStringLiteral("preferenceRow0")), qPrintable(focusName()));
        // Names follow the language.
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(m_h->find(QStringLiteral("headerMenuButton"), false));
        QVERIFY(menu);
        // The header's accessible name must now be the Russian text.
        QTRY_COMPARE(menu->text(QAccessible::Name), QString::fromUtf8("Меню"));
        // The locale goes back to en_US; the other tests compare English names such as "Password".
        m_h->setLocale(QStringLiteral("en_US"));
    }

    // Rows, cards and the avatar open from the keyboard as a click opens them.
    void everyActionFromTheKeyboard()
    {
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(tabTo(QStringLiteral("assetRow:0")));
        press(Qt::Key_Return);
        QVERIFY(m_h->waitFor(QStringLiteral("currencyDetailsDialog")));
        // The wait indicator must be gone before the focus in the details dialog is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        QTRY_VERIFY2(focusWithin(QStringLiteral("currencyDetailsDialog")), qPrintable(focusName()));
        QVERIFY(tabTo(QStringLiteral("currencyDetailsClose")));
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        QTRY_VERIFY2(focusWithin(QStringLiteral("assetRow:0")), qPrintable(focusName()));

        // Shift+Tab from the asset row, backwards to the header avatar.
        QVERIFY(tabTo(QStringLiteral("headerAvatar"), true));
        press(Qt::Key_Space);
        QVERIFY(m_h->waitFor(QStringLiteral("personalInformationDialog")));
        QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        QVERIFY(tabTo(QStringLiteral("personalInformationCancelButton")));
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);

        QVERIFY(openPage(QStringLiteral("News")));
        QVERIFY(m_h->waitFor(QStringLiteral("newsCell0")));
        QVERIFY(tabTo(QStringLiteral("newsCell0")));
        QList<QUrl> opened;
        // The opener is swapped for one that records each URL it is given and returns true.
        Utils::setUrlOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        // Enter on the news cell and Space on the stop after it must each ask for one URL, two in
        // all.
        press(Qt::Key_Return);
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        // Removed before the compare, so a failing compare still leaves no recorder installed.
        Utils::setUrlOpener(nullptr);
        QCOMPARE(opened.size(), 2);
    }

    // The long history: one Tab stop with a current row, a scroll bar, and the paging keys.
    void theLongHistoryPagesByKeys()
    {
        // The extra history is added before sign-in, so the list is built with it; over 1000 rows
        // are then awaited.
        m_h->backend().addHistory(kAlice, QStringLiteral("eth"), QString(), 5000, 60 * 1000);
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(openPage(QStringLiteral("Transactions")));
        QQuickItem *list = m_h->waitFor(QStringLiteral("transactionList"));
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > 1000, 10000);
        QQuickItem *bar = m_h->find(QStringLiteral("transactionScrollBar"));
        QVERIFY(bar);
        QCOMPARE(bar->property("policy").toInt(), 2); // ScrollBar.AlwaysOn

        QVERIFY(tabTo(QStringLiteral("transactionList")));
        const int count = list->property("count").toInt();
        // If rowsPerPage returns 8 and count is 1200, PageDown from row 0 gives 8, End gives 1199,
        // PageUp gives 1191 and Home gives 0.
        const int page = KeyboardRules::rowsPerPage(list->height(), 72);
        const auto current = [list] { return list->property("currentIndex").toInt(); };
        const auto currentShown = [list] {
            auto *item = list->property("currentItem").value<QQuickItem *>();
            if (!item)
                return false;
            const QRectF r = item->mapRectToItem(list, QRectF(0, 0, item->width(), item->height()));
            // Half a pixel of slack on both edges, so a row that ends exactly at the list's bottom
            // counts as shown.
            return r.top() >= -0.5 && r.bottom() <= list->height() + 0.5;
        };
        // Reaching the list by Tab makes row 0 current.
        QCOMPARE(current(), 0);
        press(Qt::Key_PageDown);
        QCOMPARE(current(), page);
        QTRY_VERIFY(currentShown());
        press(Qt::Key_End);
        QCOMPARE(current(), count - 1);
        QTRY_VERIFY(currentShown());
        press(Qt::Key_PageUp);
        QCOMPARE(current(), count - 1 - page);
        QTRY_VERIFY(currentShown());
        press(Qt::Key_Home);
        QCOMPARE(current(), 0);
        QTRY_VERIFY(currentShown());
        // Down makes row 1 current; its details open, and after Close the list must hold the focus
        // with row 1 still current.
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QVERIFY(m_h->waitFor(QStringLiteral("transactionDetailsDialog")));
        QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        QVERIFY(tabTo(QStringLiteral("transactionDetailsClose")));
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        QTRY_VERIFY2(focusWithin(QStringLiteral("transactionList")), qPrintable(focusName()));
        QCOMPARE(current(), 1);

        // The currency filter by keyboard; its chip then says the chosen coin.
        QVERIFY(tabTo(QStringLiteral("currencyChip")));
        press(Qt::Key_Return);
        QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("CurrencyFilterDialog")));
        QTRY_VERIFY2(focusOnTop(), qPrintable(focusName()));
        escapeKeepsTheDialog();
        // Space chooses the option; the chip's accessible name must then begin with "Currency: "
        // and end with "(ETH)".
        QVERIFY(tabTo(QStringLiteral("currencyOption2")));
        press(Qt::Key_Space);
        QVERIFY(tabTo(QStringLiteral("filterDialogClose")));
        press(Qt::Key_Return);
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("CurrencyFilterDialog")));
        QAccessibleInterface *chip = QAccessible::queryAccessibleInterface(m_h->find(QStringLiteral("currencyChip")));
        QVERIFY(chip);
        QTRY_VERIFY2(chip->text(QAccessible::Name).startsWith(QLatin1String("Currency: "))
                         && chip->text(QAccessible::Name).endsWith(QLatin1String("(ETH)")),
                     qPrintable(chip->text(QAccessible::Name)));

        // A click anywhere on the search pill goes into its field.
        QQuickItem *pill = m_h->find(QStringLiteral("headerSearchBox"));
        QVERIFY(pill);
        // The click point is 12 px in from the pill's left edge at half its height, mapped to
        // scene coordinates for mouseClick.
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, pill->mapToScene(QPointF(12, pill->height() / 2)).toPoint());
        QTRY_VERIFY2(focusWithin(QStringLiteral("headerSearchField")), qPrintable(focusName()));
    }

    // What a screen reader hears: the state as drawn, names in words and in the
    // language, dialogs as dialogs.
    void screenReadersHearTheState()
    {
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        // Null when no item of that name is found, so QVERIFY(iface(...)) catches a missing
        // control before its state is read.
        const auto iface = [this](const QString &name) {
            QQuickItem *item = m_h->find(name, false);
            return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        };

        QVERIFY(openPage(QStringLiteral("Settings")));
        QVERIFY(m_h->waitFor(QStringLiteral("notificationSwitch0")));
        // A screen reader that connects once the page is built: the switches tell it their state then.
        QAccessible::setActive(true);
        int on = 0;
        for (int id = 0; id < 4; ++id) {
            const QString name = QStringLiteral("notificationSwitch%1").arg(id);
            QTRY_VERIFY(m_h->find(name));
            const bool drawnOn = m_h->find(name)->property("on").toBool();
            // The bool adds 0 or 1, counting the switches drawn on.
            on += drawnOn;
            QVERIFY(iface(name));
            // The interface's checked state must match the switch as drawn.
            QCOMPARE(iface(name)->state().checked, drawnOn);
        }
        QVERIFY2(on > 0, "no switch is on: the check says nothing");

        // The close-account sheet: its field is named, its eye says what it does.
        QVERIFY(tabTo(QStringLiteral("closeAccountLink")));
        press(Qt::Key_Return);
        QVERIFY(m_h->waitFor(QStringLiteral("closeAccountBottomSheet")));
        QCOMPARE(iface(QStringLiteral("closeAccountPasswordFieldInput"))->text(QAccessible::Name), QStringLiteral("Password"));
        QCOMPARE(iface(QStringLiteral("closeAccountPasswordEye"))->text(QAccessible::Name), QStringLiteral("Show password"));
        QVERIFY(tabTo(QStringLiteral("closeAccountPasswordEye")));
        press(Qt::Key_Space);
        QTRY_COMPARE(iface(QStringLiteral("closeAccountPasswordEye"))->text(QAccessible::Name), QStringLiteral("Hide password"));
        // The sheet is closed through the router with its dialogHandle, not by a key.
        appRouter()->closeDialog(m_h->find(QStringLiteral("closeAccountBottomSheet"))->property("dialogHandle").toInt());
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);

        // The market's sort header says its direction, and says the other one after a second press.
        QVERIFY(openPage(QStringLiteral("Market")));
        QVERIFY(m_h->waitFor(QStringLiteral("marketFilterChip2")));
        QVERIFY(tabTo(QStringLiteral("marketFilterChip2")));
        press(Qt::Key_Return);
        // The first Return must give a description; the second must change it, and the two
        // together must be exactly the ascending and descending phrases, in either order.
        QTRY_VERIFY(!iface(QStringLiteral("marketFilterChip2"))->text(QAccessible::Description).isEmpty());
        const QString first = iface(QStringLiteral("marketFilterChip2"))->text(QAccessible::Description);
        press(Qt::Key_Return);
        QTRY_VERIFY(iface(QStringLiteral("marketFilterChip2"))->text(QAccessible::Description) != first);
        QCOMPARE(QSet<QString>({first, iface(QStringLiteral("marketFilterChip2"))->text(QAccessible::Description)}),
                 QSet<QString>({QStringLiteral("Sorted ascending"), QStringLiteral("Sorted descending")}));

        // The beneficiary dialogs are dialogs, with their title as name.
        QVERIFY(openPage(QStringLiteral("Contacts")));
        QVERIFY(tabTo(QStringLiteral("addNewContactButton")));
        press(Qt::Key_Return);
        QVERIFY(m_h->waitFor(QStringLiteral("addContactsDialog")));
        // Checked through the accessible role and name, not through the item's own properties.
        QCOMPARE(iface(QStringLiteral("addContactsDialog"))->role(), QAccessible::Dialog);
        QCOMPARE(iface(QStringLiteral("addContactsDialog"))->text(QAccessible::Name), QStringLiteral("Add New Contact"));
        QVERIFY(tabTo(QStringLiteral("addByUsernameCard")));
        press(Qt::Key_Return);
        QVERIFY(m_h->waitFor(QStringLiteral("addUsernameContactsDialog")));
        QCOMPARE(iface(QStringLiteral("addUsernameContactsDialog"))->role(), QAccessible::Dialog);
        // The user-name check's mark is said in words.
        QVERIFY(tabTo(QStringLiteral("contactUsernameField")));
        type(QStringLiteral("bob"));
        // Up to five seconds for the user-name check to produce its mark's name.
        QTRY_COMPARE_WITH_TIMEOUT(iface(QStringLiteral("usernameMark"))->text(QAccessible::Name), QStringLiteral("Valid username"), 5000);
        // Accessibility is switched off again before the test ends.
        QAccessible::setActive(false);
    }
};

int main(int argc, char **argv)
{
    // The Basic style is set before any QML loads, and test mode points the standard writable
    // locations at test directories.
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestKeyboardFlows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keyboard_flows.moc"
