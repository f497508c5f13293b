/*
 * Checks how a transaction's JSON becomes a TransactionsModel, and how the two history answers
 * hold lists of them. Every case starts from the full sample transaction() and uses with() to swap
 * one key's value, or to drop the key with kRemoved. fromJson returns something empty when it
 * refuses the input, so each test first checks that before reading fields. The data-driven cases
 * pair a *_data table with a slot that fetches its columns row by row.
 */
#include "json_fixture.h"
#include "presentation/screens/dashboard/currency_details/currency_transaction_response.h"
#include "presentation/screens/dashboard/transactions/transactions_model.h"

#include <QSet>
#include <QtTest>

#include <unordered_set>

// Json must be a registered metatype before QTest::addColumn<Json> and QFETCH can carry it through
// the data tables.
Q_DECLARE_METATYPE(Json)

using JsonFixture::kRemoved;
using JsonFixture::with;

namespace {
// Every key filled in, plus an unknown "Extra" object, which fields() shows the parser passes
// over.
Json transaction()
{
    return Json::parse(R"({"TrID":"t1","From":"0xfrom","To":"0xto","Amount":1,"Explorer":"explorer/t1",
        "Time":1709640000000,"Category":"receive","Fee":1,"Currency":"USDT","CoinName":"Ethereum","Coin":"eth",
        "userName":"trader7","Type":"internal","AssetType":"token","AssetNetwork":"ERC20","FullAmount":1.5,
        "ExchangeRate":1.0,"FeeInDollar":0.1,"Extra":{"ignored":true}})");
}
} // namespace

class TestTransactionsModel : public QObject {
    Q_OBJECT

private slots:
    void fields()
    {
        const auto t = TransactionsModel::fromJson(transaction());
        QVERIFY(t);
        QCOMPARE(t->to, QStringLiteral("0xto"));
        // The integer 1 stays an integer Number, while FullAmount's 1.5 stays a real.
        QCOMPARE(t->amount, Number::integer(1));
        QCOMPARE(t->fullAmount, Number::real(1.5));
        QCOMPARE(t->time, Q_INT64_C(1709640000000));
        // Any number is a fee, converted to a real.
        QCOMPARE(t->fee, 1.0);
        QCOMPARE(t->assetType, QStringLiteral("token"));
        // The sample has no "Trusted" key, so it is neither trusted nor pending.
        QVERIFY(!t->trusted);
        QVERIFY(!t->isPending());
    }

    void defaults()
    {
        // Only these six keys are required, matching the removals in unreadable_data; the rest
        // fall back to "send", "coin", empty text and integer zero.
        Json bare = Json::parse(R"({"To":"0xto","Time":1,"Fee":0.5,"Currency":"BTC","CoinName":"Bitcoin","Coin":"btc"})");
        const auto t = TransactionsModel::fromJson(bare);
        QVERIFY(t);
        QCOMPARE(t->category, QStringLiteral("send"));
        QCOMPARE(t->assetType, QStringLiteral("coin"));
        QCOMPARE(t->trId, QString());
        QCOMPARE(t->from, QString());
        QCOMPARE(t->amount, Number::integer(0));
        QCOMPARE(t->fullAmount, Number::integer(0));
    }

    void trusted_data()
    {
        QTest::addColumn<Json>("trusted");
        QTest::addColumn<bool>("pending");
        // Only an empty string or false makes a transaction pending; absent, null, true, the text
        // "false", zero and an object all leave it settled.
        QTest::newRow("the empty text") << Json("") << true;
        QTest::newRow("false") << Json(false) << true;
        QTest::newRow("absent") << kRemoved << false;
        QTest::newRow("null") << Json() << false;
        QTest::newRow("true") << Json(true) << false;
        QTest::newRow("the word false as text") << Json("false") << false;
        QTest::newRow("zero") << Json(0) << false;
        QTest::newRow("an object") << Json::object({{"a", 1}}) << false;
    }

    void trusted()
    {
        QFETCH(Json, trusted);
        QFETCH(bool, pending);
        const auto t = TransactionsModel::fromJson(with(transaction(), "Trusted", trusted));
        QVERIFY(t);
        QCOMPARE(t->isPending(), pending);
    }

