#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

// Field maps of profile and account requests. A caller describes a field as a map
// {"type", "name", "value"} (a code field {"type", "target", "name", "value"}),
// keys in that order; the wire form carries an id computed from that map's text.
namespace ApiUtils {

using Json = nlohmann::ordered_json;

struct InitiatedField {
    QString fieldId;
    Json fieldMap;
};

// {"type": type, "name": name, "value": value}; value is a text or a boolean.
Json makeField(const QString &type, const QString &name, const Json &value);
// The e-mail code field: {"type": "otp", "target": email, "name": "otp", "value": code}.
Json makeCodeField(const QString &email, const QString &code);
// {"type": "email", "name": "email_address", "value": email}.
Json makeEmailField(const QString &email);
// {"type": "password", "name": "password", "value": password}.
Json makePasswordField(const QString &password);

// "{type: username, name: user_name, value: abc123}": the caller's entries in the
// caller's order, values without quotes (true/false for booleans, null when absent).
QString fieldTextForm(const Json &field);

// {"id", "type", "name", "value"} under the MD5 of the text form; a missing key
// gives a null value.
InitiatedField initiateField(const Json &field);
// The same with "target" after "value".
InitiatedField initiateFieldWithTarget(const Json &field);

} // namespace ApiUtils

namespace Utils {
// MD5 of the UTF-8 bytes, as 32 lower-case hexadecimal digits.
QString generateMd5(const QString &text);

// The 44-character time token: the text followed by the decimal sum of the UTC
// year, month, day, hour and minute; MD5 of that as lower-case hex; Base64 of the
// hex digits. It changes whenever the sum does, so it is the same throughout a minute.
// The "project" header uses the build's fixed word; session resumption the stored cookie.
QString generateTimeToken(const QString &text, const QDateTime &time);
} // namespace Utils
