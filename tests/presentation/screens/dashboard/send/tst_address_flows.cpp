#include "../dashboard_fixture.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "core/service_locator.h"
#include "data/repositories/repository.h"
#include "drawn_as_typed.h"
#include "presentation/common_widgets/caret_blink.h"
#include "presentation/screens/dashboard/contacts/contacts_model.h"
#include "presentation/screens/dashboard/contacts/contacts_view_model.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "x_clipboard.h"
#include "x_keyboard.h"
#include "x_test_main.h"

#include <QAccessible>
#include <QClipboard>
#include <QCursor>
#include <QMap>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {

const QString kAddressStart = QStringLiteral("bc1qxy2kgdygjrsqtzq2n0yrf2493p83kkf");
const QString kAddressEnd = QStringLiteral("jhx0wlh");
const QString kAddress = kAddressStart + kAddressEnd;

// What a planted page (or a careless copy) hands the clipboard around or inside an
// address: blanks, characters that draw nothing, letters that look like ASCII ones.
struct Planted {
    const char *name;
    QString character;
    // It draws as a blank or not at all: at the ends of an address it goes.
    bool blank;
};
const Planted kPlanted[] = {
    {"a plain space", QStringLiteral(" "), true},
    {"a no-break space", QString(QChar(0x00A0)), true},
    {"a braille blank", QString(QChar(0x2800)), true},
    {"a figure space", QString(QChar(0x2007)), true},
    {"an ideographic space", QString(QChar(0x3000)), true},
    {"an override and a zero-width space", QString(QChar(0x202E)) + QChar(0x200B), true},
    {"a full-width h", QString(QChar(0xFF48)), false},
    {"a full-width 1", QString(QChar(0xFF11)), false},
};

const QString kBob = QStringLiteral("bob@example.com");

// Ten characters that draw nothing, as a stored beneficiary may hold them:
// direction controls, zero-width characters, a soft hyphen, a line separator and a
// byte-order mark.
const QString kTenInvisibles = QString(QChar(0x202E)) + QChar(0x2066) + QChar(0x200B) + QChar(0x200C)
    + QChar(0x200D) + QChar(0x2060) + QChar(0x00AD) + QChar(0x061C) + QChar(0x2028) + QChar(0xFEFF);

// Every planted character, at the ends of the address and inside it: what the
// field then holds, and whether that address goes out (else the field says it is
// not valid and nothing is checked, priced, sent or stored).
void addPlantedRows()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("accepted");
    for (const Planted &p : kPlanted) {
        const QString ends = p.character + kAddress + p.character;
        QTest::addRow("%s at the ends", p.name) << ends << (p.blank ? kAddress : ends) << p.blank;
        const QString inside = kAddressStart + p.character + kAddressEnd;
        QTest::addRow("%s inside", p.name) << inside << inside << false;
    }
}

// The characters of a text that no address holds.
QString foreignTo(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            out += c;
    }
    return out;
}

// Every "address" anywhere in a request, the JSON texts inside it (the stored
// beneficiary list) read as well.
void collectAddresses(const nlohmann::ordered_json &json, QStringList &out)
{
    if (json.is_object()) {
        for (const auto &[key, value] : json.items()) {
            if (key == "address" && value.is_string())
                out << QString::fromStdString(value.get<std::string>());
            else
                collectAddresses(value, out);
        }
    } else if (json.is_array()) {
        for (const auto &value : json)
            collectAddresses(value, out);
    } else if (json.is_string()) {
        const std::string text = json.get<std::string>();
        if (!text.empty() && (text.front() == '[' || text.front() == '{')) {
            const auto inner = nlohmann::ordered_json::parse(text, nullptr, false);
            if (!inner.is_discarded())
                collectAddresses(inner, out);
        }
    }
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return node ? node->text(QAccessible::Name) : QStringLiteral("<no accessible node>");
}

