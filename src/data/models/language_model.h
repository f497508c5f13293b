#pragma once

#include <QString>

// One language the client can be shown in.
struct LanguageModel {
    QString nativeName;
    QString englishName;
    // The locale code, such as "en_US".
    QString code;

    bool operator==(const LanguageModel &) const = default;
};
