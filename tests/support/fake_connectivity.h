#pragma once

#include "utilities/connectivity.h"

// A connectivity source the test drives by hand.
class FakeConnectivity : public ConnectivitySource {
    Q_OBJECT
public:
    using ConnectivitySource::ConnectivitySource;
    LinkKinds links() const override { return m_links; }
    void setLinks(LinkKinds links)
    {
        m_links = links;
        emit linksChanged(links);
    }

private:
    LinkKinds m_links = LinkKind::Ethernet;
};
