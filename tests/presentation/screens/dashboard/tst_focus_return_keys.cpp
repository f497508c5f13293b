/*
 * Presses real keys through an X server and checks where keyboard focus lands after the dashboard
 * arrives or after a dialog or a self-hiding control closes. The rule is that focus ends on a Tab
 * stop that is visible and shows its focus ring, within the expected page or control. Each test
 * gets a fresh Harness from init. cleanup fails the test on recorded QML warnings after releasing
 * the harness. onAShownControlWithItsRing judges the focus by walking up from the focused item to
 * the first Tab stop. Closings are chosen per row by the Closing value, and the language dialog is
 * driven through many key paths at two window sizes.
 */
#include "dashboard_fixture.h"

#include "presentation/routes/modal_focus.h"
#include "x_keyboard.h"
#include "x_test_main.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// Links the statically built QML module so its types resolve in this binary.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {

// Builds one contact as a JSON object with the given name and username, isInternal true and every
// other field empty. The caller wraps it in brackets to store a list of one. The values are
// inserted as they are, without escaping.
QString entryText(const QString &contactName, const QString &username)
{
    return QStringLiteral(R"({"name":"%1","image":"","username":"%2","address":"","isInternal":true,)"
                          R"("addressCurrencyImage":"","coin":"","currency":"","status":"","selectedAssetType":"","tokenNetwork":""})")
        .arg(contactName, username);
}

} // namespace

// Where the focus lands for a keyboard user when a screen comes on top with no
// control of its own to give it to: on a control of that screen that the user can
// see, with its ring. Keys pressed on a real X server (the test's own).
class TestFocusReturnKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    // Stored in data rows as int and cast back with Closing(closing) in the test.
    enum Closing { SaveContact, DeleteContact, TypeChipCancel, CurrencyChipCancel, LanguageCancelled, RightToLeftLanguageCancelled };

    bool tabTo(const QString &name) { return XKeyboard::tabTo(m_h->window(), name); }

    // The focused item is a Tab stop that is shown, its ring drawn.
    bool onAShownControlWithItsRing() const
    {
        // Focus often sits on an inner part, such as a field's text input, so the walk goes up to
        // the first ancestor that takes Tab focus.
        QQuickItem *focus = m_h->window()->activeFocusItem();
        for (QQuickItem *p = focus; p; p = p->parentItem()) {
            if (p->activeFocusOnTab()) {
                // A hidden or fully transparent stop fails at once, even if an outer item is
                // shown.
                if (!p->isVisible() || p->opacity() <= 0)
                    return false;
                // A control with a ring of its own passes only while that ring is visible.
                if (QQuickItem *ring = focusRingOf(p))
                    return ring->isVisible();
                // A list holding the keyboard rings its current row.
                auto *current = p->property("currentItem").value<QQuickItem *>();
                // Any visible ring among the current row's descendants counts. A list with no
                // currentItem has none, and so fails.
                const auto rings = current ? current->findChildren<QQuickItem *>(QStringLiteral("focusRing"))
                                           : QList<QQuickItem *>();
                return std::any_of(rings.begin(), rings.end(), [](QQuickItem *r) { return r->isVisible(); });
            }
        }
        // No focus at all, or no Tab stop among its ancestors, fails.
        return false;
    }

