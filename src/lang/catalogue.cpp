/*
 * Loads a translation catalogue from UTF-8 JSON with its own single-pass reader and answers
 * lookups through a chain of fallbacks. fromJson decodes the bytes and parses the array entry by
 * entry. It interns each locale key as a small index and files each entry under its English text.
 * lookup reduces the locale once to a cached Rule through ruleFor. It then scans the entry's few
 * texts by index: first the exact locale, then the bare language, then any locale of that
 * language, and finally English. Misses go into two bounded sets, and each new pair is logged
 * once.
 */
#include "lang/catalogue.h"

#include "utilities/text_cutting.h"

#include <QLoggingCategory>
#include <QStringDecoder>

#include <algorithm>

Q_LOGGING_CATEGORY(lcI18n, "korvalent.i18n")

namespace {

// fromJson interns this key before any entry, so index 0 always means English.
const QString englishKey = QStringLiteral("en_us");

// A strict reader for the one shape the catalogue has: an array of flat
// objects whose values are all texts. It runs over the whole file at the first
// lookup, so it stays a single pass without a document tree in between.
class Reader {
public:
    // The reader keeps pointers into the view's UTF-16 data, so the text must outlive it.
    explicit Reader(QStringView text)
        : m_begin(text.utf16()), m_p(m_begin), m_end(m_begin + text.size())
    {
    }

