/*
 * Reads the platform's connectivity through QNetworkInformation and reports when no usable link is
 * left. NetworkInformationSource loads a backend, then reports links() again on each reachability
 * or medium change. ConnectivityWatcher listens to a source and emits noUsableLink only when a
 * reported set holds no usable kind.
 */
#include "utilities/connectivity.h"

#include <QLoggingCategory>
#include <QNetworkInformation>

Q_LOGGING_CATEGORY(lcNet, "korvalent.connectivity")

NetworkInformationSource::NetworkInformationSource(QObject *parent) : ConnectivitySource(parent)
{
    // The glib backend is tried only when the default one fails to load; without either, nothing
    // is connected and the source stays silent.
    const bool loaded = QNetworkInformation::loadDefaultBackend()
        || QNetworkInformation::loadBackendByName(QStringLiteral("glib"));
    auto *info = QNetworkInformation::instance();
    if (!loaded || !info) {
        qCInfo(lcNet) << "no connectivity backend; assuming online";
        return;
    }
    qCInfo(lcNet) << "connectivity backend" << info->backendName();
    auto report = [this] { emit linksChanged(links()); };
    connect(info, &QNetworkInformation::reachabilityChanged, this, report);
    connect(info, &QNetworkInformation::transportMediumChanged, this, report);
}

LinkKinds NetworkInformationSource::links() const
{
    auto *info = QNetworkInformation::instance();
    if (!info)
        return LinkKind::Unknown;
    // Disconnected wins over any medium; every other reachability falls through to the medium.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return LinkKind::None;
    // Qt 6.4 names one medium and no VPN; a medium it cannot name still carries traffic.
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: return LinkKind::Ethernet;
    case QNetworkInformation::TransportMedium::Cellular: return LinkKind::Mobile;
    case QNetworkInformation::TransportMedium::WiFi: return LinkKind::WiFi;
    case QNetworkInformation::TransportMedium::Bluetooth: return LinkKind::Bluetooth;
    case QNetworkInformation::TransportMedium::Unknown: break;
    }
    return LinkKind::Unknown;
}

ConnectivityWatcher::ConnectivityWatcher(ConnectivitySource *source, QObject *parent) : QObject(parent)
{
    connect(source, &ConnectivitySource::linksChanged, this, &ConnectivityWatcher::onLinksChanged);
}

bool ConnectivityWatcher::hasUsableLink(LinkKinds links)
{
    // None and Bluetooth alone are not usable, while Unknown is, so a medium Qt cannot name, or no
    // instance at all, never triggers the offline signal.
    return links & (LinkKinds(LinkKind::WiFi) | LinkKind::Mobile | LinkKind::Ethernet | LinkKind::Vpn | LinkKind::Unknown);
}

void ConnectivityWatcher::onLinksChanged(LinkKinds links)
{
    if (hasUsableLink(links))
        return;
    emit noUsableLink();
}