// The code points of a text, for messages that show what cannot be seen.
QString codePoints(const QString &text)
{
    QStringList out;
    for (const char32_t u : text.toUcs4())
        out << QString::number(u, 16).toUpper();
    return out.join(QLatin1Char(' '));
}

} // namespace

// Addresses as a user checks them and as they go out, in a real window on an X
// server of its own: the clipboard filled by another X client (xclip) and pasted
// with the Send dialog's "Paste" or Ctrl+V pressed on the server, a beneficiary
// stored with characters that draw nothing, what the screens draw of addresses,
// hashes and user names, and what a screen reader reads of them.
class TestAddressFlows : public QObject {
    Q_OBJECT

    SendViewModel *vm() { return AppShell::registeredViewModel<SendViewModel>(); }

    void startAtDashboard()
    {
        QVERIFY(m_backend->setBalance(kAlice, QStringLiteral("btc"), QString(), 1.0));
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        m_window = m_h->window();
        QVERIFY(XKeyboard::focus(m_window));
    }

    void openBitcoinSend()
    {
        SendViewModel::openSendDialog(QStringLiteral("btc"), QStringLiteral("coin"), QStringLiteral("Bitcoin"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
    }

    // A click of the X server's pointer where the item is drawn.
    bool pointerClick(const QString &name)
    {
        QQuickItem *item = m_h->waitFor(name);
        if (!item)
            return false;
        QSignalSpy frame(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        frame.wait(1000);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QStringList args;
        // "--sync" waits for the pointer to move, which one already there never does.
        if (QCursor::pos() != m_window->mapToGlobal(at))
            args << QStringLiteral("mousemove") << QStringLiteral("--sync") << QStringLiteral("--window")
                 << QString::number(m_window->winId()) << QString::number(at.x()) << QString::number(at.y());
        args << QStringLiteral("click") << QStringLiteral("1");
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), args);
        // What the click does is waited for by the caller.
        return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    }

    int pendingRequests() { return m_h->app()->repository()->customersApi()->pendingRequests(); }

    // The address of the last quote asked, whatever chain it was asked on.
    QString quotedAddress()
    {
        const auto request = m_backend->lastRequest(QStringLiteral("estimateTransactionCost"));
        if (!request)
            return QStringLiteral("<no quote asked>");
        const nlohmann::ordered_json body = request->json();
        for (const auto &chain : body["blockChain"])
            return QString::fromStdString(chain["wallet"]["estimateTransactionCost"]["address"].get<std::string>());
        return QStringLiteral("<no chain>");
    }

    QString sentAddress()
    {
        const auto request = m_backend->lastRequest(QStringLiteral("sendCoins"));
        if (!request)
            return QStringLiteral("<nothing sent>");
        return QString::fromStdString(request->json()["sendCoins"]["address"].get<std::string>());
    }

    // The field, the quote, the summary (drawn and read out), "sendCoins" and the
    // result: one text, the address without what draws nothing.
    void sendsWhatIsShown(const QString &address)
    {
        const int sends = m_backend->requestCount(QStringLiteral("sendCoins"));
        QQuickItem *field = m_h->waitFor(QStringLiteral("sendAddressFieldInput"));
        QVERIFY(field);
        QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        const QString shown = field->property("text").toString();
        QVERIFY2(shown == address, qPrintable(codePoints(shown)));
        QCOMPARE(vm()->recipient(), address);
        QCOMPARE(quotedAddress(), address);

        QVERIFY(m_h->clickDrawn(QStringLiteral("sendContinueButton")));
        QQuickItem *to = m_h->waitFor(QStringLiteral("summaryToValue"));
        QVERIFY(to);
        const QString drawn = to->property("shownText").toString();
        QVERIFY2(drawn == address, qPrintable(codePoints(drawn)));
        QCOMPARE(accessibleName(to), address);

        // Confirm acts once the summary has been on show for its presentation delay.
        QTRY_VERIFY_WITH_TIMEOUT(vm()->confirmReady(), 3000);
        QVERIFY(m_h->clickDrawn(QStringLiteral("summaryConfirmButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(m_backend->requestCount(QStringLiteral("sendCoins")), sends + 1);
        QCOMPARE(sentAddress(), address);
        QCOMPARE(m_h->waitFor(QStringLiteral("summaryToValue"))->property("shownText").toString(), address);
    }

    // An address field as the paste reaches it: its box, its input and its "Paste".
    struct AddressField {
        QString box;
        QString input;
        QString pasteButton;
    };
    static AddressField sendAddress()
    {
        return {QStringLiteral("sendAddressField"), QStringLiteral("sendAddressFieldInput"),
                QStringLiteral("sendAddressPaste")};
    }
    static AddressField contactAddress()
    {
        return {QStringLiteral("contactAddressField"), QStringLiteral("contactAddressFieldInput"),
                QStringLiteral("pasteAddressButton")};
    }

    // The clipboard pasted into the address field, with its "Paste" or with Ctrl+V
    // pressed on the X server in the field: the field then holds `held`, the caret
    // after it.
    void pasteInto(const AddressField &into, bool pasteButton, const QString &held)
    {
        QQuickItem *field = m_h->waitFor(into.input);
        QVERIFY(field);
        if (pasteButton) {
            QVERIFY(pointerClick(into.pasteButton));
        } else {
            QVERIFY(pointerClick(into.input));
            QTRY_VERIFY(m_h->focusWithin(into.box));
            QVERIFY(XKeyboard::tap({QStringLiteral("ctrl+v")}));
            QTRY_COMPARE(field->property("cursorPosition").toInt(), int(held.size()));
        }
        QTRY_VERIFY2(field->property("text").toString() == held, qPrintable(codePoints(field->property("text").toString())));
    }

    // The error line under the recipient, as a screen reader reads it.
    QString recipientErrorRead()
    {
        QQuickItem *line = m_h->find(QStringLiteral("sendRecipientError"));
        return line ? accessibleName(line) : QStringLiteral("<no error line>");
    }

    // The Send dialog holds an address that is not valid: its field says so, and so
    // does "Continue"; nothing was priced or sent since the counts were taken.
    void refusedInSend(const QString &held, int quotesBefore, int sendsBefore)
    {
        QCOMPARE(vm()->recipient(), held);
        QTRY_COMPARE(recipientErrorRead(), QStringLiteral("Invalid address"));
        // "Continue" would have asked a quote at once (and dropped any still waiting
        // for the typing to pause).
        pressRefused(QStringLiteral("sendContinueButton"), {{QStringLiteral("estimateTransactionCost"), quotesBefore},
                                                            {QStringLiteral("sendCoins"), sendsBefore}});
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendSummary")));
    }

    // The button pressed with an address that is not valid only says so: no request
    // is on its way, and each operation was asked as many times as before.
    void pressRefused(const QString &button, const QMap<QString, int> &asked)
    {
        m_h->toasts.clear();
        QVERIFY(m_h->clickDrawn(button));
        QTRY_VERIFY_WITH_TIMEOUT(m_h->toasts.contains(QStringLiteral("Please enter valid address")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        for (auto it = asked.cbegin(); it != asked.cend(); ++it)
            QCOMPARE(m_backend->requestCount(it.key()), it.value());
    }

    // No address in any request the client made holds one of the characters.
    void noAddressCarries(const QString &characters)
    {
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        for (const BackendDouble::Request &request : m_backend->requests()) {
            QStringList found;
            collectAddresses(request.json(), found);
            for (const QString &address : std::as_const(found)) {
                for (const QChar c : characters)
                    QVERIFY2(!address.contains(c), qPrintable(request.operation + QStringLiteral(": ") + codePoints(address)));
            }
        }
    }

    void storeBeneficiary(const QString &name, const QString &coin, const QString &currency, const QString &address)
    {
        ContactsModel entry;
        entry.name = name;
        entry.address = address;
        entry.isInternal = false;
        entry.coin = coin;
        entry.currency = currency;
        entry.status = QString();
        entry.selectedAssetType = QStringLiteral("coin");
        QVERIFY(m_backend->setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"),
                                           ContactsList::encode({entry})));
    }

    void openBeneficiaryDetails()
    {
        QVERIFY(m_h->choosePage(QStringLiteral("Contacts")));
        QVERIFY(m_h->waitFor(QStringLiteral("contactsPage")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("otherContactRow0")));
        QVERIFY(m_h->waitFor(QStringLiteral("contactsDetailsDialog")));
        // The shared history loads under the loading dialog, which takes the clicks until it closes.
        QVERIFY(QTest::qWaitFor([&] {
            return m_backend->requestCount(QStringLiteral("listRawTransactions")) > 0
                && !appRouter()->hasDialog(QStringLiteral("LoadingDialog"));
        }, 8000));
    }

    static const CurrencyModel *bitcoin()
    {
        for (const CurrencyModel &c : AppShell::sessionCubit()->session().currencyList) {
            if (c.coin == QLatin1String("btc"))
                return &c;
        }
        return nullptr;
    }

    static int openReceive(const CurrencyModel &c)
    {
        return DashboardDialogs::openDialog(DashboardDialogs::Receive, QVariantMap{{QStringLiteral("coin"), c.coin},
                                                                                   {QStringLiteral("type"), c.type},
                                                                                   {QStringLiteral("network"), c.network}});
    }

    void drawnAsHeld(const QString &name, const QString &held) { DrawnAsTyped::checkShown(m_h->waitFor(name), held); }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(XKeyboard::available(&why), qPrintable(why));
        QVERIFY2(XClipboardOwner::available(&why), qPrintable(why));
        QVERIFY(XKeyboard::setAutoRepeat(250, 30));
    }

    void init()
    {
        m_h = std::make_unique<Harness>();
        m_backend = &m_h->backend();
    }

    void cleanup()
    {
        m_clipboard.release();
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        CaretBlink::setClock(nullptr);
        m_window = nullptr;
        m_backend = nullptr;
        QVERIFY2(clean, report.constData());
    }

    // The planted clipboard pasted into the Send dialog with "Paste" (the amount
    // typed first, so that the paste asks its quote at once) and with Ctrl+V in the
    // field (priced after the amount check, as typing is). Blanks at the ends go: the
    // field, the quote, the summary (drawn and read out), "sendCoins" and the result
    // hold the address alone. Anything else makes the field say the address is not
    // valid, and nothing is priced or sent.
    void aPastedAddressFollowsTheRule_data() { addPlantedRows(); }
    void aPastedAddressFollowsTheRule()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, held);
        QFETCH(bool, accepted);
        startAtDashboard();
        QVERIFY(m_clipboard.own(clipboard));
        for (const bool pasteButton : {true, false}) {
            qInfo() << (pasteButton ? "the Paste button" : "Ctrl+V in the field");
            openBitcoinSend();
            QVERIFY(m_h->typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.001")));
            const int quotes = m_backend->requestCount(QStringLiteral("estimateTransactionCost"));
            const int sends = m_backend->requestCount(QStringLiteral("sendCoins"));
            pasteInto(sendAddress(), pasteButton, held);
            if (QTest::currentTestFailed())
                return;
            if (accepted) {
                QCOMPARE(recipientErrorRead(), QStringLiteral("<no error line>"));
                sendsWhatIsShown(held);
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(m_h->clickDrawn(QStringLiteral("summaryDoneButton")));
            } else {
                refusedInSend(held, quotes, sends);
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(m_h->clickDrawn(QStringLiteral("sendCancelButton")));
            }
            QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        }
        noAddressCarries(foreignTo(clipboard));
    }

    // Add Contact by address, the planted clipboard pasted with "Paste" (checked at
    // once) and with Ctrl+V in the field (checked once the typing pauses): an
    // address with blanks at its ends is checked and stored without them; anything
    // else makes the field say the address is not valid, is not checked, and "Add
    // Contact" stores nothing.
    void anAddedAddressFollowsTheRule_data() { addPlantedRows(); }
    void anAddedAddressFollowsTheRule()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, held);
        QFETCH(bool, accepted);
        startAtDashboard();
        QVERIFY(m_clipboard.own(clipboard));
        for (const bool pasteButton : {true, false}) {
            const QString name = pasteButton ? QStringLiteral("ByButton") : QStringLiteral("ByKeys");
            QVERIFY(m_h->choosePage(QStringLiteral("Contacts")));
            QVERIFY(m_h->clickDrawn(QStringLiteral("addNewContactButton")));
            QVERIFY(m_h->clickDrawn(QStringLiteral("addByAddressCard")));
            QVERIFY(m_h->waitFor(QStringLiteral("addAddressContactsDialog")));
            QVERIFY(m_h->typeInto(QStringLiteral("contactNameFieldInput"), name));
            auto *contacts = getItInstance().get<ContactsViewModel>();
            QVERIFY(contacts);
            const int checks = m_backend->requestCount(QStringLiteral("validateAddress"));
            const int saves = m_backend->requestCount(QStringLiteral("staticUpdateUser"));
            pasteInto(contactAddress(), pasteButton, held);
            if (QTest::currentTestFailed())
                return;
            QQuickItem *errorLine = QuickTestUtils::findItem(m_h->find(QStringLiteral("contactAddressField")),
                                                             QStringLiteral("fieldError"), false);
            QVERIFY(errorLine);
            if (accepted) {
                QTRY_COMPARE_WITH_TIMEOUT(m_backend->requestCount(QStringLiteral("validateAddress")), checks + 1, 5000);
                const auto check = m_backend->lastRequest(QStringLiteral("validateAddress"));
                QVERIFY(check);
                QCOMPARE(QString::fromStdString(check->json()["validateAddress"]["address"].get<std::string>()), held);
                // The check finds it a Bitcoin address.
                QTRY_VERIFY_WITH_TIMEOUT(contacts->hasWalletType(), 5000);
                QCOMPARE(contacts->walletTypeName(), QStringLiteral("Bitcoin"));
                QVERIFY(!errorLine->isVisible());
                QVERIFY(m_h->clickDrawn(QStringLiteral("addContactButton")));
                QTRY_COMPARE_WITH_TIMEOUT(m_backend->requestCount(QStringLiteral("staticUpdateUser")), saves + 1, 5000);
                QTRY_VERIFY_WITH_TIMEOUT(m_h->toasts.contains(QStringLiteral("Contact added successfully")), 5000);
                const ContactsList::Read saved = ContactsList::decode(
                    m_backend->profileValue(kAlice, QStringLiteral("contacts")).value_or(QString()));
                QVERIFY(!saved.entries.isEmpty());
                QCOMPARE(saved.entries.last().name, name);
                QCOMPARE(saved.entries.last().address, std::optional<QString>(held));
            } else {
                QTRY_VERIFY(errorLine->isVisible());
                QCOMPARE(accessibleName(errorLine), QStringLiteral("Invalid address"));
                pressRefused(QStringLiteral("addContactButton"), {{QStringLiteral("validateAddress"), checks},
                                                                  {QStringLiteral("staticUpdateUser"), saves}});
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(m_h->clickDrawn(QStringLiteral("addContactCancelButton")));
            }
            QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        }
        noAddressCarries(foreignTo(clipboard));
    }

    // A beneficiary stored (by another client, or a planted answer) with blanks or
    // characters that draw nothing in its address. The stored entry's address text
    // and the recipient it hands to Send are the address by the rule: with them at
    // the ends only, the address alone, drawn, read out, priced, sent and stored so
    // by an edit; with one inside (or a look-alike letter), Send and the edit say
    // the address is not valid, and nothing is priced, sent or stored.
    void aStoredBeneficiaryFollowsTheRule_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("blanks and what draws nothing at the ends")
            << kTenInvisibles.left(5) + QChar(0x2800) + QChar(0x3000) + kAddress + QChar(0x00A0) + QLatin1Char(' ')
                   + kTenInvisibles.mid(5)
            << kAddress << true;
        const QString inside = kAddressStart + kTenInvisibles.left(5) + kAddressEnd;
        QTest::newRow("what draws nothing inside") << inside + kTenInvisibles.mid(5) << inside << false;
        const QString lookAlike = kAddress + QChar(0xFF48);
        QTest::newRow("a full-width letter at the end") << lookAlike << lookAlike << false;
    }
    void aStoredBeneficiaryFollowsTheRule()
    {
        QFETCH(QString, stored);
        QFETCH(QString, held);
        QFETCH(bool, accepted);
        storeBeneficiary(QStringLiteral("Planted"), QStringLiteral("btc"), QStringLiteral("Bitcoin"), stored);
        startAtDashboard();
        openBeneficiaryDetails();
        auto *contacts = getItInstance().get<ContactsViewModel>();
        QVERIFY(contacts && contacts->selectedContact());
        QCOMPARE(contacts->selectedContact()->contact.addressText(), held);
        QCOMPARE(contacts->otherContacts()->rows().size(), 1);
        QCOMPARE(contacts->otherContacts()->rows().first().contact.addressText(), held);
        if (accepted) {
            QQuickItem *line = m_h->waitFor(QStringLiteral("detailsLine"));
            QVERIFY(line);
            const QString read = accessibleName(line);
            QVERIFY2(read == held, qPrintable(codePoints(read)));
            // Drawn as held: left to right by its own letters, no mark before it.
            QCOMPARE(line->property("shownText").toString(), held);
        }

        const int quotes = m_backend->requestCount(QStringLiteral("estimateTransactionCost"));
        const int sends = m_backend->requestCount(QStringLiteral("sendCoins"));
        QVERIFY(m_h->clickDrawn(QStringLiteral("detailsSendButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendDialog")));
        // The recipient the hand-over preset, before anything is typed.
        QCOMPARE(vm()->recipient(), held);
        QTRY_VERIFY2(m_h->waitFor(QStringLiteral("sendAddressFieldInput"))->property("text").toString() == held,
                     qPrintable(codePoints(m_h->find(QStringLiteral("sendAddressFieldInput"))->property("text").toString())));
        QVERIFY(m_h->typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.001")));
        if (accepted) {
            sendsWhatIsShown(held);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(m_h->clickDrawn(QStringLiteral("summaryDoneButton")));
        } else {
            refusedInSend(held, quotes, sends);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(m_h->clickDrawn(QStringLiteral("sendCancelButton")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);

        // Edited (the name only): stored as it was shown, or not at all.
        openBeneficiaryDetails();
        QVERIFY(m_h->clickDrawn(QStringLiteral("editContactButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("editContactsDialog")));
        QCOMPARE(m_h->waitFor(QStringLiteral("editAddressAndUsernameFieldInput"))->property("text").toString(), held);
        QQuickItem *errorLine = QuickTestUtils::findItem(m_h->find(QStringLiteral("editAddressAndUsernameField")),
                                                         QStringLiteral("fieldError"), false);
        QVERIFY(errorLine);
        QCOMPARE(errorLine->isVisible(), !accepted);
        if (!accepted)
            QCOMPARE(accessibleName(errorLine), QStringLiteral("Invalid address"));
        const int saves = m_backend->requestCount(QStringLiteral("staticUpdateUser"));
        QVERIFY(m_h->typeInto(QStringLiteral("editNameFieldInput"), QStringLiteral(" B")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("saveChangesButton")));
        if (accepted) {
            QTRY_VERIFY_WITH_TIMEOUT(m_h->toasts.contains(QStringLiteral("Contact updated successfully")), 5000);
            const ContactsList::Read saved
                = ContactsList::decode(m_backend->profileValue(kAlice, QStringLiteral("contacts")).value_or(QString()));
            QCOMPARE(saved.entries.size(), 1);
            QCOMPARE(saved.entries.first().address, std::optional<QString>(held));
        } else {
            // A save would have gone at once, under the loading dialog.
            QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
            QCOMPARE(m_backend->requestCount(QStringLiteral("staticUpdateUser")), saves);
            QVERIFY(appRouter()->hasDialog(QStringLiteral("EditContacts")));
            QVERIFY(m_h->clickDrawn(QStringLiteral("editCancelButton")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        noAddressCarries(foreignTo(stored));
    }

    // The address a user name resolves to goes by the same rule: what draws nothing
    // at its ends goes and the quote and "sendCoins" carry the address alone; an
    // override and a zero-width space inside it make the field say the address is
    // not valid, and nothing is priced or sent. The user name is typed on the X
    // server's keyboard.
    void aLookedUpAddressFollowsTheRule_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("insideAt");
        QTest::addColumn<QString>("inside");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("an override and a zero-width space inside")
            << QString() << 12 << QString(QChar(0x202E)) + QChar(0x200B) << QString() << false;
        QTest::newRow("a zero-width space and a no-break space at the ends")
            << QString(QChar(0x200B)) << 0 << QString() << QString(QChar(0x00A0)) + QChar(0x2800) << true;
        QTest::newRow("a full-width 1 at the end") << QString() << 0 << QString() << QString(QChar(0xFF11)) << false;
    }
    void aLookedUpAddressFollowsTheRule()
    {
        QFETCH(QString, before);
        QFETCH(int, insideAt);
        QFETCH(QString, inside);
        QFETCH(QString, after);
        QFETCH(bool, accepted);
        const QString address = m_backend->depositAddress(kBob, QStringLiteral("btc"));
        QVERIFY(!address.isEmpty());
        const QString answered = before + address.left(insideAt) + inside + address.mid(insideAt) + after;
        m_backend->setAnswerPatch(QStringLiteral("getUserName"),
                                  {{"list",
                                    {{{"address", answered.toStdString()},
                                      {"blockchain", "btc"},
                                      {"blockChainRel", "bitcoin"},
                                      {"scope", "centralized"}}}}});
        startAtDashboard();
        openBitcoinSend();
        QVERIFY(pointerClick(QStringLiteral("internalTab")));
        QTRY_VERIFY(vm()->isInternal());
        QVERIFY(m_h->typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.001")));
        const int quotes = m_backend->requestCount(QStringLiteral("estimateTransactionCost"));
        const int sends = m_backend->requestCount(QStringLiteral("sendCoins"));
        QVERIFY(pointerClick(QStringLiteral("sendUsernameField")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("sendUsernameField")));
        QVERIFY(XKeyboard::type(QStringLiteral("bob")));
        QTRY_COMPARE(vm()->recipient(), QStringLiteral("bob"));
        // Once the typing pauses "bob" is looked up (and, with a good address, priced).
        if (accepted) {
            QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 1, 5000);
            QCOMPARE(vm()->internalAddress(), address);
            QCOMPARE(quotedAddress(), address);
            QCOMPARE(recipientErrorRead(), QStringLiteral("<no error line>"));
            QVERIFY(m_h->clickDrawn(QStringLiteral("sendContinueButton")));
            QQuickItem *to = m_h->waitFor(QStringLiteral("summaryToValue"));
            QVERIFY(to);
            QCOMPARE(to->property("shownText").toString(), QStringLiteral("bob.korvalent"));
            QTRY_VERIFY_WITH_TIMEOUT(vm()->confirmReady(), 3000);
            QVERIFY(m_h->clickDrawn(QStringLiteral("summaryConfirmButton")));
            QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
            QCOMPARE(m_backend->requestCount(QStringLiteral("sendCoins")), sends + 1);
            QCOMPARE(sentAddress(), address);
        } else {
            // The look-up has answered: the field says the address it found is not valid.
            QTRY_COMPARE(recipientErrorRead(), QStringLiteral("Invalid address"));
            QCOMPARE(vm()->internalAddress(), QString());
            pressRefused(QStringLiteral("sendContinueButton"), {{QStringLiteral("estimateTransactionCost"), quotes},
                                                                {QStringLiteral("sendCoins"), sends}});
            if (QTest::currentTestFailed())
                return;
            QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendSummary")));
        }
        noAddressCarries(foreignTo(answered));
    }

    // The Receive address is read out as drawn: the address, without the mark
    // that keeps its paragraph left to right.
    void theReceiveAddressIsReadAsDrawn()
    {
        startAtDashboard();
        const CurrencyModel *btc = bitcoin();
        QVERIFY(btc);
        openReceive(*btc);
        QQuickItem *address = m_h->waitFor(QStringLiteral("receiveAddress"));
        QVERIFY(address);
        const QString read = accessibleName(address);
        QVERIFY2(read == btc->address, qPrintable(codePoints(read)));
    }

    // Addresses and user names the user checks are drawn with their letters as
    // they are: Inter's contextual alternates turn the x between the digits of
    // "9x8" or "0x8" into a multiplication sign unless the text is drawn verbatim.
    void addressesAreDrawnAsHeld()
    {
        const QString address = QStringLiteral("bc1qqpzry9x8gf2tvdw0s3jn54khce6mua7l");
        const QString contact = QStringLiteral("0x8b14c2f9e0a7d3b5c1f2e4a6b8c0d2e4f6a8b0c2");
        storeBeneficiary(QStringLiteral("Cold"), QStringLiteral("eth"), QStringLiteral("Ethereum"), contact);
        QVERIFY(m_backend->setProfileValue(kAlice, QStringLiteral("user_name"), QStringLiteral("username"),
                                           QStringLiteral("a0x8")));
        startAtDashboard();

        // The summary and the result.
        openBitcoinSend();
        QVERIFY(m_h->typeInto(QStringLiteral("sendAddressFieldInput"), address));
        QVERIFY(m_h->typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.001")));
        QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 1, 5000);
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendContinueButton")));
        drawnAsHeld(QStringLiteral("summaryToValue"), address);
        // Confirm acts once the summary has been on show for its presentation delay.
        QTRY_VERIFY_WITH_TIMEOUT(vm()->confirmReady(), 3000);
        QVERIFY(m_h->clickDrawn(QStringLiteral("summaryConfirmButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
        drawnAsHeld(QStringLiteral("summaryToValue"), address);
        QVERIFY(m_h->clickDrawn(QStringLiteral("summaryDoneButton")));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);

        // Receive's user name.
        const CurrencyModel *btc = bitcoin();
        QVERIFY(btc);
        const int receive = openReceive(*btc);
        QVERIFY(m_h->clickDrawn(QStringLiteral("receiveTabInternal")));
        drawnAsHeld(QStringLiteral("receiveUsername"), QStringLiteral("a0x8.korvalent"));
        QVERIFY(DashboardDialogs::closeDialog(receive));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);

        // A beneficiary's details.
        openBeneficiaryDetails();
        drawnAsHeld(QStringLiteral("detailsLine"), contact);
    }

private:
    std::unique_ptr<Harness> m_h;
    BackendDouble *m_backend = nullptr;
    QQuickWindow *m_window = nullptr;
    XClipboardOwner m_clipboard;
};

KORVALENT_X_TEST_MAIN(TestAddressFlows)
#include "tst_address_flows.moc"
