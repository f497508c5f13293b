/*
 * Drives the beneficiaries page of the dashboard through its real QML screens against a backend
 * double. Each test gets a fresh Harness from init and has it checked in cleanup. A test seeds the
 * signed-in user's "contacts" profile value as JSON array text, then acts by clicking and typing
 * or by calling ContactsViewModel directly. It then reads back both the view model's lists and the
 * stored text, decoded with ContactsList::decode or split into element texts. Request counts on
 * the double show when checks and saves were sent. Tests that switch locale or resize the window
 * set them back, because localization is process-wide.
 */
#include "../dashboard_fixture.h"
#include "drawn_as_typed.h"

#include "core/service_locator.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/dashboard/contacts/contacts_view_model.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "utilities/toasts.h"

#include <QClipboard>
#include <cmath>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

// Imports the statically linked QML plugin, so its QML module is registered before the harness
// loads any screen.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// Raw texts go through a function: moc cannot read them inside a macro.
static QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

namespace {

using FrontDoorTest::kAlice;

// Builds one app-user entry as compact JSON text with a fixed key order and no spaces. The tests
// compare stored elements to this text as strings, so its layout must match what a save writes.
// For example, ("Sam","bob") yields {"name":"Sam",...,"username":"bob",...,"isInternal":true,...}.
QString entryText(const QString &name, const QString &username)
{
    // The two-argument arg fills %1 and %2 in one pass, so a name that itself contains "%2" is not
    // substituted a second time.
    return text(R"({"name":"%1","image":"","username":"%2","address":"","isInternal":true,)"
                R"("addressCurrencyImage":"","coin":"","currency":"","status":"","selectedAssetType":"","tokenNetwork":""})")
        .arg(name, username);
}

} // namespace

// The beneficiaries page driven through the real screens against the backend
// double: adding by user name and by address, search, edit and delete of one of
// two namesakes, a refused save, stored entries it cannot read, the details with
// the shared history, and the pictures of every screen.
class TestBeneficiariesFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<DashboardTest::Harness> m_harness;

    // Valid only between init and cleanup, since the harness is created in one and reset in the
    // other.
    DashboardTest::Harness &h() { return *m_harness; }

    // Looked up on every call rather than cached, so it is always the view model registered under
    // the current harness.
    ContactsViewModel *viewModel() { return AppShell::registeredViewModel<ContactsViewModel>(AppShell::IfNone::none); }

    // Reads the signed-in user's stored contacts text from the double. Callers that compare it use
    // value_or(QString()), so an absent value compares as empty.
    std::optional<QString> stored() { return h().backend().profileValue(kAlice, QStringLiteral("contacts")); }

    // The order matters: the page can only be chosen once the dashboard is signed in, and the page
    // item is awaited before any test clicks inside it.
    void openContacts()
    {
        QVERIFY(h().signInToDashboard());
        QVERIFY(h().choosePage(QStringLiteral("Contacts")));
        QVERIFY(h().waitFor(QStringLiteral("contactsPage")));
    }

    // Polls the harness's recorded toasts for up to five seconds. It matches any toast recorded
    // since the harness was created, not only one raised by the last action.
    bool toasted(const QString &message)
    {
        return QTest::qWaitFor([&] { return h().toasts.contains(message); }, 5000);
    }

    // Replaces what the field holds with the text, as a user selecting all and typing would.
    bool retype(const QString &objectName, const QString &text)
    {
        // Returns false only when the field cannot be clicked; the keys and the typing that follow
        // are not checked.
        if (!h().click(objectName))
            return false;
        // Ctrl+A then Delete empties the focused field, so the typed text replaces it rather than
        // being appended.
        h().key(Qt::Key_A, Qt::ControlModifier);
        h().key(Qt::Key_Delete);
        QuickTestUtils::typeText(h().window(), text);
        return true;
    }

    // The history the details load on their first opening has come and its loading dialog gone.
    bool historyLoaded()
    {
        // Needs at least one history request counted by the double and no LoadingDialog routed.
        // Counts accumulate for the whole harness, so after a first load this passes at once on
        // later openings.
        return QTest::qWaitFor([&] {
            return h().backend().requestCount(QStringLiteral("listRawTransactions")) > 0
                && !appRouter()->hasDialog(QStringLiteral("LoadingDialog"));
        }, 8000);
    }

    bool gone(const QString &objectName)
    {
        // Waits up to five seconds for the named item to leave the window; it returns true at once
        // if the item was never there.
        return QTest::qWaitFor([&] { return !QuickTestUtils::findItem(h().window(), objectName); }, 5000);
    }

