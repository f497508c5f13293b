#pragma once

#include "presentation/screens/dashboard/dashboard_view_model.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Carries out the signed-in shell's moves in its view: the page the view model
// names is asked of the shell's page loader (pageRequested), anew each time
// another page is chosen, and the drawer opens when the page header's menu button
// asks for it.
class DashboardPageHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // The drawer (a Popup) where the menu opens below the desktop size; none beside it.
    Q_PROPERTY(QObject *drawer READ drawer WRITE setDrawer NOTIFY drawerChanged)
public:
    explicit DashboardPageHost(QObject *parent = nullptr);

    DashboardViewModel *viewModel() const;
    void setViewModel(DashboardViewModel *viewModel);
    QObject *drawer() const { return m_drawer; }
    void setDrawer(QObject *drawer);

    // Asks for the page shown now, with what it is made with.
    Q_INVOKABLE void load();

signals:
    void viewModelChanged();
    // The view's Loader builds `url` with `properties` (its setSource). A Loader
    // takes initial properties only through that JavaScript method, which resolves
    // its address in the calling QML context: called from C++ with no QML on the
    // stack (a page chosen by a timer or an answer) it has none, so the view calls it.
    void pageRequested(const QUrl &url, const QVariantMap &properties);
    void drawerChanged();

private:
    void openDrawer();

    QPointer<DashboardViewModel> m_viewModel;
    QPointer<QObject> m_drawer;
};
