/*
 * Tests the contacts view model against a canned backend and a global session cubit. Each test
 * signs in a session whose contacts detail holds a JSON list text. It builds a view model on the
 * backend's repository, drives it through its public calls, and checks the split sections, the
 * list text sent to the save endpoint, the stored session list and the toasts. Replies are queued
 * with answer() before the call expected to send a request. Static helpers for shared history, row
 * texts and image filtering are called directly, without a session.
 */
#include "../../auth/canned_backend.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/models/session.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/contacts/contacts_view_model.h"
#include "utilities/network_images.h"

#include <QSignalSpy>
#include <QStandardPaths>

// Raw texts go through a function: moc cannot read them inside a macro.
static QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

using namespace CannedTest;
using Json = nlohmann::ordered_json;

namespace {

// Builds one stored entry. ordered_json keeps the insertion order of keys, so dumps list fields in
// this order. A null username or address becomes JSON null. App users (internal) get empty
// currency fields, while external entries get the Ethereum fields. For example, entry("Cold",
// nullptr, "0xabc…", false) gives a null username and coin "eth".
Json entry(const char *name, const char *username, const char *address, bool internal)
{
    return Json{{"name", name},
                {"image", ""},
                {"username", username ? Json(username) : Json(nullptr)},
                {"address", address ? Json(address) : Json(nullptr)},
                {"isInternal", internal},
                {"addressCurrencyImage", internal ? "" : "https://icons.example/eth.png"},
                {"coin", internal ? "" : "eth"},
                {"currency", internal ? "" : "Ethereum"},
                {"status", ""},
                {"selectedAssetType", internal ? "" : "coin"},
                {"tokenNetwork", ""}};
}

// Joins the compact dumps with ", " inside brackets, so two entries give "[{…}, {…}]". The add
// test appends to this text and compares the result exactly against what was sent, so the
// separator must match the one the view model writes.
QString listText(std::initializer_list<Json> entries)
{
    QStringList parts;
    for (const Json &e : entries)
        parts << QString::fromStdString(e.dump());
    return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
}

// One currencyList item. Its icon text is built from the coin code.
Json currency(const char *name, const char *coin, const char *type, const char *network)
{
    return Json{{"name", name},     {"coin", coin},       {"type", type},
                {"network", network}, {"icon", std::string("https://icons.example/") + coin + ".png"}};
}

// The stored list goes in as raw text under details.contacts.value. The three currencies (two
// coins on their own networks and a token on Tron) are what the wallet type tests match networks
// and searches against.
Json sessionJson(const QString &contacts)
{
    return Json{{"details", {{"contacts", {{"type", "contacts"}, {"value", contacts.toStdString()}}}}},
                {"currencyList",
                 Json::array({currency("Bitcoin", "btc", "coin", "Bitcoin"), currency("Ethereum", "eth", "coin", "Ethereum"),
                              currency("Tether", "usdt", "token", "Tron")})}};
}

// Reply to a save: status 1 with a session carrying the given list text. After the save, the
// stored contacts read back as exactly that text.
QByteArray savedAnswer(const QString &contacts)
{
    return QByteArray::fromStdString(Json{{"status", 1}, {"msg", "Profile updated"}, {"session", sessionJson(contacts)}}.dump());
}

// Names in row order, used to check both the split and the filtering.
QStringList names(const ContactsListModel *model)
{
    QStringList out;
    for (const ContactsRow &row : model->rows())
        out << row.contact.name;
    return out;
}

// Two app users both named Bob, with different usernames, around one external entry. Stored
// positions are 0, 1 and 2, so tests can tell that edits and deletes act on the chosen position
// rather than on the name.
const QString kTwoBobs = listText({entry("Bob", "bob", "", true), entry("Cold", nullptr, "0xabc0000000000000000001", false),
                                   entry("Bob", "bobby", "", true)});

} // namespace

// The beneficiary lists: reading from the session, search, the debounced checks,
// and saves that act on the chosen entry and change nothing when refused.
class TestContactsViewModel : public QObject {
    Q_OBJECT

    std::unique_ptr<CannedBackend> m_backend;
    // Collects every toast shown during one test. The second value of each pair is 1 for the
    // success toasts and 0 for the refusals these tests expect.
    std::unique_ptr<ToastLog> m_toasts;
    // Rebuilt by each signIn. cleanup releases it before the backend whose repository it was built
    // on.
    std::unique_ptr<ContactsViewModel> m_vm;

