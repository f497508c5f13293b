/*
 * For each of six locales, builds the sentences the client joins from several catalogue texts and
 * checks that each one matches the whole sentence expected in that language. It then gathers more
 * joined texts into a map, along with up to six Latin-led catalogue texts when the locale is
 * right-to-left. It loads a QML page with that map, shows it at 1600 by 900 and saves a screenshot
 * named after the locale. Every row switches the locale and refreshes ControlRules before building
 * anything, and cleanup puts both back to en_US after each row.
 */
#include "lang/localization.h"
#include "presentation/common_widgets/control_rules.h"
#include "presentation/common_widgets/text_helper.h"
#include "presentation/screens/auth/sign_up/password_rules.h"
#include "presentation/screens/dashboard/receive/receive_view_model.h"
#include "quick_test_utils.h"
#include "responsive.h"
#include "utilities/format_utils.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {
// Looks up a catalogue key in the current language, reading the key as UTF-8, so each call follows
// the most recent setCurrentLocale.
QString t(const char *key)
{
    return Localization::i18n(QString::fromUtf8(key));
}

// Returns three lines, for minutes, hours and days in that order. Each line holds relativeAge for
// the counts 1, 2, 3, 11 and 21 in the current locale, joined with a spaced middle dot.
QStringList ages()
{
    QStringList lines;
    for (Utils::AgeUnit unit : {Utils::AgeUnit::Minute, Utils::AgeUnit::Hour, Utils::AgeUnit::Day}) {
        QStringList line;
        for (qint64 count : {1, 2, 3, 11, 21})
            line << Utils::relativeAge(count, unit, Localization::currentLocale());
        lines << line.join(QStringLiteral("  ·  "));
    }
    return lines;
}
} // namespace

// The texts the client joins from several catalogue texts read as one sentence
// in every language, and a screenshot of each language's set goes to the
// build's test-output folder for a reader to judge.
class TestJoinedTexts : public QObject {
    Q_OBJECT
private slots:
    // Runs after every data row and after the last one. It leaves the next row or test in English
    // with ControlRules refreshed to match.
    void cleanup()
    {
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        ControlRules::instance()->refreshLocale();
    }