private slots:
    void initTestCase()
    {
        QString why;
        // Every case needs to send keys, so without an X server the class fails here with the
        // reason XKeyboard gives.
        QVERIFY2(XKeyboard::available(&why), qPrintable(why));
    }

    void init() { m_h = std::make_unique<Harness>(); }

    void cleanup()
    {
        // The result and report are taken before the harness goes, so teardown warnings are not
        // judged, and the harness is released even when the check then fails.
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    // The passcode typed on the lock screen: the dashboard gives its first control
    // the focus, with its ring.
    void theDashboardFocusesItsFirstControlOnArrival()
    {
        // Signed in on the backend double, so the shell starts at the lock screen and asks only
        // for the passcode.
        signedInAs(m_h->backend(), kAlice, QStringLiteral("123456"));
        QVERIFY(m_h->startShell(1280, 720));
        QVERIFY(m_h->waitFor(QStringLiteral("lockPasscodeField"), 10000));
        // Gives the window the keyboard so that typed keys reach it.
        QVERIFY(XKeyboard::focus(m_h->window()));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("lockPasscodeField")));
        QVERIFY(XKeyboard::type(QStringLiteral("123456")));
        QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage"), 10000));
        // The dashboard route's page item is where its Tab chain begins.
        QQuickItem *entry = m_h->find(QStringLiteral("page:/dashboard-route"));
        QVERIFY(entry);
        // The chain fills as the page's controls are built, so it is polled for up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(!ModalFocus::tabChain(entry).isEmpty(), 5000);
        QQuickItem *first = ModalFocus::tabChain(entry).value(0);
        // The first stop passes whether it holds the focus itself or one of its inner items does.
        QTRY_VERIFY2(m_h->window()->activeFocusItem() && (m_h->window()->activeFocusItem() == first
                                                           || first->isAncestorOf(m_h->window()->activeFocusItem())),
                     qPrintable(m_h->focusName()));
        QTRY_VERIFY2(onAShownControlWithItsRing(), qPrintable(m_h->focusName()));
    }

    // A dialog closed by keys, or a control that hides itself once pressed: the
    // focus goes on to a control of the page beneath that the user can see, with
    // its ring. `expected` is that control where it is known; otherwise any shown
    // control of the page.
    void theFocusStaysOnAShownControlAfterAClosing_data()
    {
        QTest::addColumn<int>("closing");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("contact edited, Save Changes") << int(SaveContact) << QStringLiteral("contactsPage") << QString();
        QTest::newRow("contact deleted") << int(DeleteContact) << QStringLiteral("contactsPage") << QString();
        QTest::newRow("type chip's cancel: the next chip")
            << int(TypeChipCancel) << QStringLiteral("transactionsPage") << QStringLiteral("dateChip");
        QTest::newRow("currency chip's cancel") << int(CurrencyChipCancel) << QStringLiteral("transactionsPage")
                                                << QString();
        QTest::newRow("language chosen, dialog cancelled: the row that opened it")
            << int(LanguageCancelled) << QStringLiteral("settingsPage") << QStringLiteral("preferenceRow0");
        QTest::newRow("a right-to-left language chosen, dialog cancelled: the row that opened it")
            << int(RightToLeftLanguageCancelled) << QStringLiteral("settingsPage") << QStringLiteral("preferenceRow0");
    }

    void theFocusStaysOnAShownControlAfterAClosing()
    {
        QFETCH(int, closing);
        QFETCH(QString, page);
        QFETCH(QString, expected);
        // One stored contact, Sam with username bob, gives the contacts page a row 0 to open.
        m_h->backend().setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"),
                                       QStringLiteral("[%1]").arg(entryText(QStringLiteral("Sam"), QStringLiteral("bob"))));
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(XKeyboard::focus(m_h->window()));
        // Presses and releases one key, named as XKeyboard expects, for example Return or space.
        const auto tap = [](const char *key) { return XKeyboard::tap({QString::fromLatin1(key)}); };
        switch (Closing(closing)) {
        case SaveContact:
        case DeleteContact:
            QVERIFY(m_h->choosePage(QStringLiteral("Contacts")));
            QVERIFY(m_h->waitFor(QStringLiteral("korContactRow0"), 10000));
            QVERIFY(tabTo(QStringLiteral("korContactRow0")));
            QVERIFY(tap("Return"));
            QVERIFY(m_h->waitFor(QStringLiteral("contactsDetailsDialog")));
            // Tabbing waits until the loading dialog is gone, so the keys go to the details
            // dialog.
            QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 8000);
            if (closing == DeleteContact) {
                QVERIFY(tabTo(QStringLiteral("deleteContactButton")));
                QVERIFY(tap("Return"));
            } else {
                QVERIFY(tabTo(QStringLiteral("editContactButton")));
                QVERIFY(tap("Return"));
                QVERIFY(m_h->waitFor(QStringLiteral("editContactsDialog")));
                QVERIFY(tabTo(QStringLiteral("editNameField")));
                // Typing into the name field gives Save Changes an edit to store.
                QVERIFY(XKeyboard::type(QStringLiteral("my")));
                QVERIFY(tabTo(QStringLiteral("saveChangesButton")));
                QVERIFY(tap("Return"));
            }
            // Both closings end with the details dialog gone before the focus is judged.
            QTRY_VERIFY_WITH_TIMEOUT(!m_h->find(QStringLiteral("contactsDetailsDialog")), 8000);
            break;
        case TypeChipCancel:
        case CurrencyChipCancel: {
            const bool type = closing == TypeChipCancel;
            const QString chip = type ? QStringLiteral("typeChip") : QStringLiteral("currencyChip");
            QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
            QVERIFY(QuickTestUtils::historyShown(m_h->window()));
            QVERIFY(tabTo(chip));
            QVERIFY(tap("Return"));
            // Space on the type dialog's first option, or on the currency dialog's second, sets a
            // filter, which is what makes the chip show its cancel control.
            QVERIFY(m_h->waitFor(type ? QStringLiteral("typeOption0") : QStringLiteral("currencyOption1")));
            QVERIFY(tabTo(type ? QStringLiteral("typeOption0") : QStringLiteral("currencyOption1")));
            QVERIFY(tap("space"));
            QVERIFY(tabTo(QStringLiteral("filterDialogClose")));
            QVERIFY(tap("Return"));
            // The filter dialog must be gone before the chip's cancel control is looked for.
            QTRY_COMPARE(appRouter()->dialogCount(), 0);
            QQuickItem *cancel = m_h->find(chip)->findChild<QQuickItem *>(QStringLiteral("chipCancel"));
            QTRY_VERIFY(cancel && cancel->isVisible());
            // From the chip, a single Tab has to land on its cancel control.
            QVERIFY(tabTo(chip));
            QVERIFY(tap("Tab"));
            QTRY_VERIFY2(cancel->hasActiveFocus(), qPrintable(m_h->focusName()));
            QVERIFY(tap("Return"));
            QTRY_VERIFY(!cancel->isVisible());
            break;
        }
        case LanguageCancelled:
        case RightToLeftLanguageCancelled: {
            // Russian keeps the layout left to right and Arabic mirrors it, so the rule is checked
            // both ways.
            const QString locale = closing == LanguageCancelled ? QStringLiteral("ru_RU") : QStringLiteral("ar_AE");
            QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
            QVERIFY(m_h->waitFor(QStringLiteral("preferencesWidget")));
            QVERIFY(tabTo(QStringLiteral("preferenceRow0")));
            QVERIFY(tap("space"));
            QVERIFY(m_h->waitFor(QStringLiteral("languageDialog")));
            QVERIFY(tabTo(QStringLiteral("languageRow_") + locale));
            QVERIFY(tap("Return"));
            // The language applies while the dialog stays open; Cancel still has to be pressed
            // afterwards.
            QTRY_COMPARE_WITH_TIMEOUT(m_h->app()->langCubit()->property("locale").toString(), locale, 3000);
            QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
            QVERIFY(tabTo(QStringLiteral("dialogCancelButton")));
            QVERIFY(tap("Return"));
            break;
        }
        }
        // Every dialog has to close, within 8 s, before the focus is judged.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 8000);
        QTRY_VERIFY2(onAShownControlWithItsRing(), qPrintable(m_h->focusName()));
        QVERIFY2(m_h->focusWithin(page), qPrintable(m_h->focusName()));
        if (!expected.isEmpty())
            QVERIFY2(m_h->focusWithin(expected), qPrintable(m_h->focusName()));
        m_h->setLocale(QStringLiteral("en_US"));
    }
    // The language dialog opened by keys from the settings, searched or not, a
    // language chosen or not, then closed by keys (Escape first, which closes
    // nothing, where a row says so): the focus is back on the row that opened it,
    // with its ring, at the window's opening size and at its smallest.
    void theLanguageDialogGivesTheFocusBackToItsRow_data()
    {
        QTest::addColumn<QSize>("size");
        // Typed into the search field first; empty: nothing.
        QTest::addColumn<QString>("search");
        // Empty: none chosen.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("chooseKey");
        QTest::addColumn<bool>("escapeFirst");
        // The key that presses Cancel.
        QTest::addColumn<QString>("closeKey");
        // Nine rows at each of the two sizes make 18 cases, each named by size and then by its
        // steps.
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            const auto row = [&](const char *what, const char *search, const char *chosen, const char *chooseKey,
                                 bool escapeFirst, const char *closeKey) {
                QTest::addRow("%dx%d, %s", size.width(), size.height(), what)
                    << size << QString::fromLatin1(search) << QString::fromLatin1(chosen)
                    << QString::fromLatin1(chooseKey) << escapeFirst << QString::fromLatin1(closeKey);
            };
            row("none chosen, Escape, Cancel by Return", "", "", "", true, "Return");
            row("none chosen, Cancel by Space", "", "", "", false, "space");
            row("the current language chosen, Cancel by Return", "", "en_US", "Return", false, "Return");
            row("the current language chosen by Space, Escape, Cancel by Space", "", "en_US", "space", true, "space");
            row("Russian chosen, Escape, Cancel by Return", "", "ru_RU", "Return", true, "Return");
            row("Arabic chosen (right to left), Cancel by Space", "", "ar_AE", "Return", false, "space");
            row("Urdu chosen (right to left), Escape, Cancel by Return", "", "ur_PK", "Return", true, "Return");
            row("Arabic searched and chosen by Space, Cancel by Return", "arab", "ar_AE", "space", false, "Return");
            row("a search that finds nothing, Cancel by Return", "zzz", "", "", false, "Return");
        }
    }

    void theLanguageDialogGivesTheFocusBackToItsRow()
    {
        QFETCH(QSize, size);
        QFETCH(QString, search);
        QFETCH(QString, chosen);
        QFETCH(QString, chooseKey);
        QFETCH(bool, escapeFirst);
        QFETCH(QString, closeKey);
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), size.width(), size.height()));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QVERIFY(m_h->waitFor(QStringLiteral("preferencesWidget")));
        QVERIFY(tabTo(QStringLiteral("preferenceRow0")));
        QVERIFY(XKeyboard::tap({QStringLiteral("space")}));
        QVERIFY(m_h->waitFor(QStringLiteral("languageDialog")));
        // The dialog opens with focus already in its search field, so a search is typed without a
        // Tab.
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("languageSearchField")));
        if (!search.isEmpty()) {
            QVERIFY(XKeyboard::type(search));
            QTRY_COMPARE(m_h->find(QStringLiteral("languageSearchFieldInput"), false)->property("text").toString(),
                         search);
            // The English row disappearing shows that the typed filter has taken effect.
            QTRY_COMPARE(bool(m_h->find(QStringLiteral("languageRow_en_US"))), false);
        }
        if (!chosen.isEmpty()) {
            // Rows are named languageRow_ followed by the locale, for example languageRow_ar_AE.
            QVERIFY(tabTo(QStringLiteral("languageRow_") + chosen));
            QVERIFY(XKeyboard::tap({chooseKey}));
            // Stored: the backend's answer told and the wait indicator gone.
            QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts.size(), 1, 8000);
            QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
            // The locale has already changed while the dialog is still open.
            QCOMPARE(m_h->app()->langCubit()->property("locale").toString(), chosen);
            QTRY_VERIFY2(onAShownControlWithItsRing(), qPrintable(m_h->focusName()));
            // After a choice, even one that mirrors the layout, focus stays inside the dialog with
            // its ring.
            QVERIFY2(m_h->focusWithin(QStringLiteral("languageDialog")), qPrintable(m_h->focusName()));
        }
        if (escapeFirst) {
            QQuickItem *before = m_h->window()->activeFocusItem();
            QVERIFY(XKeyboard::tap({QStringLiteral("Escape"), QStringLiteral("Tab")}));
            // The keys come in order: once Tab has moved the focus, Escape has been taken.
            QTRY_VERIFY(m_h->window()->activeFocusItem() != before);
            // Escape closed nothing, so exactly one dialog is still open.
            QCOMPARE(appRouter()->dialogCount(), 1);
            QTRY_VERIFY2(onAShownControlWithItsRing(), qPrintable(m_h->focusName()));
            QVERIFY2(m_h->focusWithin(QStringLiteral("languageDialog")), qPrintable(m_h->focusName()));
        }
        QVERIFY(tabTo(QStringLiteral("dialogCancelButton")));
        QVERIFY(XKeyboard::tap({closeKey}));
        // Cancel, by either key, closes the dialog within 8 s.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 8000);
        QTRY_VERIFY2(onAShownControlWithItsRing(), qPrintable(m_h->focusName()));
        QVERIFY2(m_h->focusWithin(QStringLiteral("settingsPage")), qPrintable(m_h->focusName()));
        // Focus has to be on the very row that opened the dialog, not just anywhere on the
        // settings page.
        QVERIFY2(m_h->focusWithin(QStringLiteral("preferenceRow0")), qPrintable(m_h->focusName()));
        m_h->setLocale(QStringLiteral("en_US"));
    }
};

KORVALENT_X_TEST_MAIN(TestFocusReturnKeys)
#include "tst_focus_return_keys.moc"
