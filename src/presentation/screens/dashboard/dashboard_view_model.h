#pragma once

#include "bloc/generic_bloc.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class HistoryHolder;
class QQmlEngine;
class QJSEngine;

// One side-menu entry: an icon and a title that is a catalogue key and names the entry.
struct DashboardModel {
    QString icon;
    QString title;

    static const QList<DashboardModel> &dashboardList();
};

// The side menu's entries in their order, for the menu's repeater.
class DashboardMenuModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
public:
    enum Roles { TitleRole = Qt::UserRole + 1, IconRole, IsSpacerRole };
    explicit DashboardMenuModel(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The signed-in shell: which page is shown. Registered once in the service
// locator; the shell never changes the route.
class DashboardViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the service locator")
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageIndexChanged)
    // The page the shell shows and what it is made with. They change only when another
    // page is chosen: a publish of the page already shown keeps it as it is.
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY pageChanged)
    Q_PROPERTY(QVariantMap pageInitialProperties READ pageInitialProperties NOTIFY pageChanged)
    Q_PROPERTY(QObject *transactionViewModel READ transactionViewModel NOTIFY transactionViewModelChanged)
public:
    // The index "Settings" publishes; every index outside 0 to 5 shows the settings page.
    static constexpr int settingsIndex = 8;

    explicit DashboardViewModel(QObject *parent = nullptr);

    int pageIndex() const { return m_pageIndex.data(); }
    const GenericBloc<int> &pageIndexBloc() const { return m_pageIndex; }

    // The history's view model as the page that opened it stored it in the history holder.
    QObject *transactionViewModel() const;

    // The menu choice for the entry with this title. Returns whether the shell's
    // drawer should close (always: closing a drawer that is not open does nothing).
    Q_INVOKABLE bool chooseEntry(const QString &title);
    // The page header's menu button: the shell opens its drawer.
    Q_INVOKABLE void requestDrawer() { emit drawerRequested(); }

    // The page file for an index; every index outside 0 to 5 is the settings page.
    static QUrl pageSource(int index);
    // Which page an index shows (0 to 5, or settingsIndex for every other index).
    static int pageSlot(int index);
    // What the page for an index is made with: the settings page gets the wallet type.
    static QVariantMap pageProperties(int index);

    QUrl pageUrl() const { return pageSource(m_shownSlot); }
    QVariantMap pageInitialProperties() const { return pageProperties(m_shownSlot); }

    // The help centre, a build setting: its site with the path "/en/".
    static QString helpCentreUrl();

signals:
    // Emitted on every publish, also of the index already shown.
    void pageIndexChanged();
    // Another page is to be shown.
    void pageChanged();
    void transactionViewModelChanged();
    void drawerRequested();

private:
    GenericBloc<int> m_pageIndex;
    int m_shownSlot = 0;
    QPointer<HistoryHolder> m_history;
};

// The shell's companion: finds the registered view model, registering one first.
class DashboardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit DashboardState(QObject *parent = nullptr);
    DashboardViewModel *viewModel() const { return m_viewModel; }
    // How many have been made in this process: the shell makes one, and so does each
    // page's header. Tests count the builds of a move to the dashboard by it.
    static int built();

private:
    QPointer<DashboardViewModel> m_viewModel;
};

// Sizes of the side menu, which follow the locale and the window height.
class SideMenuRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal width READ width NOTIFY changed)
    Q_PROPERTY(qreal entryVerticalMargin READ entryVerticalMargin NOTIFY changed)
    Q_PROPERTY(bool permanent READ permanent NOTIFY changed)
public:
    static SideMenuRules *instance();
    static SideMenuRules *create(QQmlEngine *, QJSEngine *);

    static qreal widthFor(const QString &locale);
    // In design units: wide margins only on a window more than 900 logical pixels high.
    static qreal entryVerticalMarginFor(qreal windowHeight);
    // The column stands beside the page from the desktop size class up.
    static bool permanentFor(qreal windowWidth);

    qreal width() const;
    qreal entryVerticalMargin() const;
    bool permanent() const;

signals:
    void changed();

private:
    explicit SideMenuRules(QObject *parent = nullptr);
};
