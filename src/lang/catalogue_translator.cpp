#include "lang/catalogue_translator.h"

#include "lang/localization.h"

QString CatalogueTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    if (!sourceText)
        return {};
    return Localization::i18n(QString::fromUtf8(sourceText));
}
