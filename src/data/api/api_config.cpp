/*
 * Chooses a request's time bound by operation name and fills the production config from build
 * constants.
 */
#include "data/api/api_config.h"

#include "core/build_config.h"

int ApiConfig::timeoutFor(const QString &operation) const
{
    // The match is exact and case-sensitive; any other name, the empty one included, gets the
    // transfer bound.
    return operation == QLatin1String("sendCoins") ? sendTimeoutMs : transferTimeoutMs;
}

ApiConfig ApiConfig::fromBuild()
{
    ApiConfig c;
    c.endpoint = QUrl(QString::fromUtf8(BuildConfig::backendUrl));
    c.tokenWord = QByteArray(BuildConfig::tokenWord);
    return c;
}
