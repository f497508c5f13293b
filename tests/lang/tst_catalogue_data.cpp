/*
 * Checks the shipped translation catalogue app_lang.json against a list of expected keys and a
 * glossary of terms, forbidden words, moods and allowed Latin words. initTestCase must run first:
 * it loads the catalogue from resources and the key list and glossary from the source tree, then
 * indexes each entry by its English text in m_byKey, which every later test uses. The tests check
 * the counts and shapes of entries, and that markers, line breaks and scripts survive translation.
 * They also check that glossary rules hold, and that the client's own Catalogue reader and
 * Localization joins agree with what nlohmann::json reads. Faults are collected as text, so one
 * failing run reports up to twenty of them at once.
 */
#include "lang/catalogue.h"
#include "lang/localization.h"
#include "presentation/common_widgets/text_helper.h"
#include "presentation/screens/auth/sign_up/password_rules.h"
#include "presentation/screens/dashboard/receive/receive_view_model.h"
#include "quick_test_utils.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

using nlohmann::ordered_json;

namespace {
// The column order of a fully translated entry, English first; tests compare an entry's keys
// against this vector in order, and indices 1 onward are the six translations.
const std::vector<std::string> sevenLocales = {"en_us", "ar_ae", "hi_in", "ur_PK", "pt_br", "es_ar", "ru_ru"};

// The locale texts that reach each stored column.
const std::map<std::string, QString> localeOfColumn = {
    {"en_us", "en_US"}, {"ar_ae", "ar_AE"}, {"hi_in", "hi_IN"}, {"ur_PK", "ur_PK"},
    {"pt_br", "pt_BR"}, {"es_ar", "es_AR"}, {"ru_ru", "ru_RU"},
};

// Returns an empty array when the file cannot be opened, and callers treat that as a missing file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// ordered_json keeps the order in which the file writes its keys, so the result lists locale
// columns exactly as stored.
std::vector<std::string> localeKeysOf(const ordered_json &entry)
{
    std::vector<std::string> keys;
    for (const auto &item : entry.items())
        keys.push_back(item.key());
    return keys;
}

// Arabic-script vowel marks, the dagger alif and the tatweel do not change a
// word; the glossary compares without them and without letter case.
QString normalised(const QString &text)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{064B}-\\x{065F}\\x{0670}\\x{0640}]"));
    return QString(text).remove(marks).toLower();
}

// Every glossary and mood pattern is matched without case and with Unicode classes, so word
// classes and boundaries also cover Arabic, Devanagari and Cyrillic letters.
QRegularExpression pattern(const QString &source)
{
    return QRegularExpression(source, QRegularExpression::CaseInsensitiveOption
                                          | QRegularExpression::UseUnicodePropertiesOption);
}

// Gives false for anything that is not an array, so an absent except list counts as listing
// nothing.
bool listed(const ordered_json &list, const std::string &key)
{
    return list.is_array() && std::find(list.begin(), list.end(), key) != list.end();
}

// The text between the first two markers of a pattern such as "%s, %s".
QString between(const QString &pattern)
{
    // Splitting on %s gives three pieces only when there are exactly two markers: "%s, %s" splits
    // into "", ", " and "", which yields ", ". Any other shape returns a message instead, so the
    // later comparison fails and shows the pattern.
    const QStringList pieces = pattern.split(QStringLiteral("%s"));
    return pieces.size() == 3 ? pieces.at(1) : QStringLiteral("<no two markers in %1>").arg(pattern);
}

// Walks UTF-16 units and joins a surrogate pair into one code point, so letters outside the basic
// plane are judged by their real script; a high surrogate at the very end is checked as itself.
bool hasLetterOf(const QString &text, QChar::Script script)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : text.at(i).unicode();
        if (QChar::script(c) == script && QChar::isLetter(c))
            return true;
    }
    return false;
}

// How one language's text of a key strays from one term of the glossary: it
// lacks the language's word for the concept, or it uses a word to avoid.
QStringList termFaults(const ordered_json &term, const std::string &key, const std::string &loc, const QString &text)
{
    QStringList faults;
    // Both the text and each allowed form are normalised, so vowel marks and case never decide a
    // match.
    const QString plain = normalised(text);
    bool used = false;
    // Any one allowed form is enough; only when none matches is the missing word reported.
    for (const auto &form : term[loc])
        used = used || pattern(normalised(q(form))).match(plain).hasMatch();
    if (!used)
        faults << QStringLiteral("%1 %2: %3 lacks the word for %4").arg(q(loc), q(key), text, q(term["concept"]));
    // The avoid lists are optional and kept per language, so a term may forbid words in some
    // languages only.
    if (term.contains("avoid") && term["avoid"].contains(loc)) {
        for (const auto &form : term["avoid"][loc]) {
            if (pattern(normalised(q(form))).match(plain).hasMatch())
                faults << QStringLiteral("%1 %2: %3 uses %4").arg(q(loc), q(key), text, q(form));
        }
    }
    return faults;
}

