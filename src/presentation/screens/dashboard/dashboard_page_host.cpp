/*
 * Connects the dashboard view model to the QML page. Each pageChanged is passed on as
 * pageRequested with the view model's page URL and initial properties, and each drawerRequested
 * opens the drawer object.
 */
#include "presentation/screens/dashboard/dashboard_page_host.h"

DashboardPageHost::DashboardPageHost(QObject *parent) : QObject(parent) {}

DashboardViewModel *DashboardPageHost::viewModel() const
{
    return m_viewModel;
}

void DashboardPageHost::setViewModel(DashboardViewModel *viewModel)
{
    if (viewModel == m_viewModel)
        return;
    // The old view model's connections to this host are dropped first, so a switch never leaves
    // two sources loading pages.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (m_viewModel) {
        connect(m_viewModel, &DashboardViewModel::pageChanged, this, &DashboardPageHost::load);
        connect(m_viewModel, &DashboardViewModel::drawerRequested, this, &DashboardPageHost::openDrawer);
    }
    emit viewModelChanged();
}

void DashboardPageHost::setDrawer(QObject *drawer)
{
    if (drawer == m_drawer)
        return;
    m_drawer = drawer;
    emit drawerChanged();
}

void DashboardPageHost::load()
{
    if (m_viewModel)
        emit pageRequested(m_viewModel->pageUrl(), m_viewModel->pageInitialProperties());
}

void DashboardPageHost::openDrawer()
{
    // A Popup's open() is the Quick Templates' own, whose headers the client does not use.
    if (m_drawer)
        QMetaObject::invokeMethod(m_drawer, "open");
}