    // Each row gives a locale and the five whole sentences expected in it: the terms line, the
    // password rules, the field error, the send title and the total label.
    void joinedTextsReadAsOneSentence_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("fieldError");
        QTest::addColumn<QString>("sendTitle");
        QTest::addColumn<QString>("totalLabel");
        QTest::newRow("en_US") << "en_US" << "I have read and accepted Privacy Policy and Terms of Service"
            << "Password should have at least 8 characters, 1 special character, 1 number & 1 capital letter"
            << "Please enter a valid Email address"
            << "Send BTC" << "Total Amount + Fee";
        QTest::newRow("ar_AE") << "ar_AE" << "قرأت ووافقت على سياسة الخصوصية وكذلك شروط الخدمة"
            << "يجب أن تتضمن كلمة المرور ما لا يقل عن 8 أحرف، 1 رمز خاص، 1 رقم و1 حرف لاتيني كبير"
            << "يرجى إدخال قيمة صحيحة في حقل عنوان البريد الإلكتروني"
            << "إرسال BTC" << "المبلغ الإجمالي + الرسوم";
        QTest::newRow("hi_IN") << "hi_IN" << "मैंने इन्हें पढ़कर स्वीकार कर लिया है: गोपनीयता नीति और सेवा की शर्तें"
            << "पासवर्ड में कम से कम ये होने चाहिए: 8 अक्षर, 1 विशेष चिह्न, 1 अंक और 1 अंग्रेज़ी बड़ा अक्षर"
            << "कृपया मान्य जानकारी दर्ज करें: ईमेल पता"
            << "BTC भेजें" << "कुल राशि + शुल्क";
        QTest::newRow("ur_PK") << "ur_PK" << "میں نے انہیں پڑھ کر قبول کر لیا ہے: پرائیویسی پالیسی اور سروس کی شرائط"
            << "پاس ورڈ میں کم از کم یہ ہونا ضروری ہے: 8 حروف، 1 خصوصی علامت، 1 ہندسہ اور 1 انگریزی کا بڑا حرف"
            << "براہ کرم اس خانے میں درست معلومات درج کریں: ای میل ایڈریس"
            << "BTC بھیجیں" << "کل رقم + فیس";
        QTest::newRow("pt_BR") << "pt_BR" << "Li e aceito os documentos: Política de privacidade e Termos de serviço"
            << "A senha deve ter pelo menos 8 caracteres, 1 caractere especial, 1 número e 1 letra maiúscula"
            << "Digite um valor válido no campo Endereço de e-mail"
            << "Enviar BTC" << "Valor total + taxa";
        QTest::newRow("es_AR") << "es_AR" << "Leí y acepto los documentos: Política de privacidad y Términos del servicio"
            << "La contraseña debe tener al menos 8 caracteres, 1 carácter especial, 1 número y 1 mayúscula"
            << "Ingresá un valor válido en el campo Correo electrónico"
            << "Enviar BTC" << "Monto total + comisión";
        QTest::newRow("ru_RU") << "ru_RU" << "Я прочитал(а) и принимаю: Политика конфиденциальности и Условия обслуживания"
            << "Пароль должен содержать как минимум 8 символов, 1 спецсимвол, 1 цифру и 1 заглавную букву"
            << "Введите корректное значение в поле Адрес электронной почты"
            << "Отправить BTC" << "Итоговая сумма + комиссия";
    }
    void joinedTextsReadAsOneSentence()
    {
        QFETCH(QString, locale);
        QFETCH(QString, terms);
        QFETCH(QString, rules);
        QFETCH(QString, fieldError);
        QFETCH(QString, sendTitle);
        QFETCH(QString, totalLabel);
        // The locale must change before any lookup below, because t and PasswordForm read it when
        // they are called; refreshLocale follows at once, as in cleanup.
        Localization::setCurrentLocale(locale);
        ControlRules::instance()->refreshLocale();

        // The first part is the lead-in, and richTextPlain takes the other three as a
        // QVariantList. signUpParts is never compared and only reaches the page.
        const QStringList termsParts = {t("I have read and accepted"), t("Privacy Policy"), t("and"),
                                        t("Terms of Service")};
        const QStringList signUpParts = {t("By signing up, you confirm that you agree to our"), t("Terms of use"),
                                         t("and"), t("Privacy Policy")};
        // Built after the locale switch. Its rulesText is compared here, and its rulesSentence is
        // handed to the page.
        PasswordForm form;
        QCOMPARE(TextHelper::richTextPlain(termsParts.first(), QVariantList(termsParts.begin() + 1, termsParts.end())),
                 terms);
        QCOMPARE(form.rulesText(), rules);
        // The two parts are joined with one space, so the expected rows hold the whole sentence
        // exactly as both translated parts produce it.
        const QString error = t("Please enter a valid") + QLatin1Char(' ') + t("Email address");
        QCOMPARE(error, fieldError);
        // The summary's title puts the coin where the language's grammar wants it; the
        // total's label goes on after "+" as one label.
        QCOMPARE(Localization::filledIn(QStringLiteral("Send %s"), QStringLiteral("BTC")), sendTitle);
        QCOMPARE(Localization::joinedLabel(QStringLiteral("Total Amount"), QStringLiteral(" + "), QStringLiteral("Fee")),
                 totalLabel);

        // The keys are the property names the page reads; the values are single strings or string
        // lists.
        QVariantMap texts;
        texts[QStringLiteral("terms")] = termsParts;
        texts[QStringLiteral("signUp")] = signUpParts;
        texts[QStringLiteral("fieldError")] = error;
        texts[QStringLiteral("emailError")] = t("Invalid Email Address");
        // A CurrencyModel whose coin is "btc" and whose type is "coin" is the only input given to
        // warningTextFor.
        CurrencyModel btc;
        btc.coin = QStringLiteral("btc");
        btc.type = QStringLiteral("coin");
        texts[QStringLiteral("warning")] = ReceiveState::warningTextFor(btc);
        texts[QStringLiteral("countdown")] = t("Quote will expire in") + QLatin1Char(' ') + Localization::secondsText(9);
        // Four entries: "Just now" followed by the three lines from ages.
        texts[QStringLiteral("ages")] = QStringList{t("Just now")} + ages();
        // A few texts of this language that begin with a Latin word, as the
        // shared text control shows them in the language's direction.
        const QStringList pieces = {QStringLiteral("%s, %s"), QStringLiteral("%s & %s"), QStringLiteral("%s."),
                                    QStringLiteral("%ds")};
        QStringList latinLed;
        // Collects these texts only in right-to-left locales, so in the others the list stays
        // empty. A key is kept when it has a translation, is not one of the format pieces, is not
        // right-to-left by QString::isRightToLeft, has no line break, and arrives before six have
        // been taken.
        for (const QString &key : Localization::catalogue().keys()) {
            const QString shown = Localization::i18n(key);
            if (Localization::isRightToLeft(locale) && shown != key && !pieces.contains(key) && !shown.isRightToLeft()
                && !shown.contains(u'\n') && latinLed.size() < 6)
                latinLed << shown;
        }
        texts[QStringLiteral("latinLed")] = latinLed;

        QQuickView view;
        // The import path and the initial properties are set before setSource, because the root
        // object is created when the source loads.
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1600, 900);
        view.setInitialProperties({{QStringLiteral("texts"), texts},
                                   {QStringLiteral("rulesSentence"), form.rulesSentence()},
                                   {QStringLiteral("rightToLeft"), Localization::isRightToLeft(locale)}});
        view.setSource(QUrl::fromLocalFile(QFINDTESTDATA("lang/JoinedTextsPage.qml")));
        // On failure, the message is the first QML error, or an empty string if none was reported.
        QVERIFY2(view.status() == QQuickView::Ready,
                 qPrintable(view.errors().isEmpty() ? QString() : view.errors().first().toString()));
        Design::instance()->attach(&view);
        view.show();
        // The screenshot waits until the window is exposed. Finding termsLine confirms the page
        // built its terms line before the image is saved as joined_texts_ followed by the locale.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(QuickTestUtils::findItem(view.rootObject(), QStringLiteral("termsLine")));
        QuickTestUtils::saveScreenshot(&view, QStringLiteral("joined_texts_") + locale);
    }
};

QTEST_MAIN(TestJoinedTexts)
#include "tst_joined_texts.moc"
