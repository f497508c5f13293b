/*
 * Holds the client's language list as one static list built on first use; every caller shares it
 * by reference.
 */
#include "data/models/language_model.h"

const QList<LanguageModel> &LanguageModel::languagesList()
{
    // Built once, thread-safely, on the first call and kept until exit, so the returned reference
    // never dangles.
    static const QList<LanguageModel> list{
        {QStringLiteral("English"), QStringLiteral("English"), QStringLiteral("en_US")},
        {QStringLiteral("Español"), QStringLiteral("Spanish"), QStringLiteral("es_AR")},
        {QStringLiteral("العربية"), QStringLiteral("Arabic"), QStringLiteral("ar_AE")},
        {QStringLiteral("اردو"), QStringLiteral("Urdu"), QStringLiteral("ur_PK")},
        {QStringLiteral("हिंदी"), QStringLiteral("Hindi"), QStringLiteral("hi_IN")},
        {QStringLiteral("Português"), QStringLiteral("Portuguese"), QStringLiteral("pt_BR")},
        {QStringLiteral("русский"), QStringLiteral("Russian"), QStringLiteral("ru_RU")},
    };
    return list;
}