    void unreadable_data()
    {
        QTest::addColumn<Json>("item");
        for (const char *key : {"To", "Time", "Fee", "Currency", "Coin", "CoinName"})
            QTest::addRow("without %s", key) << with(transaction(), key, kRemoved);
        // Time must be an integer: a real such as 1.7e12 is refused even though its value is
        // whole.
        QTest::newRow("time as a real") << with(transaction(), "Time", 1.7e12);
        QTest::newRow("time as text") << with(transaction(), "Time", "1709640000000");
        QTest::newRow("fee as text") << with(transaction(), "Fee", "0.1");
        QTest::newRow("exchange rate as text") << with(transaction(), "ExchangeRate", "1");
        QTest::newRow("fee in dollars as bool") << with(transaction(), "FeeInDollar", true);
        QTest::newRow("amount as text") << with(transaction(), "Amount", "1");
        QTest::newRow("category as a number") << with(transaction(), "Category", 1);
        // A valid transaction wrapped in an array is still refused, since the item itself must be
        // an object.
        QTest::newRow("not an object") << Json::array({transaction()});
    }

    void unreadable()
    {
        QFETCH(Json, item);
        QVERIFY(!TransactionsModel::fromJson(item));
        // One bad item spoils the history.
        QVERIFY(!TransactionResponseModel::fromJson(Json{{"status", 1}, {"list", Json::array({transaction(), item})}}));
    }

    // Equality and hashing ignore Amount and TrID but see From and Time: a and b differ only in
    // those two ignored keys and compare equal, so four items make a QSet of 3 and three make a
    // std::unordered_set of 2.
    void equality()
    {
        const auto a = TransactionsModel::fromJson(transaction());
        const auto b = TransactionsModel::fromJson(with(with(transaction(), "Amount", 99), "TrID", "other"));
        const auto c = TransactionsModel::fromJson(with(transaction(), "From", "0xother"));
        const auto d = TransactionsModel::fromJson(with(transaction(), "Time", 1709640000001));
        QVERIFY(a && b && c && d);
        QVERIFY(*a == *b);
        QCOMPARE(qHash(*a), qHash(*b));
        QVERIFY(!(*a == *c));
        QVERIFY(!(*a == *d));
        QCOMPARE((QSet<TransactionsModel>{*a, *b, *c, *d}).size(), 3);
        QCOMPARE((std::unordered_set<TransactionsModel>{*a, *b, *c}).size(), size_t(2));
    }

    // A history needs both "status" and "list"; status 0 is accepted, and a null inside the list
    // refuses the whole answer.
    void history()
    {
        const auto r = TransactionResponseModel::fromJson(
            Json{{"status", 0}, {"list", Json::array({transaction(), with(transaction(), "Time", 5)})}});
        QVERIFY(r);
        QCOMPARE(r->list.size(), 2);
        QCOMPARE(r->list.at(1).time, Q_INT64_C(5));
        QVERIFY(!TransactionResponseModel::fromJson(Json::parse(R"({"list":[]})")));
        QVERIFY(!TransactionResponseModel::fromJson(Json::parse(R"({"status":1})")));
        QVERIFY(!TransactionResponseModel::fromJson(Json::parse(R"({"status":1,"list":[null]})")));
    }

    // A currency history may leave out the list and then holds none, but an "address" that is not
    // text or a "list" that is not an array is refused.
    void currencyHistory()
    {
        const auto empty = CurrencyTransactionResponse::fromJson(Json::parse(R"({"address":"0xabc"})"));
        QVERIFY(empty && empty->list.isEmpty());
        const auto none = CurrencyTransactionResponse::fromJson(Json::object());
        QVERIFY(none && none->list.isEmpty());
        const auto one = CurrencyTransactionResponse::fromJson(Json{{"list", Json::array({transaction()})}});
        QVERIFY(one && one->list.size() == 1);
        QVERIFY(!CurrencyTransactionResponse::fromJson(Json::parse(R"({"address":5,"list":[]})")));
        QVERIFY(!CurrencyTransactionResponse::fromJson(Json::parse(R"({"list":"none"})")));
    }
};

// Only parsing is exercised, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTransactionsModel)
#include "tst_transactions_model.moc"
