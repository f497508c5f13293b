#include "presentation/screens/dashboard/contacts/contacts_model.h"

#include <QFile>
#include <QTest>

// Raw texts go through a function: moc cannot read them inside a macro.
static QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The stored beneficiary list: its exact text form, its lenient reading of
// whatever a profile holds, and the texts drawn from an entry.
class TestContactsModel : public QObject {
    Q_OBJECT

    static QString fixture()
    {
        QFile file(QStringLiteral(KORVALENT_TEST_DATA_DIR "/contacts/contacts_list.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

private slots:
    void handWrittenListRoundTrips()
    {
        const QString text = fixture();
        QVERIFY(!text.isEmpty());
        const ContactsList::Read read = ContactsList::decode(text);
        QCOMPARE(read.skipped, 0);
        QCOMPARE(read.entries.size(), 3);

        const ContactsModel &bob = read.entries.at(0);
        QCOMPARE(bob.name, QStringLiteral("Bob Stone"));
        QCOMPARE(bob.username, std::optional<QString>(QStringLiteral("bob")));
        QCOMPARE(bob.address, std::optional<QString>(QString()));
        QVERIFY(bob.isInternal);
        QCOMPARE(bob.selectedAssetType, QString());

        const ContactsModel &cold = read.entries.at(1);
        QCOMPARE(cold.username, std::nullopt);
        QCOMPARE(cold.addressText(), QStringLiteral("0x52908400098527886E0F7030069857D2E4169EE7"));
        QVERIFY(!cold.isInternal);
        QCOMPARE(cold.coin, QStringLiteral("eth"));
        QCOMPARE(cold.currency, QStringLiteral("Ethereum"));

        const ContactsModel &token = read.entries.at(2);
        QCOMPARE(token.name, QStringLiteral("Зоя \"Tether\" Ünal"));
        QCOMPARE(token.status, std::nullopt);
        QCOMPARE(token.selectedAssetType, QStringLiteral("token"));
        QCOMPARE(token.tokenNetwork, QStringLiteral("Tron"));

        QCOMPARE(ContactsList::encode(read.entries), text);
    }

    void emptyListIsBrackets()
    {
        QCOMPARE(ContactsList::encode({}), QStringLiteral("[]"));
        QCOMPARE(ContactsList::decode(QStringLiteral("[]")).entries.size(), 0);
    }

    void olderEntriesGetTheKindAndNetworkOnTheirNextSave()
    {
        const QString older = QStringLiteral(
            "[{\"name\":\"Ann\",\"image\":\"\",\"username\":null,\"address\":\"bc1qxy\",\"isInternal\":false,"
            "\"addressCurrencyImage\":\"https://x.example/btc.png\",\"coin\":\"btc\",\"currency\":\"Bitcoin\",\"status\":\"\"}]");
        const ContactsList::Read read = ContactsList::decode(older);
        QCOMPARE(read.entries.size(), 1);
        QCOMPARE(read.entries.first().selectedAssetType, QStringLiteral("coin"));
        QCOMPARE(read.entries.first().tokenNetwork, QString());
        const QString ending = QStringLiteral("\"selectedAssetType\":\"coin\",\"tokenNetwork\":\"\"}]");
        QVERIFY(ContactsList::encode(read.entries).endsWith(ending));
    }

    void hostileValues_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("skipped");

        const QString good = text(
            R"({"name":"Good","image":"","username":"g","address":"","isInternal":true,"addressCurrencyImage":"","coin":"","currency":"","status":"","selectedAssetType":"","tokenNetwork":""})");
        QTest::newRow("empty text") << QString() << QStringList() << 0;
        QTest::newRow("not JSON") << QStringLiteral("{not json") << QStringList() << 1;
        QTest::newRow("an object") << good << QStringList() << 1;
        QTest::newRow("a JSON text holding a list") << text(R"("[]")") << QStringList() << 1;
        QTest::newRow("a number") << QStringLiteral("42") << QStringList() << 1;
        QTest::newRow("entries of other kinds")
            << QStringLiteral("[1, null, \"x\", [], %1, true]").arg(good) << QStringList{"Good"} << 5;
        QTest::newRow("missing required keys")
            << text(R"([{"name":"NoImage","addressCurrencyImage":"","coin":"","currency":""}, %1, {"image":""}])").arg(good)
            << QStringList{"Good"} << 2;
        QTest::newRow("wrong kinds")
            << text(R"([{"name":5,"image":"","addressCurrencyImage":"","coin":"","currency":""},)"
                              R"({"name":"A","image":"","addressCurrencyImage":"","coin":"","currency":"","isInternal":"true"},)"
                              R"({"name":"B","image":"","addressCurrencyImage":"","coin":"","currency":"","username":7}, %1])").arg(good)
            << QStringList{"Good"} << 3;
        QTest::newRow("nulls where a value may be missing")
            << text(R"([{"name":"Nulls","image":"","username":null,"address":null,"isInternal":null,)"
                              R"("addressCurrencyImage":"","coin":"","currency":"","status":null,"selectedAssetType":null,"tokenNetwork":null}])")
            << QStringList{"Nulls"} << 0;
        QTest::newRow("a null name")
            << text(R"([{"name":null,"image":"","addressCurrencyImage":"","coin":"","currency":""}, %1])").arg(good)
            << QStringList{"Good"} << 1;
        QTest::newRow("nested too deep") << QString(QStringLiteral("[").repeated(200) + QStringLiteral("]").repeated(200))
                                         << QStringList() << 1;
        QTest::newRow("order kept around a bad entry")
            << QStringLiteral("[%1, 0, %2]").arg(good, QString(good).replace(QStringLiteral("Good"), QStringLiteral("Second")))
            << QStringList{"Good", "Second"} << 1;
    }

    void hostileValues()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, names);
        QFETCH(int, skipped);
        const ContactsList::Read read = ContactsList::decode(stored);
        QStringList got;
        for (const ContactsModel &c : read.entries)
            got << c.name;
        QCOMPARE(got, names);
        QCOMPARE(read.skipped, skipped);
        // What was readable survives a save and reads back the same.
        QCOMPARE(ContactsList::decode(ContactsList::encode(read.entries)).entries, read.entries);
    }

