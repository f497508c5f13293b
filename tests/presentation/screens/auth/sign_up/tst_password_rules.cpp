#include "presentation/screens/auth/sign_up/password_rules.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The four password rules, how they show while typing and how a submit judges them.
class TestPasswordRules : public QObject {
    Q_OBJECT
private slots:
    void theSymbolSetHoldsExactlyTheFiftyThree()
    {
        const QString &set = PasswordRules::symbolSet();
        QCOMPARE(set.size(), 53);
        int ascii = 0;
        for (char16_t c = 0; c < 128; ++c) {
            const bool expected = c >= 33 && c <= 126 && !QChar(c).isLetterOrNumber();
            QCOMPARE(PasswordRules::isSymbol(QChar(c)), expected);
            ascii += expected;
        }
        QCOMPARE(ascii, 32);
        const QString others = QString::fromUtf16(u"\u00B7\u2014\u2018\u2019\u201C\u201D\u2026\u3001\u3002\u300A"
                                                  u"\u300B\u3010\u3011\uFF01\uFF08\uFF09\uFF0C\uFF1A\uFF1B\uFF1F\uFFE5");
        QCOMPARE(others.size(), 21);
        for (QChar c : others)
            QVERIFY2(PasswordRules::isSymbol(c), qPrintable(QString::number(c.unicode(), 16)));
        // Near misses: the en dash, the angle quotes, the full-width full stop, the yen of Latin-1.
        for (char16_t c : {u'\u2013', u'\u00AB', u'\uFF0E', u'\u00A5', u'\u3000', u'\u00A0'})
            QVERIFY2(!PasswordRules::isSymbol(QChar(c)), qPrintable(QString::number(c, 16)));
    }

