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
    return catalogue().lookup(key, state().locale);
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