    // The session is pushed into the global cubit before the view model exists, so whatever the
    // view model reads on construction or in openPage is this list. Every test that touches the
    // view model calls this first.
    void signIn(const QString &contacts)
    {
        // Dereferences the parse result without a check, so sessionJson must always give a session
        // that parses.
        AppShell::sessionCubit()->onUpdateSession(*Session::fromJson(sessionJson(contacts)));
        m_vm = std::make_unique<ContactsViewModel>(m_backend->app->repository());
        m_vm->openPage();
    }

    QString storedContacts() const
    {
        // Dereferences details and contacts unchecked. It is meaningful only after a signIn, and
        // it gives an empty text when the value is unset.
        return AppShell::sessionCubit()->session().details->contacts->value.value_or(QString());
    }

    // The list text the last save sent.
    QString sentList() const
    {
        // Takes the first field of the last staticUpdateUser request as the list text. It gives an
        // empty text when no save was sent.
        const auto fields = m_backend->lastFields("staticUpdateUser");
        return fields.isEmpty() ? QString() : QString::fromStdString(fields.first().second.get<std::string>());
    }

    bool waitForSave()
    {
        // The spy is made after the triggering call, so an emission made synchronously inside that
        // call would be missed. These waits rely on answers arriving through the event loop, and
        // they fail after five seconds with no emission.
        QSignalSpy spy(m_vm.get(), &ContactsViewModel::saveAnswered);
        return spy.wait(5000);
    }

    bool waitForCheck()
    {
        QSignalSpy spy(m_vm.get(), &ContactsViewModel::checkAnswered);
        return spy.wait(5000);
    }

private slots:
    // Test mode points QStandardPaths at test locations, so runs do not write into the user's real
    // data folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_backend = std::make_unique<CannedBackend>();
        m_toasts = std::make_unique<ToastLog>();
        // Toast texts are compared literally in English, so the locale is fixed before every test.
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void cleanup()
    {
        m_vm.reset();
        m_backend.reset();
        m_toasts.reset();
    }

    void readsAndSplitsTheStoredList()
    {
        // Positions are 0 for Bob (bob), 1 for Cold and 2 for Bob (bobby). App users go to the kor
        // section and the others go to the other section.
        signIn(kTwoBobs);
        QCOMPARE(m_vm->allContactsList().size(), 3);
        QCOMPARE(names(m_vm->korContacts()), (QStringList{"Bob", "Bob"}));
        QCOMPARE(names(m_vm->otherContacts()), QStringList{"Cold"});
        // place is the entry's index in the full stored list: the second kor row is bobby at
        // stored position 2.
        QCOMPARE(m_vm->korContacts()->rows().at(1).place, 2);
        const QModelIndex first = m_vm->korContacts()->index(0);
        // The user line adds a suffix to the username.
        QCOMPARE(first.data(ContactsListModel::UserLineRole).toString(), QStringLiteral("bob.korvalent"));
        // The 23-character address is shortened to its first six characters, an ellipsis, then its
        // last four: "0xabc0" and "0001".
        QCOMPARE(m_vm->otherContacts()->index(0).data(ContactsListModel::AddressLineRole).toString(),
                 QStringLiteral("0xabc0...0001"));
        QVERIFY(m_vm->showsSections());
    }

    void aProfileWithoutAReadableListShowsTheEmptyState()
    {
        // Text that is not valid JSON is read as an empty list, not as an error.
        signIn(QStringLiteral("{broken"));
        QCOMPARE(m_vm->allContactsCount(), 0);
        QVERIFY(!m_vm->showsSections());
        QCOMPARE(m_vm->korContacts()->count(), 0);
    }

    void searchMatchesNamesAndUserNamesInAnyCase()
    {
        signIn(kTwoBobs);
        // The match is case-insensitive and covers usernames: "BOBBY" finds only the bobby entry,
        // which keeps its stored position 2.
        m_vm->searchContacts(QStringLiteral("BOBBY"));
        QCOMPARE(m_vm->korContacts()->rows().size(), 1);
        QCOMPARE(m_vm->korContacts()->rows().first().place, 2);
        QCOMPARE(m_vm->otherContacts()->count(), 0);
        m_vm->searchContacts(QStringLiteral("cOl"));
        QCOMPARE(names(m_vm->otherContacts()), QStringList{"Cold"});
        m_vm->searchContacts(QStringLiteral("nobody"));
        QCOMPARE(m_vm->allContactsCount(), 0);
        // With nothing matching, the rows are empty, but the sections still show because that
        // depends on the full list, which keeps all three entries.
        QVERIFY(m_vm->showsSections());
        QCOMPARE(m_vm->allContactsList().size(), 3);
        m_vm->searchContacts(QString());
        QCOMPARE(m_vm->allContactsCount(), 3);
    }

