#include "lang/catalogue.h"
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
const std::vector<std::string> sevenLocales = {"en_us", "ar_ae", "hi_in", "ur_PK", "pt_br", "es_ar", "ru_ru"};

// The locale texts that reach each stored column.
const std::map<std::string, QString> localeOfColumn = {
    {"en_us", "en_US"}, {"ar_ae", "ar_AE"}, {"hi_in", "hi_IN"}, {"ur_PK", "ur_PK"},
    {"pt_br", "pt_BR"}, {"es_ar", "es_AR"}, {"ru_ru", "ru_RU"},
};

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

QRegularExpression pattern(const QString &source)
{
    return QRegularExpression(source, QRegularExpression::CaseInsensitiveOption
                                          | QRegularExpression::UseUnicodePropertiesOption);
}

bool listed(const ordered_json &list, const std::string &key)
{
    return list.is_array() && std::find(list.begin(), list.end(), key) != list.end();
}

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
} // namespace

// The catalogue as the client ships it, read from its own resources.
class TestCatalogueData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QByteArray data = readFile(QStringLiteral(":/lang/app_lang.json"));
        QVERIFY2(!data.isEmpty(), "the catalogue is not in the client's resources");
        m_entries = ordered_json::parse(data.constData(), data.constData() + data.size());
        QVERIFY(m_entries.is_array());
        const QByteArray keys = readFile(QuickTestUtils::dataDir() + QStringLiteral("/catalogue_keys.json"));
        QVERIFY2(!keys.isEmpty(), "tests/data/catalogue_keys.json is missing");
        m_keys = ordered_json::parse(keys.constData(), keys.constData() + keys.size());
        QCOMPARE(m_keys.size(), size_t(1105));
        const QByteArray glossary =
            readFile(QuickTestUtils::dataDir() + QStringLiteral("/../../tools/catalogue_glossary.json"));
        QVERIFY2(!glossary.isEmpty(), "tools/catalogue_glossary.json is missing");
        m_glossary = ordered_json::parse(glossary.constData(), glossary.constData() + glossary.size());
        for (const auto &entry : m_entries) {
            QVERIFY(entry.is_object());
            QVERIFY(entry.contains("en_us"));
            m_byKey[entry["en_us"].get<std::string>()] = &entry;
        }
    }

    void keysStandInCatalogueOrderByteForByte()
    {
        QVERIFY(m_entries.size() >= m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i) {
            const std::string &expected = m_keys[i].get_ref<const std::string &>();
            const std::string &actual = m_entries[i]["en_us"].get_ref<const std::string &>();
            if (expected != actual)
                QFAIL(qPrintable(QStringLiteral("entry %1 is %2, the key list has %3").arg(i).arg(q(actual), q(expected))));
        }
    }

    void countsOfKeysAndLocales()
    {
        QCOMPARE(m_entries.size(), size_t(1191));
        QCOMPARE(m_byKey.size(), size_t(1191));
        size_t seven = 0;
        size_t englishOnly = 0;
        for (const auto &entry : m_entries) {
            const auto keys = localeKeysOf(entry);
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
        QCOMPARE(seven, size_t(1101));
        QCOMPARE(englishOnly, size_t(90));
        // The English-only keys of their own follow the key list.
        for (size_t i = m_keys.size(); i < m_entries.size(); ++i)
            QCOMPARE(m_entries[i].size(), size_t(1));
    }

    void englishAloneWhereItIsInForce_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("englishAlone");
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
        QCOMPARE(it->second->size() == 1, englishAlone);
    }

    void textsShownWithoutAnEntryHaveNone()
    {
        for (const char *text : {"x Invalid wallet address", "Invalid Referral ID", "Passcode added successfully",
                                 "Just now", "Error updating notification settings", "Wallet address",
                                 "password and confirm password are not matched."})
            QVERIFY2(!m_byKey.count(text), text);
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
                if (text.count(QStringLiteral("%s")) != key.count(QStringLiteral("%s"))
                    || text.count(QStringLiteral("%d")) != key.count(QStringLiteral("%d")))
                    faults << QStringLiteral("markers differ: ") + where;
                if (key != QStringLiteral("Set up\n2FA") && text.count(u'\n') != key.count(u'\n'))
                    faults << QStringLiteral("line breaks differ: ") + where;
                if (outer(text) != outer(key))
                    faults << QStringLiteral("outer blanks differ: ") + where;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    void eachTextIsInTheScriptOfItsLanguage()
    {
        const std::map<std::string, QChar::Script> scripts = {
            {"ar_ae", QChar::Script_Arabic}, {"ur_PK", QChar::Script_Arabic}, {"hi_in", QChar::Script_Devanagari},
            {"ru_ru", QChar::Script_Cyrillic}, {"pt_br", QChar::Script_Latin}, {"es_ar", QChar::Script_Latin},
        };
        QStringList faults;
        for (const auto &entry : m_entries) {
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
        for (const auto &term : m_glossary["terms"]) {
            const QRegularExpression english = pattern(q(term["en"]));
            QVERIFY2(english.isValid(), qPrintable(q(term["en"])));
            for (const auto &entry : m_entries) {
                const std::string key = entry["en_us"].get<std::string>();
                if (entry.size() == 1 || listed(term.value("except", ordered_json::array()), key)
                    || !english.match(q(key)).hasMatch())
                    continue;
                for (size_t i = 1; i < sevenLocales.size(); ++i) {
                    const std::string &loc = sevenLocales[i];
                    if (term.contains("exceptIn") && listed(term["exceptIn"].value(loc, ordered_json::array()), key))
                        continue;
                    const QString text = normalised(q(entry[loc]));
                    bool used = false;
                    for (const auto &form : term[loc])
                        used = used || pattern(normalised(q(form))).match(text).hasMatch();
                    if (!used)
                        faults << QStringLiteral("%1 %2: %3 lacks the word for %4")
                                      .arg(q(loc), q(key), q(entry[loc]), q(term["concept"]));
                    if (term.contains("avoid") && term["avoid"].contains(loc)) {
                        for (const auto &form : term["avoid"][loc]) {
                            if (pattern(normalised(q(form))).match(text).hasMatch())
                                faults << QStringLiteral("%1 %2: %3 uses %4").arg(q(loc), q(key), q(entry[loc]), q(form));
                        }
                    }
                    ++checked;
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
        // Every concept of the glossary is met somewhere, so a broken pattern cannot pass silently.
        QVERIFY(checked > 1000);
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
        for (const auto &[loc, rules] : m_glossary["forbidden"].items()) {
            for (const auto &rule : rules) {
                const QRegularExpression form = pattern(normalised(q(rule["form"])));
                for (const auto &entry : m_entries) {
                    const std::string key = entry["en_us"].get<std::string>();
                    if (entry.contains(loc) && !listed(rule["keys"], key)
                        && form.match(normalised(q(entry[loc]))).hasMatch())
                        faults << QStringLiteral("%1 %2: %3").arg(q(loc), q(key), q(entry[loc]));
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    // A translation that reads exactly as English is a name, a code or a word
    // spelt alike in both languages, and then it is listed.
    void noTextIsLeftInEnglish()
    {
        const ordered_json &same = m_glossary["sameAsEnglish"];
        QStringList faults;
        for (const auto &entry : m_entries) {
            const std::string key = entry["en_us"].get<std::string>();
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
        std::optional<Catalogue> catalogue = Catalogue::fromJson(data, &error);
        QVERIFY2(catalogue, qPrintable(error));
        QCOMPARE(catalogue->size(), qsizetype(1191));
        for (const auto &entry : m_entries) {
            const QString key = q(entry["en_us"]);
            QStringList stored;
            for (const auto &item : entry.items())
                stored << q(item.key());
            QCOMPARE(catalogue->localeKeys(key), stored);
            for (const auto &item : entry.items())
                QCOMPARE(catalogue->lookup(key, localeOfColumn.at(item.key())), q(item.value()));
        }
    }

private:
    ordered_json m_entries;
    ordered_json m_keys;
    ordered_json m_glossary;
    std::map<std::string, const ordered_json *> m_byKey;
};

QTEST_GUILESS_MAIN(TestCatalogueData)
#include "tst_catalogue_data.moc"
