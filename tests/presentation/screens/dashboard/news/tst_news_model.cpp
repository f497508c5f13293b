/*
 * Checks how NewsResponse::fromJson judges a news answer. Each data row pairs a complete article
 * with one altered copy, so the expected verdict rests on that copy alone. A refused article
 * refuses the whole answer rather than being dropped from it. The envelope test covers the outer
 * object's two keys on their own.
 */
#include "json_fixture.h"
#include "presentation/screens/dashboard/news/news_model.h"

#include <QtTest>

Q_DECLARE_METATYPE(Json)

using JsonFixture::kRemoved;
using JsonFixture::with;

namespace {
Json article()
{
    return Json::parse(R"({"news_url":"news.example.com/a","image_url":"img.example.com/a.png","title":"Up",
        "date":"Tue, 05 Mar 2024 14:30:00 -0500","source_name":"Wire","topics":["btc","eth"],
        "sentiment":"Neutral","text":"body","type":"Article"})");
}
} // namespace

class TestNewsModel : public QObject {
    Q_OBJECT

private slots:
    // Missing or null pictures and a null text and type still read. A missing or null sentiment, a
    // missing address, a null title, and a date, topics or picture of the wrong kind each refuse
    // the article.
    void articleRules_data()
    {
        QTest::addColumn<Json>("item");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("image");
        QTest::newRow("complete") << article() << true << "img.example.com/a.png";
        QTest::newRow("no picture") << with(article(), "image_url", kRemoved) << true << "";
        QTest::newRow("null picture") << with(article(), "image_url", Json()) << true << "";
        QTest::newRow("text and type null") << with(with(article(), "text", Json()), "type", Json()) << true
                                            << "img.example.com/a.png";
        QTest::newRow("no sentiment") << with(article(), "sentiment", kRemoved) << false << "";
        QTest::newRow("null sentiment") << with(article(), "sentiment", Json()) << false << "";
        QTest::newRow("no address") << with(article(), "news_url", kRemoved) << false << "";
        QTest::newRow("null title") << with(article(), "title", Json()) << false << "";
        QTest::newRow("date as a number") << with(article(), "date", 1709667000) << false << "";
        QTest::newRow("topics as text") << with(article(), "topics", "btc") << false << "";
        QTest::newRow("a topic that is a number") << with(article(), "topics", Json::array({"btc", 1})) << false
                                                  << "";
        QTest::newRow("picture as a number") << with(article(), "image_url", 3) << false << "";
    }

    void articleRules()
    {
        QFETCH(Json, item);
        QFETCH(bool, readable);
        QFETCH(QString, image);
        // The complete article goes first and total_pages is a valid integer, so only the row's
        // item can change the verdict.
        const auto r = NewsResponse::fromJson(Json{{"data", Json::array({article(), item})}, {"total_pages", 4}});
        QCOMPARE(bool(r), readable);
        if (r) {
            QCOMPARE(r->data.size(), 2);
            // An absent or null picture reads as an empty address.
            QCOMPARE(r->data.at(1).imageUrl, image);
            QCOMPARE(r->data.at(1).newsUrl, QStringLiteral("news.example.com/a"));
        }
    }

    void envelope()
    {
        // An empty list with zero pages is accepted. total_pages must be present and an integer,
        // so 1.0 is refused, and data must be a list.
        QVERIFY(NewsResponse::fromJson(Json::parse(R"({"data":[],"total_pages":0})")));
        QVERIFY(!NewsResponse::fromJson(Json::parse(R"({"data":[]})")));
        QVERIFY(!NewsResponse::fromJson(Json::parse(R"({"data":[],"total_pages":1.0})")));
        QVERIFY(!NewsResponse::fromJson(Json::parse(R"({"total_pages":1})")));
        QVERIFY(!NewsResponse::fromJson(Json::parse(R"({"data":{},"total_pages":1})")));
    }
};

QTEST_GUILESS_MAIN(TestNewsModel)
#include "tst_news_model.moc"
