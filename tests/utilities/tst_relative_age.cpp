/*
 * Checks Utils::relativeAge and Utils::getNewsDifferenceDate, which turn an elapsed time into a
 * localised phrase meaning some number of units ago. The first table sets the current locale and
 * asks relativeAge for counts 1, 2, 3, 11 and 21 in one unit, comparing each answer with the
 * expected phrase. A second table uses larger counts to show that the noun form follows the
 * number's last digits, not its size. The last case compares news dates against a fixed current
 * time. cleanup restores en_US so that one case's locale never carries over into the next.
 */
#include "lang/localization.h"
#include "utilities/format_utils.h"

#include <QTest>

using Utils::AgeUnit;

// News ages as a reader of each language writes them, counts 1, 2, 3, 11 and 21
// being the ones where the noun changes in some language.
class TestRelativeAge : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Localization::setCurrentLocale(QStringLiteral("en_US")); }

    void eachLanguageCountsItsOwnWay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QStringList>("expected"); // for 1, 2, 3, 11, 21
        // AgeUnit values go through the table as int and are cast back with AgeUnit(unit) in the
        // test.
        const int m = int(AgeUnit::Minute), h = int(AgeUnit::Hour), d = int(AgeUnit::Day);
        QTest::newRow("en minutes") << "en_US" << m
            << QStringList{"1 minute ago", "2 minutes ago", "3 minutes ago", "11 minutes ago", "21 minutes ago"};
        QTest::newRow("en days") << "en_US" << d
            << QStringList{"1 day ago", "2 days ago", "3 days ago", "11 days ago", "21 days ago"};
        // In Arabic the rows expect 1 and 2 written with no digit, a plural noun at 3, and a
        // singular one after the digits at 11 and 21.
        QTest::newRow("ar minutes") << "ar_AE" << m
            << QStringList{"منذ دقيقة", "منذ دقيقتين", "منذ 3 دقائق", "منذ 11 دقيقة", "منذ 21 دقيقة"};
        QTest::newRow("ar hours") << "ar_AE" << h
            << QStringList{"منذ ساعة", "منذ ساعتين", "منذ 3 ساعات", "منذ 11 ساعة", "منذ 21 ساعة"};
        QTest::newRow("ar days") << "ar_AE" << d
            << QStringList{"منذ يوم", "منذ يومين", "منذ 3 أيام", "منذ 11 يومًا", "منذ 21 يومًا"};
        // Hindi and Urdu rows keep one noun form for every count, with the digits in front.
        QTest::newRow("hi hours") << "hi_IN" << h
            << QStringList{"1 घंटे पहले", "2 घंटे पहले", "3 घंटे पहले", "11 घंटे पहले", "21 घंटे पहले"};
        QTest::newRow("ur minutes") << "ur_PK" << m
            << QStringList{"1 منٹ پہلے", "2 منٹ پہلے", "3 منٹ پہلے", "11 منٹ پہلے", "21 منٹ پہلے"};
        QTest::newRow("pt days") << "pt_BR" << d
            << QStringList{"há 1 dia", "há 2 dias", "há 3 dias", "há 11 dias", "há 21 dias"};
        QTest::newRow("es days") << "es_AR" << d
            << QStringList{"hace 1 día", "hace 2 días", "hace 3 días", "hace 11 días", "hace 21 días"};
        // In Russian, 1 and 21 share one noun form, 2 and 3 share another, and 11 takes a third.
        QTest::newRow("ru minutes") << "ru_RU" << m
            << QStringList{"1 минуту назад", "2 минуты назад", "3 минуты назад", "11 минут назад", "21 минуту назад"};
        QTest::newRow("ru hours") << "ru_RU" << h
            << QStringList{"1 час назад", "2 часа назад", "3 часа назад", "11 часов назад", "21 час назад"};
        QTest::newRow("ru days") << "ru_RU" << d
            << QStringList{"1 день назад", "2 дня назад", "3 дня назад", "11 дней назад", "21 день назад"};
        // fr_FR has no rules of its own here, so the expected phrases are the English ones.
        QTest::newRow("a language without rules of its own") << "fr_FR" << h
            << QStringList{"1 hour ago", "2 hours ago", "3 hours ago", "11 hours ago", "21 hours ago"};
    }
    void eachLanguageCountsItsOwnWay()
    {
        QFETCH(QString, locale);
        QFETCH(int, unit);
        QFETCH(QStringList, expected);
        // The English path reads the catalogue in the current locale.
        Localization::setCurrentLocale(locale);
        // Counts 11 and 21 test whether the rule reads the last digits or the whole number.
        const QList<qint64> counts = {1, 2, 3, 11, 21};
        for (qsizetype i = 0; i < counts.size(); ++i)
            QCOMPARE(Utils::relativeAge(counts.at(i), AgeUnit(unit), locale), expected.at(i));
    }

    void largerCountsFollowTheSameRules_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        // In Arabic, 100 takes the bare singular, unlike 1, 3 or 11, while 103 and 111 follow 3
        // and 11 by their last two digits.
        QTest::newRow("ar 100 takes the singular") << "ar_AE" << qint64(100) << "منذ 100 يوم";
        QTest::newRow("ar 103 counts like 3") << "ar_AE" << qint64(103) << "منذ 103 أيام";
        QTest::newRow("ar 111 counts like 11") << "ar_AE" << qint64(111) << "منذ 111 يومًا";
        // In Russian, 12 takes the same form as 11, 22 takes the form of 2, and 111 follows 11, so
        // both of the last two digits decide the form.
        QTest::newRow("ru 12 to 14 are not 2 to 4") << "ru_RU" << qint64(12) << "12 дней назад";
        QTest::newRow("ru 22") << "ru_RU" << qint64(22) << "22 дня назад";
        QTest::newRow("ru 111") << "ru_RU" << qint64(111) << "111 дней назад";
    }
    void largerCountsFollowTheSameRules()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        QCOMPARE(Utils::relativeAge(count, AgeUnit::Day, locale), expected);
    }

    void newsAgesUseTheCurrentLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("justNow");
        QTest::newRow("en") << "en_US" << "2 hours ago" << "Just now";
        QTest::newRow("ar") << "ar_AE" << "منذ ساعتين" << "الآن";
        QTest::newRow("ru") << "ru_RU" << "2 часа назад" << "Только что";
        QTest::newRow("es") << "es_AR" << "hace 2 horas" << "Recién";
    }
    void newsAgesUseTheCurrentLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QFETCH(QString, justNow);
        Localization::setCurrentLocale(locale);
        // now is 16:31 UTC and the first date is 14:30, so 2 hours 1 minute have passed; the
        // expected text gives this as 2 hours.
        const QDateTime now(QDate(2024, 3, 5), QTime(16, 31), Qt::UTC);
        // ok reports whether the date text was parsed; only the first call asks for it.
        bool ok = false;
        QCOMPARE(Utils::getNewsDifferenceDate(QStringLiteral("Tue, 5 Mar 2024 14:30:00 +0000"), now, &ok), expected);
        QVERIFY(ok);
        // Under a minute reads in the locale's language too.
        QCOMPARE(Utils::getNewsDifferenceDate(QStringLiteral("Tue, 5 Mar 2024 16:30:30 +0000"), now), justNow);
    }
};

QTEST_GUILESS_MAIN(TestRelativeAge)
#include "tst_relative_age.moc"
