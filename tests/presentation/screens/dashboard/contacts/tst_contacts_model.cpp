#include "presentation/screens/dashboard/contacts/contacts_model.h"

#include <QFile>
#include <QTest>

// Raw texts go through a function: moc cannot read them inside a macro.
static QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The stored beneficiary list: its exact text form, its lenient reading of
// whatever a profile holds, the elements it cannot read kept through every
// change, and the texts drawn from an entry.
class TestContactsModel : public QObject {
    Q_OBJECT

    // The stored text's elements, or one marker when it is no array.
    static QStringList elementsOf(const QString &stored)
    {
        return ContactsList::elementTexts(stored).value_or(QStringList{QStringLiteral("<no array>")});
    }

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

    // Elements the client cannot read stay in every save as their own text and at
    // their place, whatever the change around them; the readable ones are written
    // with their eleven keys.
    void unreadableElementsSurviveEverySave_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("unreadable");

        const QString good = text(
            R"({"name":"Good","image":"","username":"g","address":"","isInternal":true,"addressCurrencyImage":"","coin":"","currency":"","status":"","selectedAssetType":"","tokenNetwork":""})");
        const QString second = QString(good).replace(QStringLiteral("Good"), QStringLiteral("Second"));
        QTest::newRow("a truth value as text")
            << QStringLiteral("[%1, %2]").arg(good, text(R"({"name":"Legacy","image":"","isInternal":"no","addressCurrencyImage":"","coin":"","currency":""})"))
            << QStringList{"Good"} << 1;
        QTest::newRow("a missing key first")
            << QStringLiteral("[%1, %2, %3]").arg(text(R"({"name":"NoImage","addressCurrencyImage":"","coin":"","currency":""})"), good, second)
            << QStringList{"Good", "Second"} << 1;
        QTest::newRow("elements of other kinds")
            << QStringLiteral("[1, null, %1, \"x\", [], %2, true, {}]").arg(good, second) << QStringList{"Good", "Second"} << 6;
        QTest::newRow("blanks and escapes as they were written")
            << QStringLiteral("[%1,{ \"name\" : \"B\\u00e9a\\\"\" ,\"image\":5 },  %2 ]").arg(good, second)
            << QStringList{"Good", "Second"} << 1;
        QTest::newRow("brackets and commas inside texts")
            << QStringLiteral("[{\"name\":\"x]}, {[\",\"image\":null}, %1, [\"a,b\", {\"c\":[1,2]}]]").arg(good)
            << QStringList{"Good"} << 2;
        QTest::newRow("non-Latin text") << QStringLiteral("[%1, {\"name\":\"Зоя ✓\",\"coin\":1}]").arg(good)
                                        << QStringList{"Good"} << 1;
        // A number beyond the double's range is valid JSON the reader refuses: the
        // element holding it, wherever it stands, is kept whole, and the list around it reads.
        const QString far = QString(good).replace(QStringLiteral("\"name\":\"Good\""), QStringLiteral("\"name\":\"Far\""));
        QTest::newRow("beyond the double's range in a key the client does not read")
            << QStringLiteral("[%1, %2, %3]").arg(good, QString(far).replace(QStringLiteral("}"), QStringLiteral(",\"rank\":1e400}")), second)
            << QStringList{"Good", "Second"} << 1;
        QTest::newRow("beyond the double's range in a key the client carries")
            << QStringLiteral("[%1, %2]").arg(QString(far).replace(QStringLiteral("\"status\":\"\""), QStringLiteral("\"status\":-1E+400")), good)
            << QStringList{"Good"} << 1;
        QTest::newRow("beyond the double's range, nested")
            << QStringLiteral("[%1,%2 ,%3]").arg(second, QString(far).replace(QStringLiteral("}"), text(R"(,"extra":{"a":[0.5, 2e308], "b":"1e400"}})")), good)
            << QStringList{"Second", "Good"} << 1;
        QTest::newRow("beyond the double's range as elements of their own")
            << QStringLiteral("[1%1, %2, 1.5e99999]").arg(QString(QLatin1Char('0')).repeated(400), good)
            << QStringList{"Good"} << 2;
        QTest::newRow("beyond the double's range beside numbers that read")
            << QStringLiteral("[%1, [1e308, 1e-400, 123456789012345678901234567890, 1e309]]").arg(good)
            << QStringList{"Good"} << 1;
    }
    void unreadableElementsSurviveEverySave()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, names);
        QFETCH(int, unreadable);
        QVERIFY(ContactsList::elementTexts(stored));
        const QStringList elements = elementsOf(stored);
        const StoredContacts read = StoredContacts::decode(stored);
        QVERIFY(!read.isUndecodable());
        QStringList got;
        for (const ContactsModel &c : read.entries())
            got << c.name;
        QCOMPARE(got, names);
        QCOMPARE(read.unreadableCount(), unreadable);
        // Readable entries here are already in their written form: a save with no
        // change gives the stored text back element for element.
        QCOMPARE(elementsOf(read.encode()), elements);

        // The elements around which each change happens; a readable element is
        // found again by its name.
        auto placeOf = [&](const QString &name) {
            for (qsizetype i = 0; i < elements.size(); ++i) {
                if (elements.at(i).contains(QStringLiteral("\"name\":\"%1\"").arg(name)))
                    return i;
            }
            return qsizetype(-1);
        };
        ContactsModel added;
        added.name = QStringLiteral("Added");
        added.username = QStringLiteral("added");
        added.isInternal = true;
        const QString addedText = QString::fromStdString(JsonText::dump(added.toJson()));

        StoredContacts appended = read;
        appended.append(added);
        QCOMPARE(elementsOf(appended.encode()), QStringList(elements) << addedText);

        StoredContacts edited = read;
        ContactsModel renamed = read.entries().first();
        renamed.name = QStringLiteral("Renamed");
        edited.replace(0, renamed);
        QStringList afterEdit = elements;
        afterEdit[placeOf(names.first())] = QString::fromStdString(JsonText::dump(renamed.toJson()));
        QCOMPARE(elementsOf(edited.encode()), afterEdit);

        StoredContacts removed = read;
        removed.remove(0);
        QStringList afterRemoval = elements;
        afterRemoval.removeAt(placeOf(names.first()));
        QCOMPARE(elementsOf(removed.encode()), afterRemoval);
        QCOMPARE(removed.unreadableCount(), unreadable);
        // Removing the last readable one keeps the others where they stand.
        StoredContacts emptied = removed;
        for (int i = int(emptied.entries().size()) - 1; i >= 0; --i)
            emptied.remove(i);
        QCOMPARE(emptied.entries().size(), 0);
        QCOMPARE(emptied.unreadableCount(), unreadable);
        QCOMPARE(elementsOf(emptied.encode()).size(), unreadable);
        QCOMPARE(StoredContacts::decode(emptied.encode()).unreadableCount(), unreadable);
    }

    // A value that is no JSON array cannot be kept element by element: the list
    // it gives is empty and marked, so that nothing is written over it.
    void valuesThatAreNoListAreMarked_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("undecodable");
        QTest::newRow("nothing stored") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("  \n") << false;
        QTest::newRow("an empty list") << QStringLiteral(" [ ] ") << false;
        QTest::newRow("not JSON") << QStringLiteral("{not json") << true;
        QTest::newRow("a list cut short") << QStringLiteral("[{\"name\":\"A\"},") << true;
        QTest::newRow("an object") << QStringLiteral("{\"name\":\"A\",\"image\":\"\"}") << true;
        QTest::newRow("a text holding a list") << text(R"("[]")") << true;
        QTest::newRow("null") << QStringLiteral("null") << true;
        QTest::newRow("a number") << QStringLiteral("42") << true;
        QTest::newRow("a number beyond the double's range") << QStringLiteral("1e400") << true;
        QTest::newRow("such a number in a list cut short") << QStringLiteral("[1e400,") << true;
        QTest::newRow("such a number written as JSON does not allow") << QStringLiteral("[01e400]") << true;
        QTest::newRow("such a number in a text in no list") << text(R"({"name":1e400})") << true;
        QTest::newRow("nested too deep") << QString(QStringLiteral("[").repeated(200) + QStringLiteral("]").repeated(200))
                                         << true;
    }
    void valuesThatAreNoListAreMarked()
    {
        QFETCH(QString, stored);
        QFETCH(bool, undecodable);
        const StoredContacts read = StoredContacts::decode(stored);
        QCOMPARE(read.isUndecodable(), undecodable);
        QCOMPARE(read.entries().size(), 0);
        QCOMPARE(read.unreadableCount(), 0);
        if (!undecodable)
            QCOMPARE(read.encode(), QStringLiteral("[]"));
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