    void userNameCheckWaitsForTheTypingToPause()
    {
        // "[]" is a readable empty list, unlike the broken text above.
        signIn(QStringLiteral("[]"));
        m_vm->openAddUsername();
        QSignalSpy sent(m_vm.get(), &ContactsViewModel::checkSent);
        // Two edits in a row restart the pending check, so only the last text is sent.
        m_vm->usernameEdited(QStringLiteral("al"));
        m_vm->usernameEdited(QStringLiteral("alice"));
        QVERIFY(m_vm->checkPending());
        QCOMPARE(sent.size(), 0);
        // Queued before the debounce fires, so the one request it sends gets this reply.
        m_backend->answer(R"({"status":0,"username":"alice"})");
        QVERIFY(waitForCheck());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().first().toString(), QStringLiteral("alice"));
        // Status 0 means an app user holds the name, which shows as "valid" with mark 1.
        QCOMPARE(m_vm->usernameValidity(), QStringLiteral("valid"));
        QCOMPARE(m_vm->usernameMark(), 1);
        // Clearing the field resets the mark and cancels any pending check.
        m_vm->usernameEdited(QString());
        QCOMPARE(m_vm->usernameMark(), 0);
        QVERIFY(!m_vm->checkPending());
    }

    void userNameCheckAnswers_data()
    {
        // Status 1 (nobody holds the name) gives "invalid". A failed request or a status given as
        // text leaves validity empty. "HTTP500" is a marker the test turns into a 500 reply.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("validity");
        QTest::newRow("nobody has it") << QByteArray(R"({"status":1,"username":"x"})") << "invalid";
        QTest::newRow("an app user has it") << QByteArray(R"({"status":0,"username":"x"})") << "valid";
        QTest::newRow("the request failed") << QByteArray("HTTP500") << "";
        QTest::newRow("unreadable") << QByteArray(R"({"status":"0"})") << "";
    }

    void userNameCheckAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, validity);
        signIn(QStringLiteral("[]"));
        m_vm->openAddUsername();
        // The reply is queued before the edit, so the debounced check that follows receives it.
        if (answer == "HTTP500")
            m_backend->answer(Answer::json(500, R"({"status":0})"));
        else
            m_backend->answer(answer);
        m_vm->usernameEdited(QStringLiteral("carol"));
        QVERIFY(waitForCheck());
        QCOMPARE(m_vm->usernameValidity(), validity);
        // Queued ahead of the tap for the "valid" row, whose tap sends a save. For the other rows
        // the tap is refused and nothing is sent.
        m_backend->answer(savedAnswer(QStringLiteral("[]")));
        m_vm->setNameText(QStringLiteral("Carol"));
        m_vm->addUsernameTapped();
        // Only "valid" lets the add through. An empty validity is refused just like "invalid".
        if (validity != QLatin1String("valid"))
            QCOMPARE(m_toasts->toasts(), toasts({{"Username does not exist", 0}}));
        else
            QVERIFY(waitForSave());
    }

    void anAnswerForAnotherTextIsDropped()
    {
        signIn(QStringLiteral("[]"));
        m_vm->openAddUsername();
        m_vm->usernameEdited(QStringLiteral("carol"));
        m_vm->usernameEdited(QStringLiteral("carolyn"));
        // The answer for "carol" arrives while "carolyn" is in the field.
        m_backend->answer(R"({"status":0,"username":"carol"})");
        // Sends the check for the older text directly, while the field already holds "carolyn".
        // Its reply must not mark the new text as checked.
        m_vm->checkUserNameAvailability(QStringLiteral("carol"));
        QVERIFY(waitForCheck());
        QCOMPARE(m_vm->usernameValidity(), QString());
        // Pressing "Add Contact" before the check of the new text has come back saves nothing.
        m_vm->setNameText(QStringLiteral("Carol"));
        m_vm->addUsernameTapped();
        QCOMPARE(m_toasts->toasts(), toasts({{"Username does not exist", 0}}));
    }

    void addingAnAppUserAppendsItToTheStoredList()
    {
        signIn(kTwoBobs);
        // A search is active before the add, so the test can show that a successful save restores
        // the full list.
        m_vm->searchContacts(QStringLiteral("cold"));
        m_vm->openAddUsername();
        // Trailing blanks are dropped from the name saved for a new entry, as the expected text's
        // "Carol Ann" shows.
        m_vm->setNameText(QStringLiteral("Carol Ann  "));
        m_backend->answer(R"({"status":0,"username":"carol"})");
        m_vm->usernameEdited(QStringLiteral("carol"));
        QVERIFY(waitForCheck());
        m_vm->addUsernameTapped();
        // Saving is flagged as soon as the tap sends the request, before any reply.
        QVERIFY(m_vm->isSaving());
        // chopped(1) removes the closing bracket so the new entry can be appended with the same ",
        // " separator. The new app-user entry holds an empty address, not null.
        const QString expected = kTwoBobs.chopped(1)
            + text(R"(, {"name":"Carol Ann","image":"","username":"carol","address":"","isInternal":true,)"
                             R"("addressCurrencyImage":"","coin":"","currency":"","status":"","selectedAssetType":"","tokenNetwork":""}])");
        m_backend->answer(savedAnswer(expected));
        QVERIFY(waitForSave());
        QCOMPARE(sentList(), expected);
        QCOMPARE(storedContacts(), expected);
        // The whole list shows again, though the search field still holds text.
        QCOMPARE(names(m_vm->korContacts()), (QStringList{"Bob", "Bob", "Carol Ann"}));
        QCOMPARE(m_toasts->toasts(), toasts({{"Contact added successfully", 1}}));
    }

    void aRefusedSaveChangesNothing_data()
    {
        // how selects the failure: 0 is a reply with status 0, 1 is an HTTP 500, and 2 is a
        // connection that closes unanswered. A refusal and a server error share one toast, while
        // no answer gets the connection message.
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << 0 << "Error delete contact";
        QTest::newRow("server error") << 1 << "Error delete contact";
        QTest::newRow("no answer") << 2 << "Please check your connection and try again.";
    }

    void aRefusedSaveChangesNothing()
    {
        QFETCH(int, how);
        QFETCH(QString, toast);
        signIn(kTwoBobs);
        // Filtering to the two Bobs first also checks that a failed delete leaves the filtered
        // rows as they were.
        m_vm->searchContacts(QStringLiteral("bob"));
        m_vm->selectContact(0);
        const auto korBefore = m_vm->korContacts()->rows().size();
        if (how == 0)
            m_backend->answer(R"({"status":0,"msg":"refused"})");
        else if (how == 1)
            m_backend->answer(Answer::json(500, R"({"status":0})"));
        else {
            // The network layer sends a request again once when its connection closes unanswered.
            m_backend->answer(Answer::close());
            m_backend->answer(Answer::close());
        }
        // The delete is refused in every row, so the checks below expect the list, the rows, the
        // stored text and the selection to be unchanged.
        m_vm->deleteTapped();
        QVERIFY(waitForSave());
        QCOMPARE(m_toasts->toasts().size(), 1);
        QCOMPARE(m_toasts->toasts().first().message, toast);
        QCOMPARE(m_vm->allContactsList().size(), 3);
        QCOMPARE(m_vm->korContacts()->rows().size(), korBefore);
        QCOMPARE(storedContacts(), kTwoBobs);
        QVERIFY(m_vm->hasSelectedContact());
        QVERIFY(!m_vm->isSaving());
    }

    void editRewritesOnlyTheChosenEntry()
    {
        signIn(kTwoBobs);
        // Kor row 1 is bobby, stored at position 2.
        m_vm->selectContact(1);
        m_vm->openEdit();
        QCOMPARE(m_vm->editAddressAndUsernameText(), QStringLiteral("bobby"));
        // Unlike a new entry, the edited name is sent with its blanks kept, as the comparison on "
        // Robert " shows.
        m_vm->setEditNameText(QStringLiteral(" Robert "));
        m_backend->answer(savedAnswer(kTwoBobs));
        m_vm->saveChangesTapped();
        QVERIFY(waitForSave());
        // The sent text is decoded so that single fields can be compared, instead of matching the
        // whole text.
        const ContactsList::Read sent = ContactsList::decode(sentList());
        QCOMPARE(sent.entries.size(), 3);
        QCOMPARE(sent.entries.at(0), ContactsList::decode(kTwoBobs).entries.at(0));
        QCOMPARE(sent.entries.at(2).name, QStringLiteral(" Robert "));
        QCOMPARE(sent.entries.at(2).username, std::optional<QString>(QStringLiteral("bobby")));
        // The rewritten entry carries no status, where the stored one held an empty text.
        QCOMPARE(sent.entries.at(2).status, std::nullopt);
        QCOMPARE(m_toasts->toasts(), toasts({{"Contact updated successfully", 1}}));
    }

    void editOfAUserNameNeedsACheckForTheShownText()
    {
        signIn(kTwoBobs);
        m_vm->selectContact(0);
        m_vm->openEdit();
        m_vm->editAddressAndUsernameEdited(QStringLiteral("bobx"));
        // Within the 500 ms nothing is confirmed: nothing is saved.
        m_vm->saveChangesTapped();
        // No check or save request has been made yet.
        QCOMPARE(m_backend->requestCount(), 0);
        m_backend->answer(R"({"status":1,"username":"bobx"})");
        QVERIFY(waitForCheck());
        // Status 1 means nobody holds the name, which gives mark 2, and the save stays refused.
        QCOMPARE(m_vm->usernameMark(), 2);
        m_vm->saveChangesTapped();
        // That one request is the check. The refused save added none.
        QCOMPARE(m_backend->requestCount(), 1);
        // Typing the stored name again needs no request and may be saved.
        m_vm->editAddressAndUsernameEdited(QStringLiteral("bob"));
        // The stored username needs no check, so the pending flag clears without a request.
        QTRY_VERIFY(!m_vm->checkPending());
        QCOMPARE(m_vm->usernameMark(), 0);
        QCOMPARE(m_backend->requestCount(), 1);
        m_backend->answer(savedAnswer(kTwoBobs));
        m_vm->saveChangesTapped();
        QVERIFY(waitForSave());
        // An empty name field saves nothing.
        m_vm->selectContact(0);
        m_vm->openEdit();
        m_vm->setEditNameText(QString());
        m_vm->saveChangesTapped();
        // Still two requests: the check and the one save.
        QCOMPARE(m_backend->requestCount(), 2);
    }

    void deleteRemovesOnlyTheChosenEntry()
    {
        signIn(kTwoBobs);
        // A hovered row is set so the test can show that the delete clears the hover in both
        // sections.
        m_vm->hoverContact(1);
        // Kor row 1 is bobby at stored position 2, so the first Bob and Cold remain.
        m_vm->selectContact(1);
        const QString rest = listText({entry("Bob", "bob", "", true), entry("Cold", nullptr, "0xabc0000000000000000001", false)});
        m_backend->answer(savedAnswer(rest));
        m_vm->deleteTapped();
        QVERIFY(waitForSave());
        QCOMPARE(sentList(), rest);
        QCOMPARE(names(m_vm->korContacts()), QStringList{"Bob"});
        // The remaining Bob is the one with username bob, so the delete removed the chosen
        // position and not the first entry of that name.
        QCOMPARE(m_vm->korContacts()->rows().first().contact.username, std::optional<QString>(QStringLiteral("bob")));
        QCOMPARE(m_vm->hoveredContactIndex(), -1);
        QCOMPARE(m_vm->hoveredOtherContactIndex(), -1);
        QCOMPARE(m_toasts->toasts(), toasts({{"Contact deleted successfully", 1}}));
    }

    void deletingTheOnlyEntryStoresBrackets()
    {
        const QString one = listText({entry("Solo", "solo", "", true)});
        signIn(one);
        m_vm->selectContact(0);
        m_backend->answer(savedAnswer(QStringLiteral("[]")));
        m_vm->deleteTapped();
        QVERIFY(waitForSave());
        // Removing the last entry writes a bracket pair, not an empty text.
        QCOMPARE(sentList(), QStringLiteral("[]"));
        QVERIFY(!m_vm->showsSections());
    }

    void addressCheckPicksTheWalletType()
    {
        signIn(QStringLiteral("[]"));
        m_vm->openAddChoice();
        m_vm->openAddAddress();
        // No wallet type is chosen until a check or the chooser sets one.
        QVERIFY(!m_vm->hasWalletType());
        // Status 1 with details gives the address's network, which is matched against the networks
        // of the session's currencies.
        m_backend->answer(R"({"status":1,"details":{"network":"Ethereum","address":"0xdef"}})");
        m_vm->addressEdited(QStringLiteral("0xdef"));
        QVERIFY(waitForCheck());
        QCOMPARE(m_vm->walletTypeName(), QStringLiteral("Ethereum"));
        QCOMPARE(m_vm->addressError(), QString());

        // A network no currency of the session has keeps the type; a refusal shows the error.
        m_backend->answer(R"({"status":1,"details":{"network":"Dogechain","address":"D1"}})");
        m_vm->pasteAddress(QStringLiteral("D1"));
        QVERIFY(waitForCheck());
        QCOMPARE(m_vm->walletTypeName(), QStringLiteral("Ethereum"));
        m_backend->answer(R"({"status":0})");
        m_vm->pasteAddress(QStringLiteral("nonsense"));
        QVERIFY(waitForCheck());
        // A refusal by the server gives this error text, which differs from the "Invalid address"
        // of the local rule.
        QCOMPARE(m_vm->addressError(), QStringLiteral("x Invalid wallet address"));
        m_vm->setNameText(QStringLiteral("Eve"));
        m_vm->addAddressTapped();
        QCOMPARE(m_toasts->toasts(), toasts({{"Please enter valid address", 0}}));

        // The chooser overrides the check's choice; a token keeps its network.
        m_vm->openWalletTypes();
        // A case-insensitive search over the three currencies leaves only Tether.
        m_vm->searchCurrency(QStringLiteral("TeTh"));
        QCOMPARE(m_vm->walletTypes()->count(), 1);
        m_vm->chooseWalletType(0);
        QCOMPARE(m_vm->walletTypeName(), QStringLiteral("Tether"));
        m_backend->answer(R"({"status":1,"details":{"network":"Tron","address":"T1"}})");
        m_vm->pasteAddress(QStringLiteral("T1"));
        QVERIFY(waitForCheck());
        m_backend->answer(savedAnswer(QStringLiteral("[]")));
        m_vm->addAddressTapped();
        QVERIFY(waitForSave());
        // value(0) yields a default entry if the decoded list is empty, so a failed decode shows
        // up as field mismatches instead of a crash.
        const ContactsModel saved = ContactsList::decode(sentList()).entries.value(0);
        QCOMPARE(saved.address, std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(saved.username, std::nullopt);
        QCOMPARE(saved.coin, QStringLiteral("usdt"));
        QCOMPARE(saved.selectedAssetType, QStringLiteral("token"));
        QCOMPARE(saved.tokenNetwork, QStringLiteral("Tron"));
    }

    // Typed, pasted, read from the stored list or edited, an address goes by the
    // address rule: blanks and what draws nothing at its ends go and the address is
    // checked as held; anything of the kind inside it, or a letter outside printable
    // ASCII, makes the field's error line say it is not valid, and it is neither
    // checked nor stored.
    void addressesGoByTheRule_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("accepted");
        // left(8) and mid(8) split this address after its eighth character, so the marks in the
        // rows below sit well inside it.
        const QString address = QStringLiteral("0xdef0000000000000000000000000000000000001");
        QTest::newRow("a no-break space and a braille blank at the ends")
            << text("\u00A0") + address + text("\u2800") << address << true;
        QTest::newRow("an override and a zero-width space at the ends")
            << text("\u202E") + address + text("\u200B") << address << true;
        const QString figureSpace = address.left(8) + text("\u2007") + address.mid(8);
        QTest::newRow("a figure space inside") << figureSpace << figureSpace << false;
        const QString zeroWidth = address.left(8) + text("\u200B") + address.mid(8);
        // The trailing space is removed, but the inner mark stays, so the held text differs from
        // the entered one.
        QTest::newRow("a zero-width space inside") << zeroWidth + QStringLiteral(" ") << zeroWidth << false;
        const QString fullWidth = address + text("\uFF48");
        QTest::newRow("a full-width h at the end") << fullWidth << fullWidth << false;
    }
    // The entered text is also stored as the Cold entry's address, so the same rule is checked
    // when the stored list is read and when its entry is edited.
    void addressesGoByTheRule()
    {
        QFETCH(QString, entered);
        QFETCH(QString, held);
        QFETCH(bool, accepted);
        const std::string stored = entered.toStdString();
        signIn(listText({entry("Cold", nullptr, stored.c_str(), false)}));
        // Counts requests still in flight on the customers API, so the rejected path proves
        // nothing was started, not only that nothing was answered.
        auto pending = [this] { return m_backend->app->repository()->customersApi()->pendingRequests(); };
        // Runs once for typed text and once for pasted text, each in a freshly opened add form.
        for (const bool pasted : {false, true}) {
            m_vm->openAddChoice();
            m_vm->openAddAddress();
            QSignalSpy sent(m_vm.get(), &ContactsViewModel::checkSent);
            // A reply is queued only for accepted rows, where a check is expected to be sent with
            // the held text.
            if (accepted)
                m_backend->answer(R"({"status":1,"details":{"network":"Ethereum","address":"0xdef"}})");
            if (pasted)
                m_vm->pasteAddress(entered);
            else
                m_vm->addressEdited(entered);
            QCOMPARE(m_vm->addressText(), held);
            if (accepted) {
                QVERIFY(waitForCheck());
                QCOMPARE(sent.size(), 1);
                QCOMPARE(sent.first().first().toString(), held);
                QCOMPARE(m_vm->addressError(), QString());
                continue;
            }
            // A locally rejected address shows this error at once, and no check is left pending.
            QCOMPARE(m_vm->addressError(), QStringLiteral("Invalid address"));
            QVERIFY(!m_vm->checkPending());
            // Toasts from the previous pass are cleared, so the comparison sees only this add's
            // toast.
            m_toasts->clear();
            m_vm->setNameText(QStringLiteral("Eve"));
            m_vm->addAddressTapped();
            QCOMPARE(m_toasts->toasts(), toasts({{"Please enter valid address", 0}}));
            QCOMPARE(sent.size(), 0);
            QCOMPARE(pending(), 0);
        }

        // The stored entry, and the edit of its name alone.
        m_vm->selectOtherContact(0);
        QVERIFY(m_vm->selectedContact());
        QCOMPARE(m_vm->selectedContact()->contact.addressText(), held);
        m_vm->openEdit();
        QCOMPARE(m_vm->editAddressAndUsernameText(), held);
        // The error comes from reading the stored address through the same rule, before anything
        // is typed.
        QCOMPARE(m_vm->editAddressError(), accepted ? QString() : QStringLiteral("Invalid address"));
        m_vm->setEditNameText(QStringLiteral("Cold B"));
        if (accepted)
            m_backend->answer(savedAnswer(QStringLiteral("[]")));
        // A snapshot of the request count, so the rejected branch can prove the save sent nothing.
        const int requests = m_backend->requestCount();
        m_vm->saveChangesTapped();
        if (accepted) {
            QVERIFY(waitForSave());
            QCOMPARE(ContactsList::decode(sentList()).entries.value(0).address, std::optional<QString>(held));
        } else {
            QVERIFY(!m_vm->isSaving());
            QCOMPARE(pending(), 0);
            QCOMPARE(m_backend->requestCount(), requests);
        }
    }

    void addressWithoutAWalletTypeAsksForOne()
    {
        signIn(QStringLiteral("[]"));
        m_vm->openAddChoice();
        m_vm->openAddAddress();
        m_vm->setNameText(QStringLiteral("Eve"));
        // With a name but no wallet type, the add is refused with a toast before any request.
        m_vm->addAddressTapped();
        QCOMPARE(m_toasts->toasts(), toasts({{"Select Wallet Type", 0}}));
        QCOMPARE(m_backend->requestCount(), 0);
    }

    void sharedHistory()
    {
        // Builds a history entry with only the fields that the matching and grouping read.
        auto tx = [](const char *from, const char *to, const char *user, qint64 time) {
            TransactionsModel t;
            t.from = QString::fromLatin1(from);
            t.to = QString::fromLatin1(to);
            t.userName = QString::fromLatin1(user);
            t.time = time;
            return t;
        };
        // One day in milliseconds: 86,400,000.
        const qint64 day = 24LL * 3600 * 1000;
        // Local noon, so the day keys below follow local dates.
        const qint64 noon = QDateTime(QDate(2024, 3, 5), QTime(12, 0)).toMSecsSinceEpoch();
        const QList<TransactionsModel> history = {tx("0xme", "0xcold", "", noon),   tx("", "0xme", "", noon - 1),
                                                  tx("0xme", "", "bob", noon - day), tx("0xcold", "0xme", "", noon - 2),
                                                  tx("0xme", "0xother", "", noon - 3)};
        ContactsModel cold;
        cold.address = QStringLiteral("0xcold");
        // For Cold, the first entry (to 0xcold) and the fourth (from 0xcold) match. Both fall on
        // one day, so there is one group of two, in history order, with the fourth entry second.
        QList<TimedCurrencyTransactionResult> days = ContactsViewModel::mutualTransactions(cold, history);
        QCOMPARE(days.size(), 1);
        QCOMPARE(days.first().dayKey, QStringLiteral("2024-03-05"));
        QCOMPARE(days.first().transactions.size(), 2);
        QCOMPARE(days.first().transactions.at(1).time, noon - 2);

        // An app user has no address: an empty "From" or "To" is not shared with it.
        ContactsModel bob;
        bob.username = QStringLiteral("bob");
        bob.address = QString();
        bob.isInternal = true;
        days = ContactsViewModel::mutualTransactions(bob, history);
        QCOMPARE(days.size(), 1);
        QCOMPARE(days.first().dayKey, QStringLiteral("2024-03-04"));
        QCOMPARE(days.first().transactions.size(), 1);
    }

    void daysStandWhereTheirFirstTransactionStands()
    {
        const qint64 day = 24LL * 3600 * 1000;
        const qint64 noon = QDateTime(QDate(2024, 3, 5), QTime(12, 0)).toMSecsSinceEpoch();
        QList<TransactionsModel> history;
        // The third time belongs to the first day but comes after the other day's entry, which
        // tests the grouping of non-adjacent entries.
        for (qint64 t : {noon, noon - day, noon - 60000}) {
            TransactionsModel m;
            m.to = QStringLiteral("0xcold");
            m.time = t;
            history << m;
        }
        ContactsModel cold;
        cold.address = QStringLiteral("0xcold");
        const auto days = ContactsViewModel::mutualTransactions(cold, history);
        // Days appear in the order their first entry appears, and later entries of the same day
        // join that group: the first day holds two, then the previous day follows.
        QCOMPARE(days.size(), 2);
        QCOMPARE(days.at(0).dayKey, QStringLiteral("2024-03-05"));
        QCOMPARE(days.at(0).transactions.size(), 2);
        QCOMPARE(days.at(1).dayKey, QStringLiteral("2024-03-04"));
    }

    void rowTexts_data()
    {
        // Each row pins the label, description, icon and amount for one category and asset type,
        // all from the same transaction.
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("assetType");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("amount");
        // Only receive gets a plus sign. The others show the amount of -1.5 without its sign.
        QTest::newRow("receive") << "receive" << "coin" << "Received" << "Ethereum" << "assets/images/deposit-icon.png" << "+1.5";
        QTest::newRow("send") << "send" << "coin" << "Sent" << "Ethereum" << "assets/images/withdraw-icon.png" << "1.5";
        // The icon lookup treats "Send" differently from "send", while the label does not.
        QTest::newRow("Send in capitals") << "Send" << "coin" << "Sent" << "Ethereum" << "assets/images/buy-icon.png" << "1.5";
        // For a token, the description is built from the currency and coin fields instead of the
        // coin name.
        QTest::newRow("a token") << "send" << "token" << "Sent" << "USDT-Trx" << "assets/images/withdraw-icon.png" << "1.5";
        // An exchange is described by its From and To, and a buy by its To alone.
        QTest::newRow("exchange") << "exchange" << "coin" << "Sent" << "0xa -> 0xb" << "assets/images/exchange-icon.png" << "1.5";
        QTest::newRow("buy") << "buy" << "coin" << "Sent" << "0xb" << "assets/images/buy-icon.png" << "1.5";
        QTest::newRow("an nFT") << "nFTsend" << "coin" << "Sent" << "Ethereum" << "assets/images/nft-icon.png" << "1.5";
    }

    void rowTexts()
    {
        QFETCH(QString, category);
        QFETCH(QString, assetType);
        TransactionsModel t;
        t.category = category;
        t.assetType = assetType;
        t.from = QStringLiteral("0xa");
        t.to = QStringLiteral("0xb");
        t.coinName = QStringLiteral("Ethereum");
        t.currency = QStringLiteral("usdt");
        t.coin = QStringLiteral("trx");
        // A negative amount, so each row shows how the sign is dropped or replaced.
        t.fullAmount = Number::real(-1.5);
        // QTEST compares each result against the named column of the current data row.
        QTEST(ContactsViewModel::getCategoryText(category), "label");
        QTEST(ContactsViewModel::transactionDescriptionText(t), "description");
        QTEST(ContactsViewModel::transactionImageText(category), "icon");
        QTEST(ContactsViewModel::amountText(t), "amount");
    }

    void onlyHttpsIconsAreFetched()
    {
        // A development backend on this machine, over plain http: its host alone may serve pictures so.
        NetworkImages::setBackend(QUrl(QStringLiteral("http://127.0.0.1:8787/")));
        QCOMPARE(ContactsViewModel::fetchableImage(QStringLiteral("https://x.example/a.png")),
                 QStringLiteral("https://x.example/a.png"));
        QCOMPARE(ContactsViewModel::fetchableImage(QStringLiteral("http://x.example/a.png")), QString());
        QCOMPARE(ContactsViewModel::fetchableImage(QStringLiteral("http://127.0.0.1:8787/icons/eth.png")),
                 QStringLiteral("http://127.0.0.1:8787/icons/eth.png"));
        // The same port on a different host is refused.
        QCOMPARE(ContactsViewModel::fetchableImage(QStringLiteral("http://127.0.0.2:8787/icons/eth.png")), QString());
        // File URLs and bare asset paths both give an empty text, so nothing is fetched for them.
        QCOMPARE(ContactsViewModel::fetchableImage(QStringLiteral("file:///etc/passwd")), QString());
        QCOMPARE(ContactsViewModel::fetchableImage(QStringLiteral("assets/images/logo-icon.png")), QString());
    }
};

// Generates main to run every private slot in order, with init and cleanup around each. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestContactsViewModel)
#include "tst_contacts_view_model.moc"