    // Whitespace is skipped first, so callers never skip it themselves. The character is taken
    // only on a match.
    bool consume(char16_t c)
    {
        skipSpace();
        if (m_p != m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    bool atEnd()
    {
        skipSpace();
        return m_p == m_end;
    }

    // This only looks at the next character, leaving the opening quote for string() to step over.
    bool atString()
    {
        skipSpace();
        return m_p != m_end && *m_p == u'"';
    }

    // Reads a JSON string at the current place (atString() must hold).
    std::optional<QString> string()
    {
        // Fast path: a run free of quotes, backslashes and control characters becomes the result
        // in one copy. Otherwise that run seeds the slow loop, which resumes at the character that
        // stopped it.
        ++m_p;
        const char16_t *run = m_p;
        while (m_p != m_end && *m_p != u'"' && *m_p != u'\\' && *m_p >= 0x20)
            ++m_p;
        if (m_p != m_end && *m_p == u'"') {
            // An empty run gives QStringLiteral(""), so an empty text comes back empty, never
            // null.
            QString plain = run == m_p ? QStringLiteral("") : QString(reinterpret_cast<const QChar *>(run), m_p - run);
            ++m_p;
            return plain;
        }
        QString out(reinterpret_cast<const QChar *>(run), m_p - run);
        while (m_p != m_end) {
            const char16_t c = *m_p++;
            if (c == u'"')
                return out;
            // Characters below 0x20 must be escaped inside a JSON text.
            if (c < 0x20)
                return fail("a control character inside a text");
            if (c != u'\\') {
                out.append(QChar(c));
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as a missing
            // closing quote.
            if (m_p == m_end)
                break;
            switch (*m_p++) {
            case u'"': out.append(u'"'); break;
            case u'\\': out.append(u'\\'); break;
            case u'/': out.append(u'/'); break;
            case u'b': out.append(u'\b'); break;
            case u'f': out.append(u'\f'); break;
            case u'n': out.append(u'\n'); break;
            case u'r': out.append(u'\r'); break;
            case u't': out.append(u'\t'); break;
            case u'u': {
                const int unit = hex4();
                if (unit < 0)
                    return fail("a malformed \\u escape");
                // A low surrogate cannot open a pair.
                if (QChar::isLowSurrogate(char16_t(unit)))
                    return fail("a lone low surrogate");
                if (QChar::isHighSurrogate(char16_t(unit))) {
                    if (m_end - m_p < 2 || m_p[0] != u'\\' || m_p[1] != u'u')
                        return fail("a lone high surrogate");
                    m_p += 2;
                    const int low = hex4();
                    if (low < 0 || !QChar::isLowSurrogate(char16_t(low)))
                        return fail("a lone high surrogate");
                    out.append(QChar(char16_t(unit)));
                    out.append(QChar(char16_t(low)));
                } else {
                    out.append(QChar(char16_t(unit)));
                }
                break;
            }
            default:
                return fail("an unknown escape");
            }
        }
        return fail("a text without its closing quote");
    }

    // Only the first reason is kept, with its offset counted in UTF-16 units from the start. The
    // reason a failing string() records therefore survives later calls. It returns nullopt so
    // string() can return its result directly.
    std::nullopt_t fail(const char *what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 at character %2").arg(QLatin1String(what)).arg(m_p - m_begin);
        return std::nullopt;
    }

    QString error() const { return m_error; }

private:
    void skipSpace()
    {
        // Only JSON's four whitespace characters are skipped. Any other character falls through to
        // the caller's checks.
        while (m_p != m_end && (*m_p == u' ' || *m_p == u'\n' || *m_p == u'\r' || *m_p == u'\t'))
            ++m_p;
    }

    // Gives the value of four hex digits, from 0 to 65535, or -1 when fewer than four units remain
    // or one unit is not a hex digit. For example, "00e9" gives 0*4096 + 0*256 + 14*16 + 9 = 233.
    int hex4()
    {
        if (m_end - m_p < 4)
            return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const char16_t c = *m_p++;
            int digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    const char16_t *m_begin;
    const char16_t *m_p;
    const char16_t *m_end;
    QString m_error;
};

// Keys can be backend messages of any length: the log gets a bounded, quoted form.
QString shown(const QString &key)
{
    // A key longer than 120 characters is cut to 120 and an ellipsis is appended.
    constexpr qsizetype limit = 120;
    return key.size() <= limit ? key : key.left(limit) + QStringLiteral("…");
}

} // namespace

std::optional<Catalogue> Catalogue::fromJson(QByteArrayView json, QString *error)
{
    // The reason is written only when the caller passed a place for it.
    auto failWith = [error](const QString &reason) -> std::optional<Catalogue> {
        if (error)
            *error = reason;
        return std::nullopt;
    };

    // The whole buffer is decoded in one call, so any invalid byte sequence fails the load before
    // parsing starts.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(json);
    if (decoder.hasError())
        return failWith(QStringLiteral("the data is not valid UTF-8"));

    Catalogue catalogue;
    catalogue.m_localeKeys.append(englishKey);
    Reader reader(text);
    // For structural errors: records the reason at the current offset, then hands it back through
    // failWith.
    auto readerFailed = [&](const char *what) {
        reader.fail(what);
        return failWith(reader.error());
    };

    // Every entry holds one English key: sized once for all of them, the table is
    // not grown and rehashed a dozen times on the way. A key inside a text only
    // makes it a little larger than needed.
    catalogue.m_table.reserve(text.count(QStringView(u"\"en_us\"")));
    if (!reader.consume(u'['))
        return readerFailed("expected the array of entries");
    // Counts entries for the error messages, starting at 0.
    qsizetype index = 0;
    // "[]" gives an empty catalogue whose only locale is English.
    if (!reader.consume(u']')) {
        do {
            if (!reader.consume(u'{'))
                return readerFailed("expected an entry object");
            Entry entry;
            // "{}" is accepted by the parser but then fails below, because it has no English text.
            if (!reader.consume(u'}')) {
                do {
                    if (!reader.atString())
                        return readerFailed("expected a locale key");
                    std::optional<QString> localeKey = reader.string();
                    // string() has already recorded its own reason, so that reason is passed on
                    // unchanged.
                    if (!localeKey)
                        return failWith(reader.error());
                    if (!reader.consume(u':'))
                        return readerFailed("expected ':' after a locale key");
                    if (!reader.atString())
                        return readerFailed("expected a text");
                    std::optional<QString> value = reader.string();
                    if (!value)
                        return failWith(reader.error());
                    // The key is interned before the duplicate check, so a repeated key maps to
                    // the same index and is caught here. For example, {"en_us":"a","en_us":"b"}
                    // fails with entry 0 holding "en_us" twice. Keys are compared as written, so a
                    // key differing only in case counts as another locale.
                    const qsizetype locale = catalogue.internLocale(*localeKey);
                    for (const Text &t : entry.texts) {
                        if (t.locale == locale)
                            return failWith(QStringLiteral("entry %1 holds \"%2\" twice").arg(index).arg(*localeKey));
                    }
                    entry.texts.append(Text{locale, std::move(*value)});
                } while (reader.consume(u','));
                if (!reader.consume(u'}'))
                    return readerFailed("expected ',' or '}' in an entry");
            }
            const auto english = std::find_if(entry.texts.cbegin(), entry.texts.cend(),
                                              [](const Text &t) { return t.locale == 0; });
            if (english == entry.texts.cend())
                return failWith(QStringLiteral("entry %1 has no English text").arg(index));
            const QString key = english->text;
            // insert replaces any earlier entry with the same English text, so the last such entry
            // wins.
            catalogue.m_table.insert(key, std::move(entry));
            ++index;
        } while (reader.consume(u','));
        if (!reader.consume(u']'))
            return readerFailed("expected ',' or ']' after an entry");
    }
    // Trailing whitespace is allowed; any other trailing data fails the load.
    if (!reader.atEnd())
        return readerFailed("unexpected data after the array");
    return catalogue;
}

// A locale key's index is its position in m_localeKeys. Keys are only ever appended, so an index
// never changes once given.
qsizetype Catalogue::internLocale(const QString &localeKey)
{
    const qsizetype known = m_localeKeys.indexOf(localeKey);
    if (known >= 0)
        return known;
    m_localeKeys.append(localeKey);
    return m_localeKeys.size() - 1;
}

// Maps the entry's stored indices back to locale texts, in the entry's own order.
QStringList Catalogue::localeKeys(const QString &key) const
{
    QStringList keys;
    const auto it = m_table.constFind(key);
    if (it != m_table.cend()) {
        for (const Text &t : it->texts)
            keys.append(m_localeKeys.at(t.locale));
    }
    return keys;
}

const Catalogue::Rule &Catalogue::ruleFor(const QString &locale)
{
    // Only one rule is cached, compared on the raw locale text. A different text, even one
    // differing only in case, builds a new rule.
    if (m_ruleReady && m_rule.locale == locale)
        return m_rule;
    Rule rule;
    rule.locale = locale;
    const QString lowered = locale.toLower();
    qsizetype first = 0;
    qsizetype last = lowered.size();
    // The locale is lower-cased, then underscores and spaces are trimmed from both ends. For
    // example, " UR_PK_" becomes "ur_pk".
    auto trimmed = [](QChar c) { return c == u'_' || c.isSpace(); };
    while (first < last && trimmed(lowered.at(first)))
        ++first;
    while (last > first && trimmed(lowered.at(last - 1)))
        --last;
    rule.lowered = lowered.mid(first, last - first);
    rule.english = rule.lowered == englishKey;
    // A locale met again gets its old id back, so an entry's recordedFor still matches after
    // switching away and back.
    rule.id = m_ruleLocales.indexOf(rule.lowered);
    if (rule.id < 0) {
        m_ruleLocales.append(rule.lowered);
        rule.id = m_ruleLocales.size() - 1;
    }
    // exact and bare hold the index of the reduced locale, and of its language alone, among the
    // stored keys. Each is -1 when there is no such key.
    rule.exact = m_localeKeys.indexOf(rule.lowered);
    const qsizetype separator = rule.lowered.indexOf(u'_');
    rule.hasCountry = separator >= 0;
    // For example, "ur_pk" gives the language "ur", and bare is the index of a stored "ur". Plain
    // "ur" has no country, so bare stays -1.
    const QString language = rule.hasCountry ? rule.lowered.left(separator) : rule.lowered;
    rule.bare = rule.hasCountry ? m_localeKeys.indexOf(language) : -1;
    // Holds one flag per stored locale key, true when the key's part before its first '_' equals
    // the language. lookup reads it by each text's locale index.
    rule.sameLanguage.reserve(m_localeKeys.size());
    for (const QString &localeKey : std::as_const(m_localeKeys))
        rule.sameLanguage.append(localeKey.section(u'_', 0, 0) == language);
    m_rule = std::move(rule);
    m_ruleReady = true;
    return m_rule;
}

QString Catalogue::lookup(const QString &key, const QString &locale)
{
    // find is used rather than constFind because recordMissingTranslation writes to the entry.
    const auto it = m_table.find(key);
    if (it == m_table.end()) {
        // An unknown key comes back as itself.
        recordMissingKey(key);
        return key;
    }
    Entry &entry = *it;
    const Rule &rule = ruleFor(locale);
    if (rule.exact >= 0) {
        for (const Text &t : entry.texts) {
            if (t.locale == rule.exact)
                return t.text;
        }
    }
    // Any miss of the exact locale outside English is reported, even when a fallback then answers.
    if (!rule.english)
        recordMissingTranslation(entry, rule, key);
    if (rule.bare >= 0) {
        for (const Text &t : entry.texts) {
            if (t.locale == rule.bare)
                return t.text;
        }
    }
    // The first text in stored order whose locale shares the language is taken.
    for (const Text &t : entry.texts) {
        if (rule.sameLanguage.at(t.locale))
            return t.text;
    }
    // fromJson gives every loaded entry an English text, so this loop finds one.
    for (const Text &t : entry.texts) {
        if (t.locale == 0)
            return t.text;
    }
    return key;
}

// The report is made once per pair and run: Urdu, found only by the language
// scan, would otherwise write a line for every text at every redraw.
//
// The report holds texts the backend sent as well: each is kept cut, and only the
// first few thousand distinct ones, so a backend that sends a new 10 MB message
// at every retry cannot grow it without end.
void Catalogue::recordMissingKey(const QString &key)
{
    // Once the set is full, nothing more is recorded or logged.
    if (m_missingKeys.size() >= kMaxReported)
        return;
    const qsizetype before = m_missingKeys.size();
    // The pair is stored under the English locale text, with the key cut to kMaxReportedLength.
    // Comparing the sizes means the log is written only when the pair is new.
    m_missingKeys.insert(Pair(englishKey, TextCutting::cut(key, kMaxReportedLength)));
    if (m_missingKeys.size() != before)
        qCInfo(lcI18n) << "no catalogue entry for" << shown(key);
}

void Catalogue::recordMissingTranslation(Entry &entry, const Rule &rule, const QString &key)
{
    // A repeat under the same rule costs only this comparison. After a switch to another locale
    // and back, the set's duplicate check stops a second log.
    if (entry.recordedFor == rule.id)
        return;
    // This is set even when the set is full, so later lookups return at the check above.
    entry.recordedFor = rule.id;
    if (m_missingTranslations.size() >= kMaxReported)
        return;
    const qsizetype before = m_missingTranslations.size();
    m_missingTranslations.insert(Pair(rule.lowered, TextCutting::cut(key, kMaxReportedLength)));
    if (m_missingTranslations.size() != before)
        qCInfo(lcI18n) << "no" << rule.lowered << "text for" << shown(key);
}
