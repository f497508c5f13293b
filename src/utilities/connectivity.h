#pragma once

#include <QFlags>
#include <QObject>

// The kinds of network link the platform can report as up.
enum class LinkKind {
    None = 0,
    WiFi = 1 << 0,
    Mobile = 1 << 1,
    Ethernet = 1 << 2,
    Vpn = 1 << 3,
    Bluetooth = 1 << 4,
    // A link whose kind the platform does not tell; counted as a usable link.
    Unknown = 1 << 5,
};
Q_DECLARE_FLAGS(LinkKinds, LinkKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(LinkKinds)

// Reports every change of the set of links that are up.
class ConnectivitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The links that are up now.
    virtual LinkKinds links() const = 0;
signals:
    void linksChanged(LinkKinds links);
};

// The platform's connectivity, through QNetworkInformation (its default backend,
// then "glib"). With no backend at all nothing is ever reported, so the client
// behaves as online.
class NetworkInformationSource : public ConnectivitySource {
    Q_OBJECT
public:
    explicit NetworkInformationSource(QObject *parent = nullptr);
    LinkKinds links() const override;
};

// Says when a change leaves no Wi-Fi, mobile, Ethernet or VPN link; the shell
// opens the offline screen on it (unless it is already showing) and nothing here
// ever closes it.
class ConnectivityWatcher : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityWatcher(ConnectivitySource *source, QObject *parent = nullptr);
    void onLinksChanged(LinkKinds links);
    static bool hasUsableLink(LinkKinds links);

signals:
    void noUsableLink();
};