    void eachRuleByItself_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<bool>>("met");
        // Slots: length, symbol, capital, digit.
        QTest::newRow("empty") << "" << QList<bool>{false, false, false, false};
        QTest::newRow("seven letters") << "abcdefg" << QList<bool>{false, false, false, false};
        QTest::newRow("eight letters") << "abcdefgh" << QList<bool>{true, false, false, false};
        QTest::newRow("three digits") << "123" << QList<bool>{false, false, false, true};
        QTest::newRow("all four") << "Passw0rd!" << QList<bool>{true, true, true, true};
        QTest::newRow("a blank is no symbol") << "Pass w0rd" << QList<bool>{true, false, true, true};
        QTest::newRow("middle dot") << QString::fromUtf16(u"a\u00B7") << QList<bool>{false, true, false, false};
        QTest::newRow("em dash") << QString::fromUtf16(u"a\u2014") << QList<bool>{false, true, false, false};
        QTest::newRow("ellipsis") << QString::fromUtf16(u"a\u2026") << QList<bool>{false, true, false, false};
        QTest::newRow("full-width exclamation") << QString::fromUtf16(u"\uFF01") << QList<bool>{false, true, false, false};
        QTest::newRow("accented capital") << QString::fromUtf16(u"\u00C9\u00C0\u0416") << QList<bool>{false, false, false, false};
        QTest::newRow("other digits") << QString::fromUtf16(u"\u0663\u096A\uFF11") << QList<bool>{false, false, false, false};
        // Four emoji are eight UTF-16 code units.
        QTest::newRow("four emoji") << QString::fromUtf16(u"\U0001F600\U0001F600\U0001F600\U0001F600")
                                    << QList<bool>{true, false, false, false};
        QTest::newRow("three emoji and a letter") << QString::fromUtf16(u"\U0001F600\U0001F600\U0001F600a")
                                                  << QList<bool>{false, false, false, false};
    }
    void eachRuleByItself()
    {
        QFETCH(QString, password);
        QFETCH(QList<bool>, met);
        for (int slot = 0; slot < PasswordRules::slotCount; ++slot)
            QCOMPARE(PasswordRules::meets(slot, password), met.at(slot));
    }

    void slotStatesAndTheirLooks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("submit");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("looks");
        // looks: per slot p plain, s struck, e error red.
        QTest::newRow("typing three digits") << "123" << false << QStringList{"false", "false", "false", "true"} << "ppps";
        QTest::newRow("submitting three digits") << "123" << true << QStringList{"0", "1", "2", "true"} << "eees";
        QTest::newRow("typing it all") << "Passw0rd!" << false << QStringList{"true", "true", "true", "true"} << "ssss";
        QTest::newRow("capital and digit in their own slots")
            << "A" << true << QStringList{"0", "1", "true", "3"} << "eese";
        QTest::newRow("digit only, slot three") << "9" << true << QStringList{"0", "1", "2", "true"} << "eees";
        QTest::newRow("typing then emptying") << "" << false << QStringList{"false", "false", "false", "false"} << "pppp";
    }
    void slotStatesAndTheirLooks()
    {
        QFETCH(QString, typed);
        QFETCH(bool, submit);
        QFETCH(QStringList, states);
        QFETCH(QString, looks);
        PasswordForm form;
        form.open();
        form.passwordEdited(QStringLiteral("x"));
        form.passwordEdited(typed);
        if (submit)
            form.validationsMethod();
        QCOMPARE(form.passwordRules(), states);
        QString shown;
        for (int slot = 0; slot < 4; ++slot) {
            switch (PasswordRules::lookOf(slot, form.passwordRulesBloc().data().at(slot))) {
            case PasswordRules::Look::Plain: shown += u'p'; break;
            case PasswordRules::Look::Struck: shown += u's'; break;
            case PasswordRules::Look::Error: shown += u'e'; break;
            }
        }
        QCOMPARE(shown, looks);
    }

    void startsNullThenNoValueOnOpen()
    {
        PasswordForm form;
        QCOMPARE(form.passwordRules(), (QStringList{"null", "null", "null", "null"}));
        for (int slot = 0; slot < 4; ++slot)
            QCOMPARE(PasswordRules::lookOf(slot, form.passwordRulesBloc().data().at(slot)), PasswordRules::Look::Plain);
        form.passwordEdited(QStringLiteral("abc"));
        form.open();
        QCOMPARE(form.passwordRulesBloc().data(), PasswordRules::noValueSlots());
        QVERIFY(form.passwordObscure());
        QVERIFY(form.confirmPasswordObscure());
        QVERIFY(!form.confirmPasswordError());
        QVERIFY(form.password().isEmpty());
    }

    void typingNotifiesOncePerSlotAndOnceMoreWhenEmpty()
    {
        PasswordForm form;
        QSignalSpy spy(&form, &PasswordForm::passwordRulesBlocChanged);
        form.passwordEdited(QStringLiteral("abc"));
        QCOMPARE(spy.count(), 4);
        form.passwordEdited(QString());
        QCOMPARE(spy.count(), 9);
        // The same list again still notifies.
        form.validationsMethod();
        form.validationsMethod();
        QCOMPARE(spy.count(), 11);
    }

    void submitNeedsEveryRuleAndTheSameConfirmation_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("passes");
        QTest::newRow("good and equal") << "Passw0rd!" << "Passw0rd!" << true;
        QTest::newRow("good, other confirmation") << "Passw0rd!" << "Passw0rd?" << false;
        QTest::newRow("no symbol") << "Passw0rdd" << "Passw0rdd" << false;
        QTest::newRow("confirmation differs only in case") << "Passw0rd!" << "passw0rd!" << false;
        QTest::newRow("both empty") << "" << "" << false;
    }
    void submitNeedsEveryRuleAndTheSameConfirmation()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, passes);
        PasswordForm form;
        form.open();
        form.passwordEdited(password);
        form.confirmPasswordEdited(confirmation);
        QCOMPARE(form.submit(), passes);
        QCOMPARE(form.confirmPasswordError(), !passes);
        if (!passes) {
            // The error look carries no text of its own.
            QCOMPARE(form.confirmPasswordErrorBloc().data(), std::optional<QString>(QString()));
        }
    }

    void equalTextsClearTheErrorLookFromEitherField()
    {
        PasswordForm form;
        form.open();
        form.passwordEdited(QStringLiteral("Passw0rd!"));
        form.confirmPasswordEdited(QStringLiteral("Passw0rd"));
        QVERIFY(!form.submit());
        QVERIFY(form.confirmPasswordError());
        form.confirmPasswordEdited(QStringLiteral("Passw0rd!"));
        QVERIFY(!form.confirmPasswordError());

        form.passwordEdited(QStringLiteral("12"));
        QVERIFY(!form.submit());
        QCOMPARE(form.passwordRules(), (QStringList{"0", "1", "2", "true"}));
        // Typing in the confirmation leaves the rules alone.
        form.confirmPasswordEdited(QStringLiteral("1"));
        QCOMPARE(form.passwordRules(), (QStringList{"0", "1", "2", "true"}));
        QVERIFY(form.confirmPasswordError());
        // Typing in the password turns red slots back to plain or struck.
        form.passwordEdited(QStringLiteral("1"));
        QCOMPARE(form.passwordRules(), (QStringList{"false", "false", "false", "true"}));
        QVERIFY(!form.confirmPasswordError());
    }

    void theSentenceMarksEachPartByItsSlot()
    {
        PasswordForm form;
        form.open();
        form.passwordEdited(QStringLiteral("123"));
        form.validationsMethod();
        const QString html = form.rulesSentence();
        const QString red = QColor(0xEF, 0x44, 0x44).name();
        const QString violet = QColor(0x0F, 0x06, 0x28).name();
        auto styleOf = [&](const QString &part) {
            const qsizetype at = html.indexOf(part);
            const qsizetype open = html.lastIndexOf(QStringLiteral("color:"), at);
            return html.mid(open + 6, 7);
        };
        QVERIFY(html.contains(QStringLiteral("Password should have at least")));
        QCOMPARE(styleOf(QStringLiteral("8 characters,")), red);
        QCOMPARE(styleOf(QStringLiteral("1 special character,")), red);
        QCOMPARE(styleOf(QStringLiteral("1 capital letter")), red);
        QCOMPARE(styleOf(QStringLiteral("1 number")), violet);
        // Only the number part is struck through.
        QCOMPARE(html.count(QStringLiteral("<s>")), 1);
        QVERIFY(html.indexOf(QStringLiteral("<s>")) < html.indexOf(QStringLiteral("1 number")));
        QVERIFY(html.indexOf(QStringLiteral("</s>")) > html.indexOf(QStringLiteral("1 number")));
        // Reading order: characters, special character, number, &, capital letter.
        QVERIFY(html.indexOf(QStringLiteral("special character")) < html.indexOf(QStringLiteral("1 number")));
        QVERIFY(html.indexOf(QStringLiteral("1 number")) < html.indexOf(QStringLiteral("&amp;")));
        QVERIFY(html.indexOf(QStringLiteral("&amp;")) < html.indexOf(QStringLiteral("capital letter")));
    }

    // Screen readers get the words, without markup or entities.
    void theSentenceReadsAsPlainText()
    {
        PasswordForm form;
        form.open();
        form.passwordEdited(QStringLiteral("1"));
        QCOMPARE(form.rulesText(), QStringLiteral("Password should have at least 8 characters, 1 special character, "
                                                  "1 number & 1 capital letter"));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPasswordRules test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_password_rules.moc"
