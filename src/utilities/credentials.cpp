#include "utilities/credentials.h"

#include "lang/localization.h"
#include "utilities/preference_store.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QSettings>
#include <QStringDecoder>
#include <QSysInfo>

namespace {
Q_LOGGING_CATEGORY(lcCredentials, "korvalent.store")

// A record is a few dozen characters; anything far larger is not one, and
// refusing it up front keeps a hostile text from costing a large parse.
constexpr qsizetype kMaxRecordText = 64 * 1024;

const QString kPreferredLanguage = QStringLiteral("preferred_language");

bool isStandardBase64(const QString &text)
{
    // The decoder accepts unpadded input and a lone trailing character; the
    // stored form is always padded, so anything else is damage.
    if (text.size() % 4 != 0)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+'
                        || u == '/' || u == '=';
        if (!ok)
            return false;
    }
    return true;
}
} // namespace

namespace Utils {

QString base64EncodeString(const nlohmann::ordered_json &map)
{
    // Replacing invalid UTF-8 instead of throwing: the caller gets a record it
    // can store, never an exception from a text it did not check.
    const std::string json = map.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return QString::fromLatin1(QByteArray::fromRawData(json.data(), qsizetype(json.size())).toBase64());
}

QString base64DecodeString(const QString &text)
{
    if (!isStandardBase64(text))
        return {};
    const auto bytes = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return {};
    // Stateless: a sequence cut off at the end is an error, not pending input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = utf8.decode(*bytes);
    if (utf8.hasError())
        return {};
    return decoded;
}

nlohmann::ordered_json CredentialsRecord::toMap(const QString &passcode, const QString &walletType)
{
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["biometrics_type"] = "passcode";
    map["value"] = passcode.toStdString();
    map["wallet_type"] = walletType.toLower().toStdString();
    return map;
}

QString CredentialsRecord::encode(const QString &passcode, const QString &walletType)
{
    return base64EncodeString(toMap(passcode, walletType));
}

std::optional<CredentialsRecord> CredentialsRecord::decode(const QString &jsonText)
{
    if (jsonText.isEmpty() || jsonText.size() > kMaxRecordText)
        return std::nullopt;
    const auto json = nlohmann::ordered_json::parse(jsonText.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;

    const auto type = json.find("biometrics_type");
    if (type == json.end() || !type->is_string())
        return std::nullopt;

    CredentialsRecord record;
    record.biometricsType = QString::fromStdString(type->get<std::string>());

    const auto value = json.find("value");
    if (value == json.end() || value->is_null())
        record.value = QStringLiteral("0");
    else if (value->is_string())
        record.value = QString::fromStdString(value->get<std::string>());
    else
        return std::nullopt;

    const auto wallet = json.find("wallet_type");
    if (wallet != json.end() && wallet->is_string())
        record.walletType = QString::fromStdString(wallet->get<std::string>());
    return record;
}

std::optional<CredentialsRecord> CredentialsRecord::decodeStored(const QString &stored)
{
    return decode(base64DecodeString(stored));
}

bool CredentialsRecord::isPasscodeRecord() const
{
    return biometricsType == QLatin1String("passcode") && value != QLatin1String("0");
}

void setBiometricType()
{
    PreferenceStore::setString(QStringLiteral("biometrics_type"), QStringLiteral("passcode"));
}

QString getDeviceId()
{
#ifdef Q_OS_WIN
    // The 64-bit view: a 32-bit build would otherwise read the redirected
    // WOW6432Node key, which has no MachineId.
    const QSettings registry(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\SQMClient"),
                             QSettings::Registry64Format);
    return registry.value(QStringLiteral("MachineId")).toString();
#else
    return QString::fromLatin1(QSysInfo::machineUniqueId());
#endif
}

QString getSelectedLanguage()
{
    return Localization::startLocale(PreferenceStore::getString(kPreferredLanguage));
}

namespace {
std::function<void(const QString &)> &languageApplier()
{
    static std::function<void(const QString &)> apply;
    return apply;
}
} // namespace

void setLanguageApplier(std::function<void(const QString &locale)> apply)
{
    languageApplier() = std::move(apply);
}

void changeLanguage(const QString &code, const QString &locale)
{
    if (languageApplier())
        languageApplier()(locale);
    else
        qCWarning(lcCredentials) << "language change without the application shell; only the preference is stored";
    PreferenceStore::setString(kPreferredLanguage, code);
}

} // namespace Utils
