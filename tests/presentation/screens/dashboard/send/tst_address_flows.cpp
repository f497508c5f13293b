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
#include "x_keyboard.h"
#include "x_test_main.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {

// What a planted page hands the clipboard: an address whose end is turned round by
// a right-to-left override, and a zero-width space after it.
const QString kAddressStart = QStringLiteral("bc1qxy2kgdygjrsqtzq2n0yrf2493p83kkf");
const QString kAddressEnd = QStringLiteral("jhx0wlh");
const QString kAddress = kAddressStart + kAddressEnd;
const QString kPlanted = kAddressStart + QChar(0x202E) + kAddressEnd + QChar(0x200B);

// Ten characters that draw nothing, as a stored beneficiary may hold them:
// direction controls, zero-width characters, a soft hyphen, a line separator and a
// byte-order mark.
const QString kTenInvisibles = QString(QChar(0x202E)) + QChar(0x2066) + QChar(0x200B) + QChar(0x200C)
    + QChar(0x200D) + QChar(0x2060) + QChar(0x00AD) + QChar(0x061C) + QChar(0x2028) + QChar(0xFEFF);

// Another X client that owns the clipboard and hands its text to whoever asks, as
// the browser that copied it would.
class ClipboardOwner {
public:
    ~ClipboardOwner() { release(); }

    bool own(const QString &text)
    {
        release();
        // In the foreground, so that it is this test's to end.
        m_xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                QStringLiteral("-quiet")});
        if (!m_xclip.waitForStarted(5000))
            return false;
        m_xclip.write(text.toUtf8());
        m_xclip.closeWriteChannel();
        // Once the client reads it from the server, xclip holds the selection.
        return QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text() == text; }, 5000);
    }

    void release()
    {
        if (m_xclip.state() == QProcess::NotRunning)
            return;
        m_xclip.terminate();
        if (!m_xclip.waitForFinished(3000)) {
            m_xclip.kill();
            m_xclip.waitForFinished(3000);
        }
    }

