#include "presentation/screens/dashboard/dashboard_page_host.h"

#include <QJSEngine>
#include <QJSValue>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDashboard)

DashboardPageHost::DashboardPageHost(QObject *parent) : QObject(parent) {}

DashboardViewModel *DashboardPageHost::viewModel() const
{
    return m_viewModel;
}

void DashboardPageHost::setViewModel(DashboardViewModel *viewModel)
{
    if (viewModel == m_viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (m_viewModel) {
        connect(m_viewModel, &DashboardViewModel::pageChanged, this, &DashboardPageHost::load);
        connect(m_viewModel, &DashboardViewModel::drawerRequested, this, &DashboardPageHost::openDrawer);
    }
    emit viewModelChanged();
}

void DashboardPageHost::setLoader(QQuickItem *loader)
{
    if (loader == m_loader)
        return;
    m_loader = loader;
    emit loaderChanged();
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
    if (!m_loader || !m_viewModel)
        return;
    QJSEngine *engine = qjsEngine(m_loader);
    if (!engine)
        return;
    // A Loader takes a page's initial properties only through its JavaScript
    // setSource(url, properties), which keeps them as a JavaScript object until
    // the page is made; it has no C++ form.
    QJSValue loader = engine->toScriptValue(static_cast<QObject *>(m_loader.data()));
    const QJSValue answer = loader.property(QStringLiteral("setSource"))
                                .callWithInstance(loader, {QJSValue(m_viewModel->pageUrl().toString()),
                                                           engine->toScriptValue(m_viewModel->pageInitialProperties())});
    if (answer.isError())
        qCWarning(lcDashboard) << "the page could not be built:" << answer.toString();
}

void DashboardPageHost::openDrawer()
{
    // A Popup's open() is the Quick Templates' own, whose headers the client does not use.
    if (m_drawer)
        QMetaObject::invokeMethod(m_drawer, "open");
}