    void nullsReadAsTheirDefaults()
    {
        const ContactsList::Read read = ContactsList::decode(text(
            R"([{"name":"N","image":"","username":null,"address":null,"isInternal":null,"addressCurrencyImage":"","coin":"","currency":"","status":null,"selectedAssetType":null,"tokenNetwork":null}])"));
        QCOMPARE(read.entries.size(), 1);
        const ContactsModel &c = read.entries.first();
        QVERIFY(!c.isInternal);
        QCOMPARE(c.selectedAssetType, QStringLiteral("coin"));
        QCOMPARE(ContactsList::encode(read.entries),
                 text(R"([{"name":"N","image":"","username":null,"address":null,"isInternal":false,"addressCurrencyImage":"","coin":"","currency":"","status":null,"selectedAssetType":"coin","tokenNetwork":""}])"));
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("one word") << "alice" << "A";
        QTest::newRow("two words") << "alice martin" << "AM";
        QTest::newRow("three words") << "anna maria smith" << "AS";
        QTest::newRow("leading and trailing blanks") << "  bob stone " << "BS";
        QTest::newRow("blanks between") << "bob   stone" << "BS";
        QTest::newRow("no letters") << "42 !!" << "4!";
        QTest::newRow("a character beyond the first plane") << QString::fromUtf8("\xF0\x9F\x98\x80 x") << QString::fromUtf8("\xF0\x9F\x98\x80X");
        QTest::newRow("Arabic") << QString::fromUtf8("سارة أحمد") << QString::fromUtf8("سأ");
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(ContactsText::initials(name), initials);
    }

    void shortAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("short") << "abc" << "abc";
        QTest::newRow("ten characters") << "0123456789" << "0123456789";
        QTest::newRow("eleven characters") << "0123456789a" << "012345...789a";
        QTest::newRow("an address") << "0x52908400098527886E0F7030069857D2E4169EE7" << "0x5290...9EE7";
    }

    void shortAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(ContactsText::shortAddress(address), shown);
    }

    void onlyBundledPicturesShow_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("a bundled asset") << "assets/images/logo-icon.png" << "qrc:/assets/images/logo-icon.png";
        QTest::newRow("its qrc form") << "qrc:/assets/images/logo-icon.png" << "qrc:/assets/images/logo-icon.png";
        QTest::newRow("an asset that is not there") << "assets/images/nobody.png" << "";
        QTest::newRow("a web address") << "https://tracker.example/p.png" << "";
        QTest::newRow("a file") << "file:///etc/passwd" << "";
        QTest::newRow("out of the folder") << "assets/images/../../secret.png" << "";
    }

    void onlyBundledPicturesShow()
    {
        QFETCH(QString, image);
        QFETCH(QString, shown);
        QCOMPARE(ContactsText::bundledImage(image), shown);
    }
};

QTEST_GUILESS_MAIN(TestContactsModel)
#include "tst_contacts_model.moc"