private:
    QProcess m_xclip;
};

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
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
                       QString::number(m_window->winId()), QString::number(at.x()), QString::number(at.y()),
                       QStringLiteral("click"), QStringLiteral("1")});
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
        QCOMPARE(m_backend->requestCount(QStringLiteral("sendCoins")), 1);
        QCOMPARE(sentAddress(), address);
        QCOMPARE(m_h->waitFor(QStringLiteral("summaryToValue"))->property("shownText").toString(), address);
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
        QVERIFY2(QStandardPaths::findExecutable(QStringLiteral("xclip")).size() > 0,
                 "xclip is missing (scripts/install-deps.sh installs it)");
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

    // The planted clipboard, pasted with "Paste" (the amount typed first, so that the
    // paste asks its quote at once) or with Ctrl+V in the field (priced after the
    // amount check, as typing is): the field shows the address without the override
    // and the zero-width space, and that text is what is priced, shown and sent.
    void aPastedAddressIsTheTextSent_data()
    {
        QTest::addColumn<bool>("pasteButton");
        QTest::newRow("the Paste button") << true;
        QTest::newRow("Ctrl+V in the field") << false;
    }
    void aPastedAddressIsTheTextSent()
    {
        QFETCH(bool, pasteButton);
        startAtDashboard();
        openBitcoinSend();
        QVERIFY(m_h->typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.001")));
        QVERIFY(m_clipboard.own(kPlanted));
        if (pasteButton) {
            const int quotes = m_backend->requestCount(QStringLiteral("estimateTransactionCost"));
            QVERIFY(pointerClick(QStringLiteral("sendAddressPaste")));
            QTRY_VERIFY_WITH_TIMEOUT(m_backend->requestCount(QStringLiteral("estimateTransactionCost")) > quotes, 5000);
        } else {
            QVERIFY(pointerClick(QStringLiteral("sendAddressFieldInput")));
            QTRY_VERIFY(m_h->focusWithin(QStringLiteral("sendAddressField")));
            QVERIFY(XKeyboard::tap({QStringLiteral("ctrl+v")}));
            // The caret stands after what was pasted: a letter typed now ends the address.
            QQuickItem *field = m_h->find(QStringLiteral("sendAddressFieldInput"));
            QTRY_COMPARE(field->property("cursorPosition").toInt(), int(kAddress.size()));
        }
        sendsWhatIsShown(kAddress);
    }

    // A beneficiary stored (by another client, or a planted answer) with ten
    // characters that draw nothing in its address: the details draw the address and
    // read it out as drawn, the Send dialog it opens holds that text, and that text
    // is what is priced, shown and sent. An edit stores it so.
    void aStoredBeneficiaryIsTheTextSent()
    {
        const QString stored = kAddressStart + kTenInvisibles.left(5) + kAddressEnd + kTenInvisibles.mid(5);
        storeBeneficiary(QStringLiteral("Planted"), QStringLiteral("btc"), QStringLiteral("Bitcoin"), stored);
        startAtDashboard();
        openBeneficiaryDetails();
        QQuickItem *line = m_h->waitFor(QStringLiteral("detailsLine"));
        QVERIFY(line);
        const QString read = accessibleName(line);
        QVERIFY2(read == kAddress, qPrintable(codePoints(read)));
        QCOMPARE(line->property("shownText").toString(), QString(QChar(0x200E)) + kAddress);

        QVERIFY(m_h->clickDrawn(QStringLiteral("detailsSendButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendDialog")));
        QVERIFY(m_h->typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.001")));
        sendsWhatIsShown(kAddress);
        QVERIFY(m_h->clickDrawn(QStringLiteral("summaryDoneButton")));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);

        // Edited (the name only), the entry is stored as it was shown.
        openBeneficiaryDetails();
        QVERIFY(m_h->clickDrawn(QStringLiteral("editContactButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("editContactsDialog")));
        QCOMPARE(m_h->waitFor(QStringLiteral("editAddressAndUsernameFieldInput"))->property("text").toString(),
                 kAddress);
        QVERIFY(m_h->typeInto(QStringLiteral("editNameFieldInput"), QStringLiteral(" B")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("saveChangesButton")));
        QTRY_VERIFY_WITH_TIMEOUT(m_h->toasts.contains(QStringLiteral("Contact updated successfully")), 5000);
        const ContactsList::Read saved
            = ContactsList::decode(m_backend->profileValue(kAlice, QStringLiteral("contacts")).value_or(QString()));
        QCOMPARE(saved.entries.size(), 1);
        QCOMPARE(saved.entries.first().address, std::optional<QString>(kAddress));
    }

    // Add Contact by address: the planted clipboard pasted with "Paste" is checked
    // and stored without what draws nothing.
    void anAddedBeneficiaryIsStoredAsShown()
    {
        startAtDashboard();
        QVERIFY(m_h->choosePage(QStringLiteral("Contacts")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("addNewContactButton")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("addByAddressCard")));
        QVERIFY(m_h->waitFor(QStringLiteral("addAddressContactsDialog")));
        QVERIFY(m_h->typeInto(QStringLiteral("contactNameFieldInput"), QStringLiteral("Pasted")));
        QVERIFY(m_clipboard.own(kPlanted));
        const int checks = m_backend->requestCount(QStringLiteral("validateAddress"));
        QVERIFY(pointerClick(QStringLiteral("pasteAddressButton")));
        QQuickItem *field = m_h->waitFor(QStringLiteral("contactAddressFieldInput"));
        QVERIFY(field);
        QTRY_COMPARE(field->property("text").toString(), kAddress);
        // "Paste" checks at once, the address as shown: the check finds it a Bitcoin address.
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->requestCount(QStringLiteral("validateAddress")), checks + 1, 5000);
        auto *contacts = getItInstance().get<ContactsViewModel>();
        QVERIFY(contacts);
        QTRY_VERIFY_WITH_TIMEOUT(contacts->hasWalletType(), 5000);
        QCOMPARE(contacts->walletTypeName(), QStringLiteral("Bitcoin"));
        QVERIFY(m_h->clickDrawn(QStringLiteral("addContactButton")));
        QTRY_VERIFY_WITH_TIMEOUT(m_h->toasts.contains(QStringLiteral("Contact added successfully")), 5000);
        const ContactsList::Read saved
            = ContactsList::decode(m_backend->profileValue(kAlice, QStringLiteral("contacts")).value_or(QString()));
        QVERIFY(!saved.entries.isEmpty());
        QCOMPARE(saved.entries.last().address, std::optional<QString>(kAddress));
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
    ClipboardOwner m_clipboard;
};

KORVALENT_X_TEST_MAIN(TestAddressFlows)
#include "tst_address_flows.moc"
