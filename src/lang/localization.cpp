#include "lang/localization.h"

#include "lang/script_fonts.h"

#include <QFile>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcI18n)

namespace {
struct State {
    QString locale = QStringLiteral("en_US");
    std::unique_ptr<Catalogue> catalogue;
    bool fontsChosen = false;
};

State &state()
{
    static State s;
    return s;
}

std::unique_ptr<Catalogue> readClientCatalogue()
{
    const QString path = QStringLiteral(":/lang/app_lang.json");
    QFile file(path);
    QString error;
    if (file.open(QIODevice::ReadOnly)) {
        if (auto catalogue = Catalogue::fromJson(file.readAll(), &error))
            return std::make_unique<Catalogue>(std::move(*catalogue));
    } else {
        error = file.errorString();
    }
    // Every text then shows as its English key: the client stays usable.
    qCCritical(lcI18n) << "the catalogue" << path << "cannot be read:" << error;
    return std::make_unique<Catalogue>(*Catalogue::fromJson("[]"));
}

// The text between the first two markers of a pattern. A translation that lost
// a marker gives the English piece instead: a wrong comma reads better than a
// list run together.
QString between(const QString &key, const QString &marker)
{
    for (const QString &pattern : {Localization::i18n(key), key}) {
        const qsizetype first = pattern.indexOf(marker);
        const qsizetype second = first < 0 ? -1 : pattern.indexOf(marker, first + marker.size());
        if (second >= 0)
            return pattern.mid(first + marker.size(), second - first - marker.size());
    }
    return QString();
}

// The pattern with its first marker replaced by value; the value is taken as
// it is, markers in it included.
QString patternFilled(const QString &key, const QString &marker, const QString &value)
{
    for (const QString &pattern : {Localization::i18n(key), key}) {
        const qsizetype at = pattern.indexOf(marker);
        if (at >= 0)
            return pattern.left(at) + value + pattern.mid(at + marker.size());
    }
    return value;
}
} // namespace

Catalogue &Localization::catalogue()
{
    State &s = state();
    if (!s.catalogue)
        s.catalogue = readClientCatalogue();
    return *s.catalogue;
}

void Localization::replaceCatalogueForTesting(std::unique_ptr<Catalogue> catalogue)
{
    state().catalogue = std::move(catalogue);
}

QString Localization::i18n(const QString &key)
{
    // An empty text (an error line with no error, a message the backend left out)
    // is no key: looking it up would report it as a missing entry.
    if (key.isEmpty())
        return key;
    return catalogue().lookup(key, state().locale);
}

QStringList Localization::supportedLocales()
{
    return {QStringLiteral("en_US"), QStringLiteral("ur_PK"), QStringLiteral("ar_AE"), QStringLiteral("es_AR"),
            QStringLiteral("hi_IN"), QStringLiteral("ru_RU"), QStringLiteral("pt_BR")};
}

QString Localization::startLocale(const QString &stored)
{
    return supportedLocales().contains(stored) ? stored : QStringLiteral("en_US");
}

QString Localization::currentLocale()
{
    return state().locale;
}

void Localization::setCurrentLocale(const QString &locale)
{
    State &s = state();
    s.locale = locale;
    // Chosen once, with the start locale, before anything is drawn: Qt keeps the
    // font engines it has resolved, so a later choice would reach only some texts.
    if (!s.fontsChosen)
        s.fontsChosen = ScriptFonts::apply(locale);
}

bool Localization::isRightToLeft(const QString &locale)
{
    return locale == QLatin1String("ar_AE") || locale == QLatin1String("ur_PK");
}

QSet<Catalogue::Pair> Localization::missingKeys()
{
    return catalogue().missingKeys();
}

QSet<Catalogue::Pair> Localization::missingTranslations()
{
    return catalogue().missingTranslations();
}

QStringList Localization::listSeparators(qsizetype count)
{
    const QString marker = QStringLiteral("%s");
    QStringList separators;
    for (qsizetype i = 1; i < count; ++i)
        separators << between(i + 1 < count ? QStringLiteral("%s, %s") : QStringLiteral("%s & %s"), marker);
    return separators;
}

QString Localization::endedSentence(const QString &sentence)
{
    return patternFilled(QStringLiteral("%s."), QStringLiteral("%s"), sentence);
}

QString Localization::secondsText(qint64 seconds)
{
    return patternFilled(QStringLiteral("%ds"), QStringLiteral("%d"), QString::number(seconds));
}

QString Localization::filledIn(const QString &key, const QString &value)
{
    return patternFilled(key, QStringLiteral("%s"), value);
}

QString Localization::joinedLabel(const QString &firstKey, const QString &joiner, const QString &secondKey)
{
    QString second = i18n(secondKey);
    const bool titleCase = currentLocale().startsWith(QLatin1String("en"));
    const bool code = second.size() > 1 && second.at(1).isUpper();
    if (!titleCase && !code && !second.isEmpty())
        second[0] = second.at(0).toLower();
    return i18n(firstKey) + joiner + second;
}
