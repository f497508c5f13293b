#include "lang/catalogue_translator.h"

#include "lang/localization.h"

#include <QCoreApplication>
#include <QThread>

QString CatalogueTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    // Qt's own classes translate their texts too, some on worker threads (network
    // errors, for one); the catalogue belongs to the UI thread, and a null answer
    // leaves such a text as it is.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!sourceText || !app || QThread::currentThread() != app->thread())
        return {};
    // Qt asks every translator for the layout direction; screens mirror through
    // LangCubit.rightToLeft instead, and this is no text to look up.
    if (qstrcmp(context, "QGuiApplication") == 0 && qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0)
        return {};
    // Qt's own classes (QHttp, QNetworkReply, QQmlTypeLoader...) translate their
    // diagnostics as well; those are no texts of this client's and never shown as
    // such, so they are neither looked up nor reported as missing entries.
    if (context && context[0] == 'Q' && context[1] >= 'A' && context[1] <= 'Z')
        return {};
    QString text = Localization::i18n(QString::fromUtf8(sourceText));
    // A null answer would make Qt show the English source instead of an empty text.
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}
