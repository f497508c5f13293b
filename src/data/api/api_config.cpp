#include "data/api/api_config.h"

#include "core/build_config.h"

ApiConfig ApiConfig::fromBuild()
{
    ApiConfig c;
    c.endpoint = QUrl(QString::fromUtf8(BuildConfig::backendUrl));
    c.tokenWord = QByteArray(BuildConfig::tokenWord);
    return c;
}