// Whether a term applies to a key in a language.
bool termApplies(const ordered_json &term, const std::string &key, const std::string &loc)
{
    // Exceptions are checked first: a key excepted for all languages, or for this one, never gets
    // the term checked.
    if (listed(term.value("except", ordered_json::array()), key))
        return false;
    if (term.contains("exceptIn") && listed(term["exceptIn"].value(loc, ordered_json::array()), key))
        return false;
    // The term's en pattern is matched against the English key, not against the translation.
    return pattern(q(term["en"])).match(q(key)).hasMatch();
}

// The words of a language no text may hold, outside the keys named with them.
QStringList forbiddenFaults(const ordered_json &glossary, const std::string &key, const std::string &loc,
                            const QString &text)
{
    QStringList faults;
    // Each rule holds a form and a keys list of the entries allowed to keep it; a language with no
    // rules yields no faults.
    for (const auto &rule : glossary["forbidden"].value(loc, ordered_json::array())) {
        if (!listed(rule["keys"], key) && pattern(normalised(q(rule["form"]))).match(normalised(text)).hasMatch())
            faults << QStringLiteral("%1 %2: %3").arg(q(loc), q(key), text);
    }
    return faults;
}
} // namespace

// The catalogue as the client ships it, read from its own resources.
class TestCatalogueData : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test; a failure here stops the run, so later tests can assume three
    // parsed documents and a complete index.
    void initTestCase()
    {
        const QByteArray data = readFile(QStringLiteral(":/lang/app_lang.json"));
        QVERIFY2(!data.isEmpty(), "the catalogue is not in the client's resources");
        // nlohmann's parse throws on malformed text rather than returning an empty value.
        m_entries = ordered_json::parse(data.constData(), data.constData() + data.size());
        QVERIFY(m_entries.is_array());
        const QByteArray keys = readFile(QuickTestUtils::dataDir() + QStringLiteral("/catalogue_keys.json"));
        QVERIFY2(!keys.isEmpty(), "tests/data/catalogue_keys.json is missing");
        m_keys = ordered_json::parse(keys.constData(), keys.constData() + keys.size());
        // Pins the length of the key list, so adding or dropping a key means changing this count
        // as well.
        QCOMPARE(m_keys.size(), size_t(1124));
        const QByteArray glossary =
            readFile(QuickTestUtils::dataDir() + QStringLiteral("/../../tools/catalogue_glossary.json"));
        QVERIFY2(!glossary.isEmpty(), "tools/catalogue_glossary.json is missing");
        m_glossary = ordered_json::parse(glossary.constData(), glossary.constData() + glossary.size());
        for (const auto &entry : m_entries) {
            QVERIFY(entry.is_object());
            QVERIFY(entry.contains("en_us"));
            // These pointers into m_entries stay valid because m_entries is not changed after this
            // loop. A duplicate English key overwrites the earlier pointer, which
            // countsOfKeysAndLocales catches by comparing m_byKey's size with the entry count.
            m_byKey[entry["en_us"].get<std::string>()] = &entry;
        }
    }

    void keysStandInCatalogueOrderByteForByte()
    {
        // The key list covers a leading part of the catalogue; the entries past it are checked in
        // countsOfKeysAndLocales.
        QVERIFY(m_entries.size() >= m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i) {
            const std::string &expected = m_keys[i].get_ref<const std::string &>();
            const std::string &actual = m_entries[i]["en_us"].get_ref<const std::string &>();
            // Compares the UTF-8 bytes, so a changed space, quote or line break in a key fails
            // here.
            if (expected != actual)
                QFAIL(qPrintable(QStringLiteral("entry %1 is %2, the key list has %3").arg(i).arg(q(actual), q(expected))));
        }
    }

    void countsOfKeysAndLocales()
    {
        // Equal sizes of m_entries and m_byKey prove that every English key is unique.
        QCOMPARE(m_entries.size(), size_t(1210));
        QCOMPARE(m_byKey.size(), size_t(1210));
        size_t seven = 0;
        size_t englishOnly = 0;
        for (const auto &entry : m_entries) {
            const auto keys = localeKeysOf(entry);
            // An entry is either all seven columns in exactly the order of sevenLocales, each a
            // non-empty string, or English alone; any other set or order of columns fails.
            if (keys == sevenLocales) {
                ++seven;
                for (const auto &item : entry.items())
                    QVERIFY2(item.value().is_string() && !item.value().get<std::string>().empty(),
                             qPrintable(q(entry["en_us"]) + QStringLiteral(": an empty or odd text")));
            } else {
                QVERIFY2(keys == std::vector<std::string>{"en_us"},
                         qPrintable(q(entry["en_us"]) + QStringLiteral(": locale keys out of shape")));
                ++englishOnly;
            }
        }
        QCOMPARE(seven, size_t(1120));
        QCOMPARE(englishOnly, size_t(90));
        // The English-only keys of their own follow the key list.
        for (size_t i = m_keys.size(); i < m_entries.size(); ++i)
            QCOMPARE(m_entries[i].size(), size_t(1));
    }

    void englishAloneWhereItIsInForce_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("englishAlone");
        // Each of these keys must be English alone, while the Dashboard row checks a key that must
        // keep its translations.
        for (const char *key : {"Buy", "Sell", "Exchange", "Total", "Upload"})
            QTest::newRow(key) << QString::fromUtf8(key) << true;
        QTest::newRow("Dashboard stays translated") << "Dashboard" << false;
    }
    void englishAloneWhereItIsInForce()
    {
        QFETCH(QString, key);
        QFETCH(bool, englishAlone);
        const auto it = m_byKey.find(key.toStdString());
        QVERIFY(it != m_byKey.end());
        // The size of a JSON object counts its locale columns, so 1 means English only.
        QCOMPARE(it->second->size() == 1, englishAlone);
    }

    void textsShownWithoutAnEntryHaveNone()
    {
        // None of these English texts may have an entry, so the index must not hold them.
        for (const char *text : {"x Invalid wallet address", "Invalid Referral ID", "Passcode added successfully",
                                 "Error updating notification settings", "Wallet address"})
            QVERIFY2(!m_byKey.count(text), text);
        // The news age of the last minute reads in the user's language as the older ages do.
        QVERIFY(m_byKey.count("Just now") && m_byKey.at("Just now")->size() == 7);
        // So does the change-password dialog's toast, full stop and all.
        QVERIFY(m_byKey.count("password and confirm password are not matched.")
                && m_byKey.at("password and confirm password are not matched.")->size() == 7);
    }

    void sampleEntries_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Dashboard") << "Dashboard"
                                   << QStringList{"الرئيسية", "डैशबोर्ड", "ڈیش بورڈ", "painel de controle",
                                                  "Tablero de control", "Приборная панель"};
        QTest::newRow("Log in, its later Russian") << "Log in"
                                                   << QStringList{"تسجيل الدخول", "लॉग इन", "لاگ ان", "Conecte-se",
                                                                  "Acceder", "Войти"};
        QTest::newRow("Session Expired") << "Session Expired"
                                         << QStringList{"انتهت الجلسة", "सेशन समाप्त हुआ", "سیشن ختم ہو گیا ہے",
                                                        "Sessão expirada", "Sesión caducada", "Сеанс Истек"};
        QTest::newRow("minutes") << "minutes"
                                 << QStringList{"دقائق", "मिनट", "مِنٹس", "minutos", "minutos", "мин"};
        QTest::newRow("Set up 2FA") << "Set up\n2FA"
                                    << QStringList{"إعداد 2FA", "2FA सेट करें", "2FA ترتیب دیں", "Configurar 2FA",
                                                   "Configurar 2FA", "Настроить 2FA"};
        QTest::newRow("Upload") << "Upload" << QStringList{};
    }
    void sampleEntries()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, texts);
        const auto it = m_byKey.find(key.toStdString());
        QVERIFY(it != m_byKey.end());
        const ordered_json &entry = *it->second;
        QCOMPARE(q(entry["en_us"]), key);
        // One more than the listed texts, for the English column; for Upload that is 1.
        QCOMPARE(entry.size(), size_t(texts.size() + 1));
        for (qsizetype i = 0; i < texts.size(); ++i)
            QCOMPARE(q(entry[sevenLocales[i + 1]]), texts.at(i));
    }

    // Markers, line breaks and outer blanks are part of a text's meaning on screen.
    void markersAndLineBreaksSurviveInEveryTranslation()
    {
        QStringList faults;
        for (const auto &entry : m_entries) {
            const QString key = q(entry["en_us"]);
            // Counts leading and trailing plain spaces; the trailing loop stops at s.size() - lead
            // so an all-space text is not counted twice. For example, "  ab " gives (2, 1) and "
            // " gives (3, 0).
            auto outer = [](const QString &s) {
                qsizetype lead = 0;
                while (lead < s.size() && s.at(lead) == u' ')
                    ++lead;
                qsizetype trail = 0;
                while (trail < s.size() - lead && s.at(s.size() - 1 - trail) == u' ')
                    ++trail;
                return std::pair(lead, trail);
            };
            for (const auto &item : entry.items()) {
                const QString text = q(item.value());
                const QString where = q(item.key()) + QStringLiteral(" of ") + key;
                // Only the counts of %s and %d are compared, not their order; the English column
                // is compared with itself and always passes.
                if (text.count(QStringLiteral("%s")) != key.count(QStringLiteral("%s"))
                    || text.count(QStringLiteral("%d")) != key.count(QStringLiteral("%d")))
                    faults << QStringLiteral("markers differ: ") + where;
                // Set up\n2FA is exempt from the line-break count, and every other text must have
                // as many line breaks as its English key.
                if (key != QStringLiteral("Set up\n2FA") && text.count(u'\n') != key.count(u'\n'))
                    faults << QStringLiteral("line breaks differ: ") + where;
                if (outer(text) != outer(key))
                    faults << QStringLiteral("outer blanks differ: ") + where;
            }
        }
        // Only the first twenty faults are printed, so the failure message stays readable.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    void eachTextIsInTheScriptOfItsLanguage()
    {
        const std::map<std::string, QChar::Script> scripts = {
            {"ar_ae", QChar::Script_Arabic}, {"ur_PK", QChar::Script_Arabic}, {"hi_in", QChar::Script_Devanagari},
            {"ru_ru", QChar::Script_Cyrillic}, {"pt_br", QChar::Script_Latin}, {"es_ar", QChar::Script_Latin},
        };
        static const QRegularExpression markersAndLetters(QStringLiteral("%[sd]|\\p{L}"),
                                                          QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression marker(QStringLiteral("%[sd]"));
        QStringList faults;
        for (const auto &entry : m_entries) {
            // A pattern of punctuation around markers ("%s, %s") has no letter in any language.
            if (!QString(q(entry["en_us"])).remove(marker).contains(markersAndLetters))
                continue;
            // English is not in the map, so only the six translation columns are checked. A text
            // passes when it holds at least one letter of its language's script, whatever Latin
            // codes stand beside it.
            for (const auto &[column, script] : scripts) {
                if (entry.contains(column) && !hasLetterOf(q(entry[column]), script))
                    faults << QStringLiteral("%1 of %2: %3").arg(q(column), q(entry["en_us"]), q(entry[column]));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    // One word per concept and language: wherever the English text names a
    // concept of the glossary, each translation uses that language's word for
    // it (in one of its allowed inflections) and not the word it replaced.
    void everyTextUsesTheGlossaryTerms()
    {
        QStringList faults;
        size_t checked = 0;
        // For each term, every fully translated entry whose English key matches the term's en
        // pattern is checked in all six translation columns, except where the term excepts that
        // key.
        for (const auto &term : m_glossary["terms"]) {
            const QRegularExpression english = pattern(q(term["en"]));
            QVERIFY2(english.isValid(), qPrintable(q(term["en"])));
            for (const auto &entry : m_entries) {
                const std::string key = entry["en_us"].get<std::string>();
                // English-only entries have no translations to check.
                if (entry.size() == 1 || listed(term.value("except", ordered_json::array()), key)
                    || !english.match(q(key)).hasMatch())
                    continue;
                for (size_t i = 1; i < sevenLocales.size(); ++i) {
                    const std::string &loc = sevenLocales[i];
                    if (term.contains("exceptIn") && listed(term["exceptIn"].value(loc, ordered_json::array()), key))
                        continue;
                    faults << termFaults(term, key, loc, q(entry[loc]));
                    // Counts the checked pairs of term and translation for the lower bound below.
                    ++checked;
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
        // Every concept of the glossary is met somewhere, so a broken pattern cannot pass silently.
        QVERIFY(checked > 1000);
        // Each term must match at least one fully translated entry; a term that only English-only
        // keys match would never be exercised above.
        for (const auto &term : m_glossary["terms"]) {
            const QRegularExpression english = pattern(q(term["en"]));
            QVERIFY2(std::any_of(m_entries.begin(), m_entries.end(),
                                 [&](const ordered_json &e) {
                                     return e.size() == 7 && english.match(q(e["en_us"])).hasMatch();
                                 }),
                     qPrintable(q(term["concept"])));
        }
    }

    // Words a language must not use (a sample's quirk stays on its own key).
    void forbiddenWordsStayOnTheirOwnKeys()
    {
        QStringList faults;
        size_t rules = 0;
        // Walks the languages in the glossary's order, and counts their forbidden forms so that an
        // empty or misnamed section fails below.
        for (const auto &[loc, list] : m_glossary["forbidden"].items()) {
            rules += list.size();
            for (const auto &entry : m_entries) {
                // Entries without this language's column, such as English-only ones, are skipped.
                if (entry.contains(loc))
                    faults << forbiddenFaults(m_glossary, entry["en_us"].get<std::string>(), loc, q(entry[loc]));
            }
        }
        QVERIFY(rules > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    // Texts a native reader found wrong in meaning or grammar, or naming a
    // screen by a sample's quirk: the glossary turns each of them away, so
    // none can come back with a later edit of the catalogue.
    void theGlossaryTurnsAwayTheMendedFaults_data()
    {
        // Each row gives a language, an English key and a text that the glossary must reject; the
        // key must exist in the catalogue, so that its shipped text can be checked as well.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        const QString mpc = QStringLiteral("Restore MPC (Multi-party computation) wallet with your exchange account.");
        QTest::newRow("pt multi-party as of political parties")
            << "pt_br" << mpc << "Restaure a carteira MPC (computação multipartidária) com sua conta da corretora.";
        QTest::newRow("ur one-time as all of a sudden") << "ur_PK" << "One-time order" << "یک بارگی آرڈر";
        // The same text with a vowel mark added, which must still be rejected because normalised
        // strips marks before matching.
        QTest::newRow("ur one-time, the same with its marks") << "ur_PK" << "One-time order" << "یَک بارگی آرڈر";
        QTest::newRow("ur frequency as a duration") << "ur_PK" << "Choose Frequency" << "دورانیہ منتخب کریں";
        QTest::newRow("ur disclaimer as giving up a claim") << "ur_PK" << "Disclaimer" << "دستبرداری";
        QTest::newRow("pt disclaimer as a mere notice") << "pt_br" << "Disclaimer" << "Aviso";
        QTest::newRow("hi account left without its verb")
            << "hi_in" << "Your account has been processed to be closed in 30 days."
            << "आपका खाता 30 दिनों में बंद करने की प्रक्रिया शुरू कर दी गई है।";
        const QString dashboard = QStringLiteral("Buy, sell, and exchange over 50 coins and tokens with low fees and "
                                                 "high security. Access latest market data and trends on your dashboard.");
        QTest::newRow("ru home screen as a car's instrument panel")
            << "ru_ru" << dashboard
            << "Покупайте, продавайте и обменивайте более 50 монет и токенов с низкими комиссиями и высоким уровнем "
               "безопасности. Актуальные рыночные данные и тренды — на вашей приборной панели.";
        QTest::newRow("pt home screen by the sample's word")
            << "pt_br" << dashboard
            << "Compre, venda e troque mais de 50 moedas e tokens com taxas baixas e alta segurança. Acesse os dados e "
               "as tendências de mercado mais recentes no seu painel de controle.";
        QTest::newRow("ru the one yo")
            << "ru_ru"
            << "We could not confirm whether this transfer went through. Please check your transaction history before "
               "sending again."
            << "Не удалось подтвердить, прошёл ли этот перевод. Прежде чем отправлять снова, проверьте историю транзакций.";
        QTest::newRow("ru passcode prompt repeating its dialog's title")
            << "ru_ru" << "Please enter your passcode" << "Введите код доступа";
        QTest::newRow("ru recipient and receiving of one root")
            << "ru_ru" << "Recipient will receive" << "Получатель получит";
        QTest::newRow("es signed in by another verb than the button's")
            << "es_ar" << "Login Successful" << "Accediste correctamente";
        QTest::newRow("ur transaction type not by the history page's word")
            << "ur_PK" << "Transaction type" << "ٹرانزیکشن کی قسم";
        QTest::newRow("ur transaction details not by the history page's word")
            << "ur_PK" << "Transaction Details" << "ٹرانزیکشن کی تفصیلات";
        const QString general = QStringLiteral("Customize your app experience and view important information, such as "
                                               "notifications, preferences, legal and about.");
        QTest::newRow("pt information three times in one sentence")
            << "pt_br" << general
            << "Personalize sua experiência no app e veja informações importantes, como notificações, preferências, "
               "informações legais e informações sobre o app.";
        QTest::newRow("ru information twice in one sentence")
            << "ru_ru" << general
            << "Настройте приложение под себя и просматривайте важную информацию: уведомления, предпочтения, правовые "
               "сведения и информацию о приложении.";
    }
    void theGlossaryTurnsAwayTheMendedFaults()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, text);
        const std::string loc = locale.toStdString();
        const std::string english = key.toStdString();
        // Runs the same forbidden-word and term checks as the catalogue-wide tests, but on one
        // text; at least one fault must come out.
        QStringList faults = forbiddenFaults(m_glossary, english, loc, text);
        for (const auto &term : m_glossary["terms"]) {
            if (termApplies(term, english, loc))
                faults << termFaults(term, english, loc, text);
        }
        QVERIFY2(!faults.isEmpty(), qPrintable(text));
        // The text the catalogue holds now passes the same checks.
        const auto it = m_byKey.find(english);
        QVERIFY2(it != m_byKey.end(), qPrintable(key));
        const QString shipped = q((*it->second)[loc]);
        // The shipped text must differ from the rejected one and must pass every check that
        // applies to it.
        QVERIFY2(shipped != text, qPrintable(shipped));
        QStringList shippedFaults = forbiddenFaults(m_glossary, english, loc, shipped);
        for (const auto &term : m_glossary["terms"]) {
            if (termApplies(term, english, loc))
                shippedFaults << termFaults(term, english, loc, shipped);
        }
        QVERIFY2(shippedFaults.isEmpty(), qPrintable(shippedFaults.join(u'\n')));
    }

    // A translation that reads exactly as English is a name, a code or a word
    // spelt alike in both languages, and then it is listed.
    void noTextIsLeftInEnglish()
    {
        // sameAsEnglish holds an all list that applies to every language, plus optional lists per
        // language.
        const ordered_json &same = m_glossary["sameAsEnglish"];
        QStringList faults;
        for (const auto &entry : m_entries) {
            const std::string key = entry["en_us"].get<std::string>();
            // The size condition skips English-only entries, which have no translation columns.
            for (size_t i = 1; i < sevenLocales.size() && entry.size() == 7; ++i) {
                const std::string &loc = sevenLocales[i];
                if (entry[loc].get<std::string>() == key && !listed(same["all"], key)
                    && !listed(same.value(loc, ordered_json::array()), key))
                    faults << QStringLiteral("%1 %2").arg(q(loc), q(key));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    // Arabic, Hindi, Urdu and Russian texts hold Latin letters only in names,
    // codes and markers: no English word and no English plural ("NFTs").
    void noLatinWordsBeyondNamesAndCodes()
    {
        // A word starts at a Latin letter and may run on with letters and digits, then end in one
        // hyphen. In "2FA" the match is "FA", so allowed words must be listed as this pattern cuts
        // them.
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z][A-Za-z0-9]*-?"));
        const ordered_json &allowed = m_glossary["latinAllowed"];
        QStringList faults;
        for (const auto &entry : m_entries) {
            for (const char *loc : {"ar_ae", "hi_in", "ur_PK", "ru_ru"}) {
                if (!entry.contains(loc))
                    continue;
                auto it = latinWord.globalMatch(q(entry[loc]));
                while (it.hasNext()) {
                    const QString word = it.next().captured();
                    // Matching against latinAllowed is exact and case-sensitive, so a plural such
                    // as NFTs fails unless it is listed itself.
                    if (!listed(allowed, word.toStdString()))
                        faults << QStringLiteral("%1 %2: %3").arg(q(loc), q(entry["en_us"]), word);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    // The client reads the file with its own reader; it must see what a JSON library sees.
    void lookupReadsWhatTheFileHolds()
    {
        const QByteArray data = readFile(QStringLiteral(":/lang/app_lang.json"));
        QString error;
        // On failure, fromJson returns an empty optional and writes the reason into error.
        std::optional<Catalogue> catalogue = Catalogue::fromJson(data, &error);
        QVERIFY2(catalogue, qPrintable(error));
        QCOMPARE(catalogue->size(), qsizetype(1210));
        for (const auto &entry : m_entries) {
            const QString key = q(entry["en_us"]);
            QStringList stored;
            for (const auto &item : entry.items())
                stored << q(item.key());
            // localeKeys must give the columns in the file's order, as ordered_json keeps them.
            QCOMPARE(catalogue->localeKeys(key), stored);
            for (const auto &item : entry.items())
                QCOMPARE(catalogue->lookup(key, localeOfColumn.at(item.key())), q(item.value()));
        }
    }

    // The texts one dialog or flow shows together ask in one mood: prompts in
    // the imperative, titles and buttons in the form each language gives its
    // commands. The glossary holds each mood's pattern per language and the
    // groups of texts shown together.
    void eachDialogAsksInOneMood_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("mood");
        QTest::addColumn<QStringList>("keys");
        // Requires at least five groups of two keys or more, so an empty or shrunken section
        // cannot pass.
        QVERIFY(m_glossary["sameMood"].size() >= 5);
        for (const auto &group : m_glossary["sameMood"]) {
            QStringList keys;
            for (const auto &key : group["keys"])
                keys << q(key);
            QVERIFY2(keys.size() >= 2, qPrintable(q(group["where"])));
            for (size_t i = 1; i < sevenLocales.size(); ++i) {
                // Each group gives one row per translation language, named by its column and the
                // group's where text.
                const std::string row = sevenLocales[i] + " " + group["where"].get<std::string>();
                QTest::newRow(row.c_str()) << q(sevenLocales[i]) << q(group["mood"]) << keys;
            }
        }
    }
    void eachDialogAsksInOneMood()
    {
        QFETCH(QString, locale);
        QFETCH(QString, mood);
        QFETCH(QStringList, keys);
        // The pattern is found by mood, then by language; texts are normalised before matching, so
        // patterns are written without vowel marks and in lower case.
        const QRegularExpression form = pattern(q(m_glossary["moods"][mood.toStdString()][locale.toStdString()]));
        QVERIFY2(form.isValid(), qPrintable(form.pattern()));
        for (const QString &key : keys) {
            const auto it = m_byKey.find(key.toStdString());
            QVERIFY2(it != m_byKey.end(), qPrintable(key));
            const QString text = q((*it->second)[locale.toStdString()]);
            QVERIFY2(form.match(normalised(text)).hasMatch(),
                     qPrintable(QStringLiteral("%1 (%2) is not a %3").arg(text, key, mood)));
        }
    }

    // The two moods' patterns tell apart the forms the review found mixed.
    void moodPatternsTellTheFormsApart_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mood");
        QTest::newRow("ru imperative") << "ru_ru" << "Подтвердите новый код доступа" << "prompt";
        QTest::newRow("ru infinitive") << "ru_ru" << "Подтвердить новый код доступа" << "button";
        QTest::newRow("pt imperative") << "pt_br" << "Repita o código de acesso" << "prompt";
        QTest::newRow("pt infinitive") << "pt_br" << "Confirmar novo código de acesso" << "button";
        QTest::newRow("es voseo imperative") << "es_ar" << "Repetí el código de acceso" << "prompt";
        QTest::newRow("es infinitive") << "es_ar" << "Crear código de acceso" << "button";
        QTest::newRow("ar imperative") << "ar_ae" << "أكّد رمز المرور الجديد" << "prompt";
        QTest::newRow("ar verbal noun") << "ar_ae" << "تأكيد رمز المرور الجديد" << "button";
        QTest::newRow("ar verbal noun of form IV") << "ar_ae" << "إعادة إدخال رمز المرور" << "button";
    }
    void moodPatternsTellTheFormsApart()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, mood);
        // Each sample must match its own mood's pattern and must not match the other mood's
        // pattern.
        for (const char *each : {"prompt", "button"}) {
            const QRegularExpression form = pattern(q(m_glossary["moods"][each][locale.toStdString()]));
            QCOMPARE(form.match(normalised(text)).hasMatch(), mood == QLatin1String(each));
        }
    }

    // The password rules line, the receive warning and the quote countdown are
    // joined with the catalogue's own pieces in each language, never with a
    // Latin comma, "&", full stop or "s".
    void joinedTextsTakeTheirPiecesFromTheCatalogue_data()
    {
        QTest::addColumn<QString>("column");
        for (const std::string &column : sevenLocales)
            QTest::newRow(column.c_str()) << q(column);
    }
    void joinedTextsTakeTheirPiecesFromTheCatalogue()
    {
        QFETCH(QString, column);
        // The current locale is shared state read by PasswordForm, ReceiveState and Localization;
        // it is set back to en_US at the end.
        Localization::setCurrentLocale(localeOfColumn.at(column.toStdString()));
        auto text = [&](const char *key) { return q((*m_byKey.at(key))[column.toStdString()]); };
        // comma and last are the pieces between the markers of this column's two joining patterns,
        // which are ", " and " & " in English.
        const QString comma = between(text("%s, %s"));
        const QString last = between(text("%s & %s"));

        PasswordForm form;
        const QString rules = form.rulesText();
        // The expected line is the lead text, then 8 and characters, then three rules joined by
        // comma, comma and last.
        QCOMPARE(rules, text("Password should have at least") + QStringLiteral(" 8 ") + text("characters") + comma
                            + QStringLiteral("1 ") + text("special character") + comma + QStringLiteral("1 ")
                            + text("number") + last + QStringLiteral("1 ") + text("capital letter"));
        CurrencyModel btc;
        btc.coin = QStringLiteral("btc");
        btc.type = QStringLiteral("coin");
        const QString warning = ReceiveState::warningTextFor(btc);
        // The warning is the %s. sentence pattern with the two warning pieces around the coin put
        // in place of %s.
        QCOMPARE(warning, text("%s.").replace(QStringLiteral("%s"), text("Only send") + QStringLiteral(" btc ")
                                                                        + text("to this address or you will lose your funds")));
        const QString seconds = Localization::secondsText(9);
        // The seconds text is the %ds pattern with 9 put in place of %d.
        QCOMPARE(seconds, text("%ds").replace(QStringLiteral("%d"), QStringLiteral("9")));

        if (column == QLatin1String("en_us")) {
            QCOMPARE(rules, QStringLiteral("Password should have at least 8 characters, 1 special character, 1 number "
                                           "& 1 capital letter"));
            QVERIFY(warning.endsWith(QStringLiteral("lose your funds.")));
            QCOMPARE(seconds, QStringLiteral("9s"));
        } else {
            QVERIFY2(!rules.contains(u'&'), qPrintable(rules));
            // Only Portuguese and Spanish may keep an s in the seconds text.
            QVERIFY2(!seconds.contains(u's') || column == QLatin1String("pt_br") || column == QLatin1String("es_ar"),
                     qPrintable(seconds));
        }
        if (column == QLatin1String("ar_ae") || column == QLatin1String("ur_PK"))
            QVERIFY2(!rules.contains(u','), qPrintable(rules));
        if (column == QLatin1String("hi_in"))
            QVERIFY(warning.endsWith(u'।'));
        if (column == QLatin1String("ur_PK"))
            QVERIFY(warning.endsWith(u'۔'));
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    // The code holds no piece of its own: whatever the catalogue gives is what
    // joins, and a translation that lost its marker gives the English piece.
    void joiningPiecesComeFromTheCatalogueAlone()
    {
        QString error;
        // A fixture in which Russian uses pieces unlike the English ones, so each piece in the
        // results below can be traced to its entry.
        auto fixture = Catalogue::fromJson("[{\"en_us\":\"%s, %s\",\"ru_ru\":\"%s ; %s\"},"
                                           "{\"en_us\":\"%s & %s\",\"ru_ru\":\"%s + %s\"},"
                                           "{\"en_us\":\"%s.\",\"ru_ru\":\"<%s>\"},"
                                           "{\"en_us\":\"%ds\",\"ru_ru\":\"%d sec\"}]",
                                           &error);
        QVERIFY2(fixture, qPrintable(error));
        Localization::replaceCatalogueForTesting(std::make_unique<Catalogue>(std::move(*fixture)));
        Localization::setCurrentLocale(QStringLiteral("ru_RU"));
        // For n items there are n - 1 separators: the comma piece between every pair but the last,
        // and the last piece before the final item. For 4 items, that is " ; ", " ; " and " + ".
        QCOMPARE(Localization::listSeparators(4), (QStringList{" ; ", " ; ", " + "}));
        QCOMPARE(Localization::listSeparators(2), QStringList{" + "});
        // A single item needs no separator.
        QCOMPARE(Localization::listSeparators(1), QStringList{});
        // A marker inside the joined text is data, not a place to fill.
        QCOMPARE(Localization::endedSentence(QStringLiteral("a %s b")), QStringLiteral("<a %s b>"));
        QCOMPARE(Localization::secondsText(7), QStringLiteral("7 sec"));

        // These Russian texts have lost their markers and the & pattern is absent, so each result
        // below takes the English piece.
        auto broken = Catalogue::fromJson("[{\"en_us\":\"%s, %s\",\"ru_ru\":\"%s\"},"
                                          "{\"en_us\":\"%s.\",\"ru_ru\":\".\"},"
                                          "{\"en_us\":\"%ds\",\"ru_ru\":\"сек\"}]",
                                          &error);
        QVERIFY2(broken, qPrintable(error));
        Localization::replaceCatalogueForTesting(std::make_unique<Catalogue>(std::move(*broken)));
        QCOMPARE(Localization::listSeparators(3), (QStringList{", ", " & "}));
        QCOMPARE(Localization::endedSentence(QStringLiteral("x")), QStringLiteral("x."));
        QCOMPARE(Localization::secondsText(3), QStringLiteral("3s"));

        // Hands back no test catalogue and sets English again before the next test.
        Localization::replaceCatalogueForTesting(nullptr);
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    // Arabic and Urdu texts that begin with a Latin word (a code, a name, "2FA")
    // still read right to left once the shared text control leads them with
    // the paragraph's direction; without it the Latin word would set the
    // paragraph left to right.
    void latinLedRightToLeftTextsReadRightToLeft()
    {
        // The joining pieces are never shown alone.
        const std::set<std::string> pieces = {"%s, %s", "%s & %s", "%s.", "%ds"};
        QStringList found;
        for (const auto &entry : m_entries) {
            for (const char *column : {"ar_ae", "ur_PK"}) {
                // Checks only the Arabic and Urdu columns, and skips the joining pieces.
                if (!entry.contains(column) || pieces.count(entry["en_us"].get<std::string>()))
                    continue;
                const QString text = q(entry[column]);
                // A text whose own direction is already right to left needs no leading direction.
                if (text.isRightToLeft())
                    continue;
                found << QStringLiteral("%1 %2").arg(QLatin1String(column), text);
                // displayText with RightToLeft must turn every text that starts with a Latin word
                // into one read right to left.
                QVERIFY2(TextHelper::displayText(text, false, Qt::RightToLeft).isRightToLeft(), qPrintable(text));
            }
        }
        // Pins how many such texts each language has, so a new text that starts with a Latin word
        // shows up here.
        QCOMPARE(found.filter(QRegularExpression(QStringLiteral("^ar_ae "))).size(), 4);
        QCOMPARE(found.filter(QRegularExpression(QStringLiteral("^ur_PK "))).size(), 59);
    }

private:
    // The parsed catalogue: an array of objects, one per English key, each mapping locale columns
    // to texts.
    ordered_json m_entries;
    // The expected English keys, in catalogue order.
    ordered_json m_keys;
    // Terms, forbidden forms, sameAsEnglish, latinAllowed, moods and sameMood groups, as the tests
    // read them.
    ordered_json m_glossary;
    // Maps each English key to its entry; the pointers point into m_entries, so m_entries must not
    // change after initTestCase.
    std::map<std::string, const ordered_json *> m_byKey;
};

// The password form needs the design scale, which needs a GUI application.
QTEST_MAIN(TestCatalogueData)
#include "tst_catalogue_data.moc"
