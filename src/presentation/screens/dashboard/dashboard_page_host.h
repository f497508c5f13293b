#pragma once

#include "presentation/screens/dashboard/dashboard_view_model.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Carries out the signed-in shell's moves in its view: the page the view model
// names is built in the shell's page loader, anew each time another page is
// chosen, and the drawer opens when the page header's menu button asks for it.
class DashboardPageHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // A Loader.
    Q_PROPERTY(QQuickItem *loader READ loader WRITE setLoader NOTIFY loaderChanged)
    // The drawer (a Popup) where the menu opens below the desktop size; none beside it.
    Q_PROPERTY(QObject *drawer READ drawer WRITE setDrawer NOTIFY drawerChanged)
public:
    explicit DashboardPageHost(QObject *parent = nullptr);

    DashboardViewModel *viewModel() const;
    void setViewModel(DashboardViewModel *viewModel);
    QQuickItem *loader() const { return m_loader; }
    void setLoader(QQuickItem *loader);
    QObject *drawer() const { return m_drawer; }
    void setDrawer(QObject *drawer);

    // Builds the page shown now, with what it is made with.
    Q_INVOKABLE void load();

signals:
    void viewModelChanged();
    void loaderChanged();
    void drawerChanged();

private:
    void openDrawer();

    QPointer<DashboardViewModel> m_viewModel;
    QPointer<QQuickItem> m_loader;
    QPointer<QObject> m_drawer;
};
