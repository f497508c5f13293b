#pragma once

#include <QList>
#include <QString>

// One language the client can be shown in.
struct LanguageModel {
    QString nativeName;
    QString englishName;
    // The locale code, such as "en_US".
    QString code;

    // The client's seven languages, in the order the language dialog lists them.
    // The one list every screen that offers a language reads.
    static const QList<LanguageModel> &languagesList();

    bool operator==(const LanguageModel &) const = default;
};