private slots:
    // A new harness per test means the backend double's stored values, faults and request counts
    // all start fresh.
    void init() { m_harness = std::make_unique<DashboardTest::Harness>(); }

    void cleanup()
    {
        // The flag and the report are taken before the harness is destroyed. The check comes last
        // so that the locale is reset even when it fails, because QVERIFY2 returns early.
        const bool clean = m_harness->qmlClean();
        const QByteArray report = m_harness->qmlReport();
        m_harness.reset();
        // A failed picture run must not leave the next test in Arabic.
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        QVERIFY2(clean, report.constData());
    }

    void addAnAppUserByUserName()
    {
        // Starts with the default seed, which holds one app-user contact; hence two rows are
        // expected after the addition.
        openContacts();
        h().click(QStringLiteral("addNewContactButton"));
        QVERIFY(h().waitFor(QStringLiteral("addContactsDialog")));
        h().click(QStringLiteral("addByUsernameCard"));
        QVERIFY(h().waitFor(QStringLiteral("addUsernameContactsDialog")));
        // Choosing a card replaces the choice dialog rather than stacking the username dialog on
        // top of it.
        QVERIFY(gone(QStringLiteral("addContactsDialog")));
        h().typeInto(QStringLiteral("contactNameFieldInput"), QStringLiteral("Bob Again"));
        // Counting before the user name is typed lets the two comparisons below separate the
        // debounced check from the keystrokes.
        const int before = h().backend().requestCount(QStringLiteral("userNameExists"));
        h().typeInto(QStringLiteral("contactUsernameFieldInput"), QStringLiteral("bob"));
        // The check waits for the typing to pause.
        QCOMPARE(h().backend().requestCount(QStringLiteral("userNameExists")), before);
        QTRY_COMPARE_WITH_TIMEOUT(viewModel()->usernameValidity(), QStringLiteral("valid"), 5000);
        // Typing the three letters of "bob" produced exactly one existence check, sent once typing
        // paused.
        QCOMPARE(h().backend().requestCount(QStringLiteral("userNameExists")), before + 1);
        h().click(QStringLiteral("addContactButton"));
        QVERIFY(toasted(QStringLiteral("Contact added successfully")));
        QVERIFY(gone(QStringLiteral("addUsernameContactsDialog")));
        // The stored list must contain the new entry in exactly the compact form entryText builds.
        QVERIFY(stored()->contains(entryText(QStringLiteral("Bob Again"), QStringLiteral("bob"))));
        QTRY_COMPARE(viewModel()->korContacts()->count(), 2);
        // The second row appears only after the page list refreshes from the saved value.
        QVERIFY(h().waitFor(QStringLiteral("korContactRow1")));
    }

    void anUnknownUserNameIsNotAdded()
    {
        openContacts();
        h().click(QStringLiteral("addNewContactButton"));
        h().click(QStringLiteral("addByUsernameCard"));
        QVERIFY(h().waitFor(QStringLiteral("addUsernameContactsDialog")));
        h().typeInto(QStringLiteral("contactNameFieldInput"), QStringLiteral("Nobody"));
        h().typeInto(QStringLiteral("contactUsernameFieldInput"), QStringLiteral("nobody_here"));
        // The double answers the check for this name as not existing, and the view model reports
        // "invalid".
        QTRY_COMPARE_WITH_TIMEOUT(viewModel()->usernameValidity(), QStringLiteral("invalid"), 5000);
        // Snapshot of the stored text, so the comparison after the refused addition proves that
        // nothing was written.
        const QString before = stored().value_or(QString());
        h().click(QStringLiteral("addContactButton"));
        QVERIFY(toasted(QStringLiteral("Username does not exist")));
        QCOMPARE(stored().value_or(QString()), before);
        // The dialog stays open after the refusal, so the user can correct the name.
        QVERIFY(QuickTestUtils::findItem(h().window(), QStringLiteral("addUsernameContactsDialog")));
    }

    void addAnAddress()
    {
        openContacts();
        h().click(QStringLiteral("addNewContactButton"));
        h().click(QStringLiteral("addByAddressCard"));
        QVERIFY(h().waitFor(QStringLiteral("addAddressContactsDialog")));
        h().typeInto(QStringLiteral("contactNameFieldInput"), QStringLiteral("Trading desk"));
        // A real deposit address from the double, so the address check can infer a wallet type
        // from it.
        const QString address = h().backend().depositAddress(QStringLiteral("bob@example.com"), QStringLiteral("trx"));
        QGuiApplication::clipboard()->setText(address);
        const int before = h().backend().requestCount(QStringLiteral("validateAddress"));
        h().click(QStringLiteral("pasteAddressButton"));
        // "Paste" checks at once.
        QTRY_COMPARE_WITH_TIMEOUT(h().backend().requestCount(QStringLiteral("validateAddress")), before + 1, 300);
        QTRY_VERIFY_WITH_TIMEOUT(viewModel()->hasWalletType(), 5000);
        QCOMPARE(viewModel()->walletTypeName(), QStringLiteral("Tron"));
        // The chooser overrides the check's choice.
        h().click(QStringLiteral("walletTypeBox"));
        QVERIFY(h().waitFor(QStringLiteral("networksBottomSheet")));
        h().typeInto(QStringLiteral("walletTypeSearchFieldInput"), QStringLiteral("usdt"));
        // The search narrows the chooser's model; the first remaining row is taken.
        QTRY_VERIFY(viewModel()->walletTypes()->count() >= 1);
        h().click(QStringLiteral("walletTypeRow0"));
        QVERIFY(gone(QStringLiteral("networksBottomSheet")));
        QCOMPARE(viewModel()->walletTypeName(), QStringLiteral("USDT"));
        h().click(QStringLiteral("addContactButton"));
        QVERIFY(toasted(QStringLiteral("Contact added successfully")));
        // A skipped count of zero means every stored element decoded, so the last entry is the one
        // just added.
        const ContactsList::Read read = ContactsList::decode(stored().value_or(QString()));
        QCOMPARE(read.skipped, 0);
        const ContactsModel added = read.entries.last();
        QCOMPARE(added.name, QStringLiteral("Trading desk"));
        QCOMPARE(added.addressText(), address);
        // Coin and asset type are compared in lower case, so only their values matter, not their
        // capitalization.
        QCOMPARE(added.coin.toLower(), QStringLiteral("usdt"));
        QCOMPARE(added.selectedAssetType.toLower(), QStringLiteral("token"));
        QVERIFY(!added.tokenNetwork.isEmpty());
    }

    // The address and user-name fields draw what is typed in Arabic too: the x
    // of "0x8b14" as the letter, not as a multiplication sign.
    void addressAndUserNameFieldsDrawWhatIsTyped_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // Each row names the card to open, the field to type into and the text; a "0x" sequence is
        // typed so the x sits between digits.
        QTest::newRow("address") << "addByAddressCard" << "contactAddressFieldInput" << "0x8b14c2f9e0a7";
        QTest::newRow("user name") << "addByUsernameCard" << "contactUsernameFieldInput" << "b0x8";
        // An empty card selects the edit path, which goes through a contact's details instead of
        // the add dialog.
        QTest::newRow("edit") << "" << "editAddressAndUsernameFieldInput" << "b0x8";
    }
    void addressAndUserNameFieldsDrawWhatIsTyped()
    {
        QFETCH(QString, card);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        // Seeds a single app-user contact, so the edit row has exactly one row to open.
        h().backend().setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"),
                                      QStringLiteral("[%1]").arg(entryText(QStringLiteral("Sam"), QStringLiteral("bob"))));
        openContacts();
        // The Arabic locale is set after the page opens, so the dialogs below are built right to
        // left.
        h().setLocale(QStringLiteral("ar_AE"));
        h().resize(800, 700);
        // The edit path waits for the history to load first, because the edit button is reached
        // from the details dialog.
        if (card.isEmpty()) {
            QTRY_COMPARE(viewModel()->korContacts()->count(), 1);
            QVERIFY(h().click(QStringLiteral("korContactRow0")));
            QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
            QVERIFY(historyLoaded());
            QVERIFY(h().click(QStringLiteral("editContactButton")));
            QVERIFY(h().waitFor(QStringLiteral("editContactsDialog")));
            QVERIFY(retype(field, typed));
        } else {
            QVERIFY(h().click(QStringLiteral("addNewContactButton")));
            QVERIFY(h().waitFor(QStringLiteral("addContactsDialog")));
            QVERIFY(h().click(card));
            QVERIFY(h().typeInto(field, typed));
        }
        // The field is found again after typing and is handed to the check together with the text
        // that was typed.
        DrawnAsTyped::check(h().waitFor(field), typed);
    }

    void searchByNameAndUserNameInAnyCase()
    {
        openContacts();
        // The default seed has one app-user contact and one address contact; each search below
        // must leave exactly one of them or neither.
        QCOMPARE(viewModel()->korContacts()->count(), 1);
        QCOMPARE(viewModel()->otherContacts()->count(), 1);
        h().typeInto(QStringLiteral("headerSearchField"), QStringLiteral("BOB"));
        // The upper-case "BOB" still matches the app user but not the address contact, so matching
        // ignores case.
        QTRY_COMPARE(viewModel()->otherContacts()->count(), 0);
        QCOMPARE(viewModel()->korContacts()->count(), 1);
        QVERIFY(gone(QStringLiteral("otherContactRow0")));
        // The mixed-case "ColD" matches only the address contact, emptying the app-user section.
        retype(QStringLiteral("headerSearchField"), QStringLiteral("ColD"));
        QTRY_COMPARE(viewModel()->otherContacts()->count(), 1);
        QCOMPARE(viewModel()->korContacts()->count(), 0);
        retype(QStringLiteral("headerSearchField"), QStringLiteral("zzz"));
        // With nothing matching, allContactsCount drops to zero while the page keeps its section
        // widgets.
        QTRY_COMPARE(viewModel()->allContactsCount(), 0);
        // The sections stay, without rows, rather than the empty state.
        QVERIFY(h().find(QStringLiteral("myContactsWidget")));
        QVERIFY(!h().find(QStringLiteral("contactsEmptyState")));
    }

    void editAndDeleteOneOfTwoNamesakes()
    {
        // Two entries with the same name that differ only in user name. The edit must change the
        // one opened, so it cannot be found by name alone.
        const QString two = QStringLiteral("[%1, %2]").arg(entryText(QStringLiteral("Sam"), QStringLiteral("bob")),
                                                           entryText(QStringLiteral("Sam"), QStringLiteral("alice")));
        h().backend().setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"), two);
        openContacts();
        QTRY_COMPARE(viewModel()->korContacts()->count(), 2);
        // Row 1 is the second entry, the one with user name "alice".
        h().click(QStringLiteral("korContactRow1"));
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        QVERIFY(historyLoaded());
        h().click(QStringLiteral("editContactButton"));
        QVERIFY(h().waitFor(QStringLiteral("editContactsDialog")));
        retype(QStringLiteral("editNameFieldInput"), QStringLiteral("Samuel"));
        h().click(QStringLiteral("saveChangesButton"));
        QVERIFY(toasted(QStringLiteral("Contact updated successfully")));
        QVERIFY(gone(QStringLiteral("editContactsDialog")));
        // The decoded order is the stored order: the first namesake is untouched and the second is
        // renamed with its user name kept.
        ContactsList::Read read = ContactsList::decode(stored().value_or(QString()));
        QCOMPARE(read.entries.size(), 2);
        QCOMPARE(read.entries.at(0).name, QStringLiteral("Sam"));
        QCOMPARE(read.entries.at(1).name, QStringLiteral("Samuel"));
        QCOMPARE(read.entries.at(1).usernameText(), QStringLiteral("alice"));

        // A refused save: toast, nothing changed, the dialog stays.
        h().backend().setFault(QStringLiteral("staticUpdateUser"), BackendDouble::Fault::refused, 1);
        const QString before = stored().value_or(QString());
        // After the rename, row 0 is still the entry named "Sam", so the delete targets it.
        h().click(QStringLiteral("korContactRow0"));
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        h().click(QStringLiteral("deleteContactButton"));
        QVERIFY(toasted(QStringLiteral("Error delete contact")));
        // The stored text is byte-identical to the snapshot, and the list still shows both rows.
        QCOMPARE(stored().value_or(QString()), before);
        QCOMPARE(viewModel()->korContacts()->count(), 2);
        QVERIFY(QuickTestUtils::findItem(h().window(), QStringLiteral("contactsDetailsDialog")));

        h().click(QStringLiteral("deleteContactButton"));
        QVERIFY(toasted(QStringLiteral("Contact deleted successfully")));
        QVERIFY(gone(QStringLiteral("contactsDetailsDialog")));
        read = ContactsList::decode(stored().value_or(QString()));
        QCOMPARE(read.entries.size(), 1);
        // Only the renamed namesake remains, proving that the delete removed the entry that was
        // opened.
        QCOMPARE(read.entries.first().name, QStringLiteral("Samuel"));
        QTRY_COMPARE(viewModel()->korContacts()->count(), 1);
    }

    // The add-by-user-name dialog filled in and confirmed, as a user would.
    bool addByUserName(const QString &name, const QString &username)
    {
        // Short-circuits on the first step that fails, so no later click lands on the wrong
        // dialog.
        if (!h().click(QStringLiteral("addNewContactButton")) || !h().click(QStringLiteral("addByUsernameCard"))
            || !h().waitFor(QStringLiteral("addUsernameContactsDialog")))
            return false;
        h().typeInto(QStringLiteral("contactNameFieldInput"), name);
        h().typeInto(QStringLiteral("contactUsernameFieldInput"), username);
        // Confirms only once the debounced check has reported the name valid; an unknown name
        // makes this helper return false after five seconds.
        if (!QTest::qWaitFor([&] { return viewModel()->usernameValidity() == QLatin1String("valid"); }, 5000))
            return false;
        // The result says only that the button was clicked; callers wait for the toast to learn
        // whether the save happened.
        return h().click(QStringLiteral("addContactButton"));
    }

    // It returns a value, so QtTest does not run it as a test even though it sits among the slots.
    QStringList storedElements()
    {
        // When the stored text is not an array, the single "<no array>" marker makes every size
        // and element comparison fail visibly.
        return ContactsList::elementTexts(stored().value_or(QString())).value_or(QStringList{QStringLiteral("<no array>")});
    }

    // Entries another client wrote that this one cannot read stay in the stored
    // list through an edit, a delete and an addition: as they were written, where
    // they were, while the readable ones around them change.
    void unreadableEntriesSurviveEveryChange()
    {
        // Written with isInternal as a string instead of a boolean; the page must list it as
        // neither kind of contact and must keep it as it is.
        const QString legacy = text(
            R"({"name":"Legacy","image":"","username":"carol","address":"","isInternal":"no","addressCurrencyImage":"","coin":"","currency":""})");
        // The entry has spaces around its colons, a unicode escape and only two keys; the stored
        // element must keep that exact spelling.
        const QString partial = text(R"({ "name" : "Zo\u00eb",  "image": "" })");
        // An address entry with a null picture field and no user name; the address section stays
        // empty, so this entry is not listed either.
        const QString other = text(R"({"name":"Old wallet","image":"","address":"bc1q","coin":"btc","currency":"Bitcoin","addressCurrencyImage":null})");
        const QString sam = entryText(QStringLiteral("Sam"), QStringLiteral("bob"));
        const QString ann = entryText(QStringLiteral("Ann"), QStringLiteral("alice"));
        // The separators vary on purpose (comma-space, bare comma, space-comma). Element
        // comparisons hold regardless, because each element's text is compared without the
        // whitespace between elements.
        h().backend().setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"),
                                      QStringLiteral("[%1, %2,%3, %4 , %5]").arg(sam, legacy, ann, partial, other));
        openContacts();
        // Only Sam and Ann are readable app users, so there are two rows, and row 1 is Ann.
        QTRY_COMPARE(viewModel()->korContacts()->count(), 2);
        QCOMPARE(viewModel()->otherContacts()->count(), 0);

        h().click(QStringLiteral("korContactRow1"));
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        QVERIFY(historyLoaded());
        h().click(QStringLiteral("editContactButton"));
        QVERIFY(h().waitFor(QStringLiteral("editContactsDialog")));
        retype(QStringLiteral("editNameFieldInput"), QStringLiteral("Annie"));
        h().click(QStringLiteral("saveChangesButton"));
        QVERIFY(toasted(QStringLiteral("Contact updated successfully")));
        QVERIFY(gone(QStringLiteral("editContactsDialog")));
        // Five elements remain in their original places; only Ann's has changed.
        QStringList elements = storedElements();
        QCOMPARE(elements.size(), 5);
        QCOMPARE(elements.at(0), sam);
        QCOMPARE(elements.at(1), legacy);
        // Only the start of the rewritten element is checked: the new name with its user name and
        // key order kept.
        QVERIFY(elements.at(2).startsWith(text(R"({"name":"Annie","image":"","username":"alice",)")));
        QCOMPARE(elements.at(3), partial);
        QCOMPARE(elements.at(4), other);

        // Row 0 is Sam, the first element, so deleting it shifts every later element down by one.
        h().click(QStringLiteral("korContactRow0"));
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        h().click(QStringLiteral("deleteContactButton"));
        QVERIFY(toasted(QStringLiteral("Contact deleted successfully")));
        QVERIFY(gone(QStringLiteral("contactsDetailsDialog")));
        elements = storedElements();
        // Four elements: the legacy entry is now first, and the partial and address entries keep
        // their order at indexes 2 and 3.
        QCOMPARE(elements.size(), 4);
        QCOMPARE(elements.at(0), legacy);
        QCOMPARE(elements.at(2), partial);
        QCOMPARE(elements.at(3), other);
        QTRY_COMPARE(viewModel()->korContacts()->count(), 1);

        // An addition is appended after all stored elements, unreadable ones included, at index 4.
        QVERIFY(addByUserName(QStringLiteral("Bob Again"), QStringLiteral("bob")));
        QVERIFY(toasted(QStringLiteral("Contact added successfully")));
        QVERIFY(gone(QStringLiteral("addUsernameContactsDialog")));
        elements = storedElements();
        QCOMPARE(elements.size(), 5);
        QCOMPARE(elements.at(0), legacy);
        QVERIFY(elements.at(1).startsWith(text(R"({"name":"Annie",)")));
        QCOMPARE(elements.at(2), partial);
        QCOMPARE(elements.at(3), other);
        QCOMPARE(elements.at(4), entryText(QStringLiteral("Bob Again"), QStringLiteral("bob")));
        QTRY_COMPARE(viewModel()->korContacts()->count(), 2);
        // None of these changes may raise an error toast because of the unreadable entries.
        QVERIFY(h().toastKinds.count(ToastKind::error) == 0);
    }

    // Another client stored a beneficiary with a number beyond the double's range
    // in it (valid JSON). The beneficiaries around it show, an addition goes
    // through, and the odd entry travels in the saved list as it was written.
    void anEntryWithANumberBeyondTheDoublesRangeIsKeptWhole()
    {
        // The extra "rank" key holds 1e400, which is valid JSON but beyond a double's range; the
        // whole element must survive saves as written.
        const QString odd = text(
            R"({"name":"Far","image":"","username":"carol","address":"","isInternal":true,"addressCurrencyImage":"","coin":"","currency":"","status":"","rank":1e400})");
        const QString sam = entryText(QStringLiteral("Sam"), QStringLiteral("bob"));
        const QString ann = entryText(QStringLiteral("Ann"), QStringLiteral("alice"));
        h().backend().setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"),
                                      QStringLiteral("[%1, %2, %3]").arg(sam, odd, ann));
        openContacts();
        QVERIFY(h().waitFor(QStringLiteral("korContactRow1")));
        // Two rows, Sam and Ann; the odd entry is not listed, and the page does not fall back to
        // its empty state.
        QCOMPARE(viewModel()->korContacts()->count(), 2);
        QVERIFY(!QuickTestUtils::findItem(h().window(), QStringLiteral("contactsEmptyState")));

        // Counting saves before the addition proves that exactly one save request carries the
        // list.
        const int saves = h().backend().requestCount(QStringLiteral("staticUpdateUser"));
        QVERIFY(addByUserName(QStringLiteral("Bob Again"), QStringLiteral("bob")));
        QVERIFY(toasted(QStringLiteral("Contact added successfully")));
        QVERIFY(gone(QStringLiteral("addUsernameContactsDialog")));
        QCOMPARE(h().backend().requestCount(QStringLiteral("staticUpdateUser")), saves + 1);
        // Reads the body of the last save request as sent to the double, with key order kept.
        const nlohmann::ordered_json body = h().backend().lastRequest(QStringLiteral("staticUpdateUser"))->json();
        QString sent;
        // Walks every field of the update and keeps the value of the last one seen as the list
        // text that was sent.
        for (const auto &[id, field] : body["staticUpdateUser"]["fields"].items())
            sent = QString::fromStdString(field["value"].get<std::string>());
        // The expected list is the seeded elements verbatim, the odd one still spelling 1e400,
        // followed by the new entry.
        QStringList expected{sam, odd, ann, entryText(QStringLiteral("Bob Again"), QStringLiteral("bob"))};
        // The text sent and the text stored must both split into this same list.
        QCOMPARE(ContactsList::elementTexts(sent).value_or(QStringList{}), expected);
        QCOMPARE(storedElements(), expected);
        // Three rows: Sam, Ann and Bob Again; the odd entry still has no row.
        QTRY_COMPARE(viewModel()->korContacts()->count(), 3);

        // Deleting the beneficiary before it leaves it in place as well.
        h().click(QStringLiteral("korContactRow0"));
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        QVERIFY(historyLoaded());
        h().click(QStringLiteral("deleteContactButton"));
        QVERIFY(toasted(QStringLiteral("Contact deleted successfully")));
        QVERIFY(gone(QStringLiteral("contactsDetailsDialog")));
        expected.removeFirst();
        QCOMPARE(storedElements(), expected);
        QTRY_COMPARE(viewModel()->korContacts()->count(), 2);
        // Neither the addition nor the delete may raise an error toast because of the odd entry.
        QCOMPARE(h().toastKinds.count(ToastKind::error), 0);
    }

    // A stored value that is no list at all is not written over: the addition is
    // refused with a toast that says why, and the value stays as it was.
    void aValueThatIsNoListIsNotWrittenOver_data()
    {
        QTest::addColumn<QString>("value");
        // Truncated JSON that cannot be parsed at all.
        QTest::newRow("not JSON") << QStringLiteral("[{\"name\":\"Sam\",");
        // A single well-formed object rather than an array.
        QTest::newRow("an object") << entryText(QStringLiteral("Sam"), QStringLiteral("bob"));
    }
    void aValueThatIsNoListIsNotWrittenOver()
    {
        QFETCH(QString, value);
        h().backend().setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"), value);
        openContacts();
        // Neither value yields any entries, so the page shows its empty state.
        QVERIFY(h().waitFor(QStringLiteral("contactsEmptyState")));
        const int saves = h().backend().requestCount(QStringLiteral("staticUpdateUser"));
        QVERIFY(addByUserName(QStringLiteral("Bob Again"), QStringLiteral("bob")));
        QVERIFY(toasted(QStringLiteral("Your saved contacts could not be read, so nothing was changed.")));
        // toastKinds runs parallel to toasts, so the kind at the message's index must be the error
        // kind.
        QCOMPARE(h().toastKinds.at(h().toasts.indexOf(
                     QStringLiteral("Your saved contacts could not be read, so nothing was changed."))),
                 int(ToastKind::error));
        // No save request was sent at all, rather than one that was sent and then refused.
        QCOMPARE(h().backend().requestCount(QStringLiteral("staticUpdateUser")), saves);
        // The stored value is exactly what was seeded, compared including its presence.
        QCOMPARE(stored(), std::optional<QString>(value));
        // No loading dialog is left behind by the refused addition.
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        // The add dialog stays open, so the user keeps what was entered.
        QVERIFY(QuickTestUtils::findItem(h().window(), QStringLiteral("addUsernameContactsDialog")));
    }

    // What the double's history holds with the beneficiary shown: by its address
    // when it has one, by its user name when it has one.
    int sharedInTheDouble() const
    {
        // Uses m_harness directly because the method is const and h() is not. It reads the contact
        // currently selected in the view model, so details must be open.
        const ContactsModel contact = AppShell::registeredViewModel<ContactsViewModel>(AppShell::IfNone::none)->selectedContact()->contact;
        // Counts over the double's raw history answer, the "list" array of the JSON it would
        // return.
        const QJsonArray list
            = QJsonDocument::fromJson(m_harness->backend().rawHistoryAnswer(kAlice)).object().value(u"list").toArray();
        return int(std::count_if(list.begin(), list.end(), [&](const QJsonValue &v) {
            const QJsonObject t = v.toObject();
            const QString address = contact.addressText();
            const QString name = contact.usernameText();
            // A transaction counts when the contact's address is its From or To, or when its
            // userName equals the contact's user name. Empty fields never match, so an address
            // contact is matched by address only.
            return (!address.isEmpty() && (t.value(u"From").toString() == address || t.value(u"To").toString() == address))
                || (!name.isEmpty() && t.value(u"userName").toString() == name);
        }));
    }

    // Sums the transactions shown across every day group. It returns -1 when a day key appears
    // twice (for example days A, B, A), so a split day can never equal the double's non-negative
    // count.
    int sharedShown()
    {
        int n = 0;
        QStringList days;
        for (const auto &day : viewModel()->mutualTransactions()->days()) {
            if (days.contains(day.dayKey))
                return -1;
            days << day.dayKey;
            n += int(day.transactions.size());
        }
        return n;
    }

    void detailsShowTheSharedHistory()
    {
        openContacts();
        // The first opening loads the history under the loading dialog, then shows what is shared.
        h().click(QStringLiteral("korContactRow0"));
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        QVERIFY(historyLoaded());
        // More than one shared transaction in the default history, so the grouping check below is
        // meaningful.
        QVERIFY(sharedInTheDouble() > 1);
        QTRY_COMPARE(sharedShown(), sharedInTheDouble());
        QVERIFY(h().waitFor(QStringLiteral("mutualTransactionRow0_0")));
        h().click(QStringLiteral("detailsCloseButton"));
        QVERIFY(gone(QStringLiteral("contactsDetailsDialog")));

        // The next opening picks from the loaded history without asking again.
        const int asked = h().backend().requestCount(QStringLiteral("listRawTransactions"));
        h().click(QStringLiteral("otherContactRow0"));
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        QTRY_COMPARE(sharedShown(), sharedInTheDouble());
        QVERIFY(sharedShown() > 0);
        QCOMPARE(h().backend().requestCount(QStringLiteral("listRawTransactions")), asked);

        // A row opens the transaction's details over the beneficiary's.
        QVERIFY(h().click(QStringLiteral("mutualTransactionRow0_0")));
        QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("TransactionDetails")));
        QVERIFY(h().waitFor(QStringLiteral("transactionDetailsDialog")));
        // The beneficiary's details stay routed beneath the transaction details.
        QVERIFY(appRouter()->hasDialog(QStringLiteral("BeneficiaryDetails")));
        QVERIFY(h().click(QStringLiteral("transactionDetailsClose")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("TransactionDetails")));
        // Checked inside the test as well, so a QML warning is reported against this flow rather
        // than only in cleanup.
        QVERIFY2(h().qmlClean(), h().qmlReport().constData());
    }

    // "Send" in a beneficiary's details and a row of the Send dialog's picker: an app
    // user goes through the currency choice to a Send dialog on "Internal" with the
    // user name; an address opens the Send dialog of its wallet type with the address.
    void sendHandsTheBeneficiaryOver_data()
    {
        QTest::addColumn<bool>("fromPicker");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("internal");
        // The address beneficiary kept as a token: its kind and network reach the dialog.
        QTest::addColumn<bool>("token");
        // The column order is: from the picker, the row to click, whether the contact is an app
        // user, and whether the address entry is stored as a token.
        QTest::newRow("details, app user") << false << "korContactRow0" << true << false;
        QTest::newRow("details, address") << false << "otherContactRow0" << false << false;
        QTest::newRow("picker, app user") << true << "korContactRow0" << true << false;
        QTest::newRow("picker, address") << true << "otherContactRow0" << false << false;
        QTest::newRow("picker, token address") << true << "otherContactRow0" << false << true;
    }
    void sendHandsTheBeneficiaryOver()
    {
        QFETCH(bool, fromPicker);
        QFETCH(QString, row);
        QFETCH(bool, internal);
        QFETCH(bool, token);
        // The default seed decodes to two entries; the app user is at index 0 and the address
        // contact at index 1, as checked below by isInternal.
        ContactsList::Read seeded = ContactsList::decode(stored().value_or(QString()));
        QCOMPARE(seeded.entries.size(), 2);
        if (token) {
            // Rewrites the address entry as a token and stores the re-encoded list before sign-in,
            // so the page reads the rewritten entry.
            ContactsModel &tron = seeded.entries[1];
            tron.address = h().backend().depositAddress(QStringLiteral("bob@example.com"), QStringLiteral("trx"));
            tron.coin = QStringLiteral("usdt");
            tron.currency = QStringLiteral("USDT");
            tron.selectedAssetType = QStringLiteral("token");
            tron.tokenNetwork = QStringLiteral("Tron");
            QVERIFY(h().backend().setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"),
                                                  ContactsList::encode(seeded.entries)));
        }
        // The copy is taken after any rewrite, so the later comparisons use the token fields.
        const ContactsModel beneficiary = seeded.entries.at(internal ? 0 : 1);
        QCOMPARE(beneficiary.isInternal, internal);
        // Zero means no picker was opened; a real handle is checked below for closing.
        int picker = 0;
        if (fromPicker) {
            QVERIFY(h().signInToDashboard());
            // The way a user comes: the Send dialog's "Contacts" link closes it for the picker.
            h().click(QStringLiteral("homeSendButton"));
            QVERIFY(h().click(QStringLiteral("currencyChoiceRow:BTC:Bitcoin")));
            QVERIFY(h().click(QStringLiteral("sendContactsLink")));
            QQuickItem *shown = h().waitFor(QStringLiteral("sendContactsDialog"));
            QVERIFY(shown);
            // The picker's router handle is kept so that the test can later show this very dialog
            // closed.
            picker = shown->property("dialogHandle").toInt();
            QVERIFY(appRouter()->isOpen(picker));
            // Choosing the contacts link closed the Send dialog; only the picker is open.
            QVERIFY(!appRouter()->hasDialog(QStringLiteral("Send")));
            QVERIFY(h().waitFor(QStringLiteral("contactsSectionHeader")));
            // Both sections laid out before the row is aimed at.
            QVERIFY(h().waitFor(QStringLiteral("otherContactRow0")));
            QVERIFY(h().click(row));
        } else {
            openContacts();
            QVERIFY(h().click(row));
            QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
            QVERIFY(historyLoaded());
            QVERIFY(h().click(QStringLiteral("detailsSendButton")));
        }
        // The dialog the row was chosen from closes before the Send path goes on.
        QVERIFY(gone(fromPicker ? QStringLiteral("sendContactsDialog") : QStringLiteral("contactsDetailsDialog")));
        if (picker)
            QVERIFY(!appRouter()->isOpen(picker));
        // An app user first needs a currency, so the currency choice opens before any Send dialog.
        // On failure the message lists the routed dialogs.
        if (internal) {
            QVERIFY2(h().waitFor(QStringLiteral("currencyChoiceDialog")), qPrintable(appRouter()->paths().join(u' ')));
            QVERIFY(!appRouter()->hasDialog(QStringLiteral("Send")));
            // Choosing ETH makes the expected coin "eth" for app users.
            QVERIFY(h().click(QStringLiteral("currencyChoiceRow:ETH:Ethereum")));
        }
        QVERIFY(h().waitFor(QStringLiteral("sendDialog")));
        // The currency choice is closed once the Send dialog is shown.
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("CurrencyChoice")));
        SendViewModel *send = AppShell::registeredViewModel<SendViewModel>(AppShell::IfNone::none);
        QVERIFY(send);
        QCOMPARE(send->isInternal(), internal);
        // Sending type index 1 means internal and 0 means address.
        QCOMPARE(send->sendingTypeIndex(), internal ? 1 : 0);
        // An address contact keeps its stored coin: in the token row that is the "usdt" written
        // above, compared with the dialog's coin in lower case.
        QCOMPARE(send->coinCode().toLower(), internal ? QStringLiteral("eth") : beneficiary.coin);
        QCOMPARE(send->isToken(), token);
        if (token)
            QCOMPARE(send->currencyNetwork(), beneficiary.tokenNetwork);
        // App users are sent to by user name and address contacts by address; neither may be
        // empty.
        const QString recipient = internal ? beneficiary.usernameText() : beneficiary.addressText();
        QVERIFY(!recipient.isEmpty());
        QCOMPARE(send->recipient(), recipient);
        // The field on screen shows it too.
        QQuickItem *field = h().waitFor(internal ? QStringLiteral("sendUsernameField") : QStringLiteral("sendAddressField"));
        QVERIFY(field);
        // Retried because the field's text is bound after the dialog appears.
        QTRY_COMPARE(field->property("text").toString(), recipient);
        if (internal)
            QVERIFY(!send->usernameIsEmpty());
        // Handing the contact over must not refresh any quote.
        QCOMPARE(send->quoteRefreshCount(), 0);
    }

    // "Add New Contact" keeps the width given for its language, and grows where
    // the language's label would not fit on one line in it.
    void addButtonLabelFitsOnOneLine_data()
    {
        QTest::addColumn<QString>("locale");
        // A mix of left-to-right and right-to-left locales with labels of different lengths.
        for (const char *locale : {"en_US", "es_AR", "ar_AE", "ur_PK", "hi_IN", "pt_BR", "ru_RU"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void addButtonLabelFitsOnOneLine()
    {
        QFETCH(QString, locale);
        openContacts();
        // The locale is switched after the page is open, so the button must relayout in place.
        h().setLocale(locale);
        QQuickItem *button = h().waitFor(QStringLiteral("addNewContactButton"));
        QVERIFY(button);
        QQuickItem *label = button->findChild<QQuickItem *>(QStringLiteral("buttonLabel"));
        QVERIFY(label);
        // The label must first show the translated text, otherwise the line checks below would
        // measure the previous language.
        QTRY_COMPARE(label->property("text").toString(), Localization::i18n(QStringLiteral("Add New Contact")));
        QTRY_COMPARE(label->property("lineCount").toInt(), 1);
        QVERIFY(!label->property("truncated").toBool());
        // The button may grow past the width given for the locale, but it is never narrower than
        // that width.
        QVERIFY(button->width() >= viewModel()->addButtonWidth(locale));
        QVERIFY(label->height() <= button->height());
        // Reset inside the test as well as in cleanup, so later rows start in English.
        h().setLocale(QStringLiteral("en_US"));
    }

    // A contact with no history in common: the empty state's picture and line stand
    // clear of "Edit Contact" below them at every size.
    void detailsWithNothingShared_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("entry");
        // An address takes two or three lines under the name, leaving the history less room.
        const QString byAddress = QStringLiteral(
            R"({"name":"Paper wallet","image":"","username":null,"address":"0x9a3f5e1c0b7d2468ace13579bdf02468ace13579",)"
            R"("isInternal":false,"addressCurrencyImage":"","coin":"ETH","currency":"Ethereum","status":"",)"
            R"("selectedAssetType":"coin","tokenNetwork":""})");
        // Each locale is run with an app-user contact and with an address contact, the names built
        // as "<locale> by user name" and "<locale> by address".
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            QTest::addRow("%s by user name", locale)
                << QString::fromLatin1(locale) << entryText(QStringLiteral("Carol"), QStringLiteral("carol"));
            QTest::addRow("%s by address", locale) << QString::fromLatin1(locale) << byAddress;
        }
    }
    void detailsWithNothingShared()
    {
        QFETCH(QString, locale);
        QFETCH(QString, entry);
        // Seeds one contact with no history in common with the signed-in user.
        h().backend().setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"),
                                      QStringLiteral("[%1]").arg(entry));
        openContacts();
        h().setLocale(locale);
        // Exactly one contact in either section; whichever it is gets selected through the view
        // model.
        QTRY_COMPARE(viewModel()->korContacts()->count() + viewModel()->otherContacts()->count(), 1);
        if (viewModel()->korContacts()->count() == 1)
            viewModel()->selectContact(0);
        else
            viewModel()->selectOtherContact(0);
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        QVERIFY(historyLoaded());
        // The empty state appears once the history has loaded with nothing shared.
        QVERIFY(h().waitFor(QStringLiteral("mutualEmptyState")));
        QCOMPARE(viewModel()->mutualTransactions()->count(), 0);
        // A fixed pause before anything is measured.
        QTest::qWait(400);
        // The empty state's line stands as far above "Edit Contact" as the two buttons
        // stand apart, at every size.
        QQuickItem *line = nullptr;
        // The line is found among the empty state's direct children by its translated text.
        for (QQuickItem *item : h().find(QStringLiteral("mutualEmptyState"))->childItems()) {
            if (item->property("text").toString() == Localization::i18n(QStringLiteral("No mutual transactions found")))
                line = item;
        }
        QVERIFY(line);
        QQuickItem *edit = h().find(QStringLiteral("editContactButton"));
        QQuickItem *remove = h().find(QStringLiteral("deleteContactButton"));
        QVERIFY(edit && remove);
        for (const QSize &size : DashboardTest::Harness::screenshotSizes()) {
            h().resize(size.width(), size.height());
            QTRY_COMPARE(h().window()->size(), size);
            QVERIFY(QuickTestUtils::waitUntilLaidOut(h().window()));
            // The gap between the buttons is the delete button's top minus the edit button's
            // bottom. For example, if the edit button spans 560 to 600 and the delete button
            // starts at 616, the gap is 16.
            const qreal buttonsApart = remove->mapToScene(QPointF(0, 0)).y() - edit->mapToScene(QPointF(0, edit->height())).y();
            // The line's clearance is the edit button's top minus the line's bottom. With the edit
            // button at 560, a line ending at 544 stands 16 clear and passes; 0.5 px allows for
            // fractional positions.
            const qreal lineClear = edit->mapToScene(QPointF(0, 0)).y() - line->mapToScene(QPointF(0, line->height())).y();
            QVERIFY2(lineClear >= buttonsApart - 0.5,
                     qPrintable(QStringLiteral("%1x%2: %3 px above Edit Contact, the buttons %4 apart")
                                    .arg(size.width()).arg(size.height()).arg(lineClear).arg(buttonsApart)));
        }
        // The picture name depends on which section held the contact.
        h().screenshotAtEverySize(viewModel()->korContacts()->count() == 1 ? QStringLiteral("contacts_details_empty")
                                                                           : QStringLiteral("contacts_details_empty_address"));
        h().setLocale(QStringLiteral("en_US"));
        QVERIFY2(h().qmlClean(), h().qmlReport().constData());
        QVERIFY2(h().layoutClean(), h().layoutReport().constData());
    }

    // The wallet-type chooser at the sizes a user opens it: a box as tall as its
    // content where the add dialog beneath has the room, never past that dialog's
    // edges (a third of a 4K window stood past them), showing four rows or more at
    // the opening size and the minimum, before and after a resize; its whole
    // content (title, close button, search and rows) scrolls together, every row
    // reachable by scrolling the box, and every currency with a picture
    // (Litecoin's, whose address the server no longer answers, its code on a disc).
    void theWalletTypeChooserScrollsWholeInItsBox_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        // Both locales are run at two common window sizes; one large window is added in English
        // only.
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
                QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
        }
        QTest::addRow("en_US 3840x2160") << QStringLiteral("en_US") << QSize(3840, 2160);
    }

    void theWalletTypeChooserScrollsWholeInItsBox()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        openContacts();
        h().setLocale(locale);
        h().resize(size.width(), size.height());
        QTRY_COMPARE(h().window()->size(), size);
        QVERIFY(h().click(QStringLiteral("addNewContactButton")));
        QVERIFY(h().click(QStringLiteral("addByAddressCard")));
        QVERIFY(h().waitFor(QStringLiteral("addAddressContactsDialog")));
        // Clicks where the box is drawn, and the chooser sheet must open from it.
        QVERIFY(h().clickDrawn(QStringLiteral("walletTypeBox")));
        QQuickItem *sheet = h().waitFor(QStringLiteral("networksBottomSheet"));
        QVERIFY(sheet);
        const int rows = viewModel()->walletTypes()->count();
        // The chooser lists six wallet types; the row loops below depend on that count.
        QCOMPARE(rows, 6);
        QTest::qWait(400);
        // Maps an item's own rectangle into window coordinates, so rectangles of different items
        // can be compared.
        const auto inWindow = [&](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        QQuickItem *scroll = h().find(QStringLiteral("walletTypeScroll"));
        QVERIFY(scroll);
        // Whole rows inside the box, the list at its start.
        const auto rowsShown = [&] {
            int shown = 0;
            for (int i = 0; i < rows; ++i) {
                QQuickItem *row = h().find(QStringLiteral("walletTypeRow%1").arg(i), false);
                if (row && inWindow(scroll).adjusted(-1, -1, 1, 1).contains(inWindow(row)))
                    ++shown;
            }
            return shown;
        };
        // Returns an empty string when the box fits, or otherwise the first reason it does not,
        // followed by both rectangles and the size.
        const auto standsWithin = [&](const QSize &at) -> QString {
            QQuickItem *dialog = h().find(QStringLiteral("addAddressContactsDialog"));
            if (!dialog)
                return QStringLiteral("no add dialog");
            const QRectF box = inWindow(sheet), beneath = inWindow(dialog);
            const QString where = QStringLiteral(" (the box at %1, the dialog at %2, %3x%4)")
                                      .arg(LayoutCheck::rectText(box), LayoutCheck::rectText(beneath))
                                      .arg(at.width()).arg(at.height());
            // The box must lie within the window's height at the size being checked.
            if (box.top() < 0 || box.bottom() > at.height())
                return QStringLiteral("past the window") + where;
            // The box must also stay within the add dialog beneath it, with 1 px of slack.
            if (box.top() < beneath.top() - 1 || box.bottom() > beneath.bottom() + 1)
                return QStringLiteral("past the dialog beneath") + where;
            // At heights of 720 or less, at least four whole rows must show.
            if (at.height() <= 720 && rowsShown() < 4)
                return QStringLiteral("%1 rows shown").arg(rowsShown()) + where;
            return QString();
        };
        // Evaluated a second time only to build the message when it fails.
        QTRY_VERIFY2(standsWithin(size).isEmpty(), qPrintable(standsWithin(size)));
        // Resized while it is open, and back.
        for (const QSize other : {size == QSize(800, 700) ? QSize(1280, 720) : QSize(800, 700), size}) {
            h().resize(other.width(), other.height());
            QTRY_COMPARE(h().window()->size(), other);
            QTRY_VERIFY2(standsWithin(other).isEmpty(), qPrintable(standsWithin(other)));
        }

        // The title row and the search lie in the same scrolled content as the rows.
        QQuickItem *search = h().find(QStringLiteral("walletTypeSearchField"));
        QQuickItem *close = h().find(QStringLiteral("walletTypeCloseButton"));
        QVERIFY(search && close);
        // The search field and close button must be descendants of the scroll view, so they scroll
        // with the rows.
        for (QQuickItem *part : {search, close})
            QVERIFY2(scroll->isAncestorOf(part), qPrintable(part->objectName()));
        const QRectF view = inWindow(scroll);
        QVERIFY(view.contains(inWindow(search)));
        QVERIFY(view.contains(inWindow(close)));

        // Litecoin's row shows its code where its icon would be.
        int litecoin = -1;
        // Finds the row whose model name is "Litecoin"; the loop keeps the last match.
        for (int i = 0; i < rows; ++i) {
            if (viewModel()->walletTypes()->data(viewModel()->walletTypes()->index(i), WalletTypesModel::NameRole).toString()
                == QLatin1String("Litecoin"))
                litecoin = i;
        }
        QVERIFY(litecoin >= 0);
        QQuickItem *monogram = nullptr;
        // Assigns inside the retry so that the monogram found is kept for the checks below.
        QTRY_VERIFY((monogram = QuickTestUtils::findItem(h().find(QStringLiteral("walletTypeRow%1").arg(litecoin), false),
                                                         QStringLiteral("coinMonogram"))));
        // The first child of the monogram holds its letters.
        QQuickItem *letters = monogram->childItems().value(0);
        QVERIFY(letters);
        QCOMPARE(letters->property("text").toString(), QStringLiteral("LTC"));
        h().screenshot(QStringLiteral("contacts_wallet_type_top_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height()));

        // Every row can be scrolled into the box; the header goes up with them.
        const QRectF searchBefore = inWindow(search);
        // Scrolls each row into view in turn; each must then lie inside the view with 1 px trimmed
        // from its edges.
        for (int i = 0; i < rows; ++i) {
            const QString name = QStringLiteral("walletTypeRow%1").arg(i);
            QVERIFY(h().ensureVisible(name));
            QQuickItem *row = h().find(name, false);
            QVERIFY(row);
            QTRY_VERIFY2(view.contains(inWindow(row).adjusted(1, 1, -1, -1)), qPrintable(name));
        }
        const qreal scrolled = scroll->property("contentY").toReal();
        // Either the content scrolled, or all six rows fit in the box without scrolling.
        QVERIFY2(scrolled > 0 || rowsShown() == rows, "the content is taller than the box");
        // The search field moved up by exactly the scrolled distance, so it lies in the same
        // content as the rows.
        QCOMPARE(inWindow(search).top(), searchBefore.top() - scrolled);
        h().screenshot(QStringLiteral("contacts_wallet_type_end_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height()));

        // Scrolls back to the top so that the close button is reachable before it is clicked.
        scroll->setProperty("contentY", 0);
        QVERIFY(h().click(QStringLiteral("walletTypeCloseButton")));
        QVERIFY(gone(QStringLiteral("networksBottomSheet")));
        h().setLocale(QStringLiteral("en_US"));
        QVERIFY2(h().layoutClean(), h().layoutReport().constData());
    }

    // Every screen and dialog at every size of the screenshot runs, one start per
    // language, each picture checked.
    void screenshots_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "ar_AE", "ru_RU"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }

    // Pictures of each state in one run per language, ending with both contacts deleted.
    void screenshots()
    {
        QFETCH(QString, locale);
        openContacts();
        h().setLocale(locale);
        h().resize(1280, 720);
        QVERIFY(h().waitFor(QStringLiteral("contactsPage")));
        // A toast of the row before (a contact deleted) is not part of these screens.
        QTRY_VERIFY_WITH_TIMEOUT(!ToastQueue::instance()->isShowing() && ToastQueue::instance()->pendingCount() == 0,
                                 15000);
        // Each shot waits 400 ms and then photographs the window at every harness size.
        auto shoot = [&](const QString &name) {
            QTest::qWait(400);
            h().screenshotAtEverySize(name);
        };
        // The picture run starts from the default seed of one app user and one address contact.
        QTRY_COMPARE(viewModel()->korContacts()->count(), 1);
        shoot(QStringLiteral("contacts_page"));
        viewModel()->searchContacts(QStringLiteral("bob"));
        shoot(QStringLiteral("contacts_searching"));
        // Clears the search so that the dialogs below open over the full list.
        viewModel()->searchContacts(QString());

        viewModel()->openAddChoice();
        QVERIFY(h().waitFor(QStringLiteral("addContactsDialog")));
        shoot(QStringLiteral("contacts_add_choice"));
        viewModel()->chooseAddByUsername();
        QVERIFY(h().waitFor(QStringLiteral("addUsernameContactsDialog")));
        shoot(QStringLiteral("contacts_add_by_username"));
        viewModel()->closeAddDialog();
        viewModel()->openAddChoice();
        viewModel()->chooseAddByAddress();
        QVERIFY(h().waitFor(QStringLiteral("addAddressContactsDialog")));
        shoot(QStringLiteral("contacts_add_by_address"));
        viewModel()->openWalletTypeChooser();
        QVERIFY(h().waitFor(QStringLiteral("networksBottomSheet")));
        shoot(QStringLiteral("contacts_wallet_type"));
        viewModel()->closeAddDialog();
        QVERIFY(gone(QStringLiteral("addAddressContactsDialog")));

        // The first opening loads the history under the loading dialog, so the details are closed
        // and opened again for a picture without it.
        viewModel()->selectOtherContact(0);
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        QVERIFY(historyLoaded());
        viewModel()->closeDetails();
        viewModel()->selectOtherContact(0);
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        // Exactly one shared transaction with the address contact is expected.
        QTRY_COMPARE(viewModel()->mutualTransactions()->count(), 1);
        shoot(QStringLiteral("contacts_details"));
        // The address stands under the name, from the same edge: the left in
        // English, the right in Arabic.
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            h().resize(size.width(), size.height());
            QTRY_COMPARE(h().window()->size(), size);
            QQuickItem *name = h().find(QStringLiteral("detailsName"));
            QQuickItem *line = h().find(QStringLiteral("detailsLine"));
            QVERIFY(name && line);
            // Where its letters stand: the line's box placed in the item by its alignment.
            auto letters = [](QQuickItem *text) {
                // Items that are not Text themselves are measured through their first child.
                QQuickItem *label = text->inherits("QQuickText") ? text : text->childItems().value(0);
                const qreal width = label->property("contentWidth").toReal();
                const int align = label->property("effectiveHorizontalAlignment").toInt();
                const qreal x = (align & Qt::AlignRight) ? label->width() - width
                    : (align & Qt::AlignHCenter)         ? (label->width() - width) / 2
                                                         : 0;
                return label->mapRectToScene(QRectF(x, 0, width, label->height()));
            };
            const QRectF nameAt = letters(name), lineAt = letters(line);
            const bool fromRight = locale == QLatin1String("ar_AE");
            // Right-to-left compares right edges and left-to-right compares left edges; a
            // difference of up to 2 px passes.
            const qreal apart = fromRight ? nameAt.right() - lineAt.right() : lineAt.left() - nameAt.left();
            QVERIFY2(std::abs(apart) <= 2, qPrintable(QStringLiteral("%1 %2x%3: the address starts %4 px from the name")
                                                          .arg(locale).arg(size.width()).arg(size.height()).arg(apart)));
        }
        // Restored to the starting size so the edit picture matches the other shots.
        h().resize(1280, 720);
        QTRY_COMPARE(h().window()->size(), QSize(1280, 720));
        viewModel()->editFromDetails();
        QVERIFY(h().waitFor(QStringLiteral("editContactsDialog")));
        shoot(QStringLiteral("contacts_edit"));
        viewModel()->closeEdit();
        QVERIFY(gone(QStringLiteral("editContactsDialog")));

        viewModel()->selectContact(0);
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        // Deleting both contacts through the view model leaves the stored value as an empty array,
        // and the page shows its empty state.
        viewModel()->deleteTapped();
        QVERIFY(gone(QStringLiteral("contactsDetailsDialog")));
        viewModel()->selectOtherContact(0);
        QVERIFY(h().waitFor(QStringLiteral("contactsDetailsDialog")));
        viewModel()->deleteTapped();
        QVERIFY(gone(QStringLiteral("contactsDetailsDialog")));
        QVERIFY(h().waitFor(QStringLiteral("contactsEmptyState")));
        QCOMPARE(stored(), std::optional<QString>(QStringLiteral("[]")));
        shoot(QStringLiteral("contacts_empty"));
        h().setLocale(QStringLiteral("en_US"));
        QVERIFY2(h().layoutClean(), h().layoutReport().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Uses the Basic Quick Controls style, so the pictures do not depend on the platform's native
    // style.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // QStandardPaths test mode sends standard locations to test directories, away from the user's
    // real ones.
    QStandardPaths::setTestModeEnabled(true);
    TestBeneficiariesFlows test;
    // Runs every test slot of the class with the command-line arguments, and returns the number of
    // failures as the exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_beneficiaries_flows.moc"
