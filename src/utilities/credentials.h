#pragma once

#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace Utils {

// The JSON text of map (compact, UTF-8) in standard Base64.
QString base64EncodeString(const nlohmann::ordered_json &map);

// Base64 text to the UTF-8 text it carries; the empty text when the Base64 or the
// UTF-8 is not valid. Both are checked strictly: a lenient decoder would turn a
// damaged record into some other text instead of "nothing readable".
QString base64DecodeString(const QString &text);

// The record that lets the passcode lock screen work after the backend session
// expired. Stored as base64EncodeString({"biometrics_type", "value", "wallet_type"}).
struct CredentialsRecord {
    QString biometricsType;
    // "0" when the record has no "value".
    QString value;
    QString walletType;

    // The record's object, keys in their stored order.
    static nlohmann::ordered_json toMap(const QString &passcode, const QString &walletType);
    // The stored text for a passcode record.
    static QString encode(const QString &passcode, const QString &walletType);
    // Reads the decoded JSON text (what base64DecodeString gives and what the lock
    // screen keeps). Absent unless it is an object with a text "biometrics_type"
    // and a text "value" or none.
    static std::optional<CredentialsRecord> decode(const QString &jsonText);
    // decode(base64DecodeString(stored)).
    static std::optional<CredentialsRecord> decodeStored(const QString &stored);

    // A record the lock screen can check a passcode against.
    bool isPasscodeRecord() const;
    // A passcode record that a typed passcode can match: an empty one never can.
    bool canUnlock() const { return isPasscodeRecord() && !value.isEmpty(); }
};

// Stores "passcode" under "biometrics_type" in the preference store.
void setBiometricType();

// The machine id sent on sign-up: Windows' SQMClient MachineId, elsewhere the
// system's machine id; the empty text when there is none.
QString getDeviceId();

// The locale to start in, from the stored "preferred_language".
QString getSelectedLanguage();

// Shows locale at once (through what the shell installed with setLanguageApplier:
// its language holder), then stores code under "preferred_language".
void changeLanguage(const QString &code, const QString &locale);
// How a language change reaches the screens; the shell installs it while it lives.
// An empty function removes it.
void setLanguageApplier(std::function<void(const QString &locale)> apply);

} // namespace Utils
