/*
 * Keeps the signed-in shell's side menu and its page choice. One fixed entry list feeds two
 * things. The menu model serves each entry's title, icon and spacer flag to QML. The view model
 * turns a chosen title into its list position and publishes that through a GenericBloc, whose
 * callback maps the position to a page slot and emits pageChanged only when the slot differs from
 * the one shown. A companion object counts its builds, and a singleton works out side-menu sizes
 * from the locale and the window size.
 */
#include "presentation/screens/dashboard/dashboard_view_model.h"

#include "app_shell.h"
#include "core/build_config.h"
#include "lang/localization.h"
#include "presentation/common_widgets/control_rules.h"
#include "presentation/screens/dashboard/home/wallet_flows.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"
#include "responsive.h"
#include "shared_holders.h"
#include "utilities/system_actions.h"

#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcDashboard, "korvalent.dashboard")

const QList<DashboardModel> &DashboardModel::dashboardList()
{
    // Order matters: chooseEntry publishes an entry's position as the page index, so positions 0
    // to 5 must stay the pages pageSource knows and "Settings" must stay at position 8, which is
    // settingsIndex; moving an entry changes the page it opens.
    static const QList<DashboardModel> list{
        {QStringLiteral("assets/images/home_dashboard_icon.png"), QStringLiteral("Dashboard")},
        {QStringLiteral("assets/images/transactions_dashboard_icon.png"), QStringLiteral("Transactions")},
        {QStringLiteral("assets/images/contacts_dashboard_icon.png"), QStringLiteral("Contacts")},
        {QStringLiteral("assets/images/market_dashboard_icon.png"), QStringLiteral("Market")},
        {QStringLiteral("assets/images/community_dashboard_icon.png"), QStringLiteral("Community")},
        {QStringLiteral("assets/images/news_dasboard_icon.png"), QStringLiteral("News")},
        // Not a row: the flexible gap that puts the last two entries at the bottom.
        {QStringLiteral("assets/images/home_dashboard_icon.png"), QStringLiteral("Spacer")},
        {QStringLiteral("assets/images/help_dashboard_icon.png"), QStringLiteral("Help & Support")},
        {QStringLiteral("assets/images/settings_dashboard_icon.png"), QStringLiteral("Settings")},
    };
    return list;
}

DashboardMenuModel::DashboardMenuModel(QObject *parent) : QAbstractListModel(parent) {}

int DashboardMenuModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(DashboardModel::dashboardList().size());
}

QVariant DashboardMenuModel::data(const QModelIndex &index, int role) const
{
    const auto &list = DashboardModel::dashboardList();
    // An invalid index, or a row past the end of the fixed list, yields an empty QVariant.
    if (!index.isValid() || index.row() >= list.size())
        return {};
    const DashboardModel &entry = list.at(index.row());
    switch (role) {
    case TitleRole: return entry.title;
    // Icons are stored relative to the resource root, so "assets/images/help_dashboard_icon.png"
    // is served as "qrc:/assets/images/help_dashboard_icon.png".
    case IconRole: return QStringLiteral("qrc:/") + entry.icon;
    // The spacer is recognised only by its title, so renaming that entry turns it into an ordinary
    // row.
    case IsSpacerRole: return entry.title == QLatin1String("Spacer");
    default: return {};
    }
}

QHash<int, QByteArray> DashboardMenuModel::roleNames() const
{
    return {{TitleRole, "title"}, {IconRole, "icon"}, {IsSpacerRole, "isSpacer"}};
}

DashboardViewModel::DashboardViewModel(QObject *parent)
    : QObject(parent), m_pageIndex(0, [this] {
          emit pageIndexChanged();
          const int slot = pageSlot(m_pageIndex.data());
          if (slot != m_shownSlot) {
              m_shownSlot = slot;
              emit pageChanged();
          }
      })
{
    // Seeds the shown slot from the bloc's starting value, so a first publish of 0 does not
    // rebuild the home page.
    m_shownSlot = pageSlot(m_pageIndex.data());
    // The shell joins the flows its pages hand work to each other through.
    WalletFlows::installBeneficiaryHandOver();
    m_history = AppShell::registeredHolder<HistoryHolder>();
    TransactionViewModel::serve(m_history, this);
    // Forwarding the holder's signal keeps transactionViewModel in step with whatever the holder
    // stores.
    connect(m_history, &HistoryHolder::viewModelChanged, this, &DashboardViewModel::transactionViewModelChanged);
}

QObject *DashboardViewModel::transactionViewModel() const
{
    // The holder is watched through a QPointer, so once it is destroyed this yields null instead
    // of a dangling pointer.
    return m_history ? m_history->viewModel() : nullptr;
}

bool DashboardViewModel::chooseEntry(const QString &title)
{
    const auto &list = DashboardModel::dashboardList();
    // The first entry whose title matches wins; an unknown title publishes nothing and leaves the
    // page as it is.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).title != title)
            continue;
        // Help & Support launches the help centre's address and publishes no index, so the page
        // shown stays.
        if (title == QLatin1String("Help & Support"))
            Utils::launchURL(helpCentreUrl());
        else
            m_pageIndex.onUpdateData(i);
        break;
    }
    return true;
}

int DashboardViewModel::pageSlot(int index)
{
    // Positions 6 to 8 and any negative index map to settingsIndex; for example 6 (the spacer)
    // gives 8, and -1 gives 8.
    return index >= 0 && index <= 5 ? index : settingsIndex;
}

QUrl DashboardViewModel::pageSource(int index)
{
    static const QString base = QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/");
    switch (pageSlot(index)) {
    case 0: return QUrl(base + QStringLiteral("home/HomePage.qml"));
    case 1: return QUrl(base + QStringLiteral("transactions/TransactionsPage.qml"));
    case 2: return QUrl(base + QStringLiteral("contacts/ContactsPage.qml"));
    case 3: return QUrl(base + QStringLiteral("market/MarketPage.qml"));
    case 4: return QUrl(base + QStringLiteral("community/CommunityPage.qml"));
    case 5: return QUrl(base + QStringLiteral("news/NewsPage.qml"));
    default: return QUrl(base + QStringLiteral("settings/SettingsPage.qml"));
    }
}

QVariantMap DashboardViewModel::pageProperties(int index)
{
    // Only the settings page gets an initial property; every other page is built with an empty
    // map.
    if (pageSlot(index) == settingsIndex)
        return {{QStringLiteral("walletType"), QStringLiteral("centralized")}};
    return {};
}

QString DashboardViewModel::helpCentreUrl()
{
    QString site = QString::fromUtf8(BuildConfig::helpUrl);
    // Trailing slashes are removed first so the join never doubles them; a site ending in "//"
    // loses both before "/en/" is appended.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QStringLiteral("/en/");
}

namespace {
// Process-wide and never reset, so it only grows across sign-ins.
int g_shellsBuilt = 0;
} // namespace

DashboardState::DashboardState(QObject *parent) : QObject(parent)
{
    ++g_shellsBuilt;
    qCInfo(lcDashboard) << "main init state";
    m_viewModel = AppShell::registeredViewModel<DashboardViewModel>();
}

int DashboardState::built()
{
    return g_shellsBuilt;
}

SideMenuRules::SideMenuRules(QObject *parent) : QObject(parent)
{
    // All three properties share the one changed signal, which is re-emitted whenever ControlRules
    // reports a layout or locale change.
    connect(ControlRules::instance(), &ControlRules::layoutChanged, this, &SideMenuRules::changed);
    connect(ControlRules::instance(), &ControlRules::localeChanged, this, &SideMenuRules::changed);
}

SideMenuRules *SideMenuRules::instance()
{
    // Created on first use with no parent and never deleted, so the same object lives for the rest
    // of the process.
    static SideMenuRules *rules = new SideMenuRules(nullptr);
    return rules;
}

SideMenuRules *SideMenuRules::create(QQmlEngine *, QJSEngine *)
{
    // C++ ownership keeps the QML engine from deleting the shared instance that C++ callers also
    // use.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

qreal SideMenuRules::widthFor(const QString &locale)
{
    static const QStringList wider{QStringLiteral("pt_BR"), QStringLiteral("es_AR"), QStringLiteral("ru_RU")};
    // For example, "pt_BR" gives 320 and "en_US" gives 300.
    return wider.contains(locale) ? 320 : 300;
}

qreal SideMenuRules::entryVerticalMarginFor(qreal windowHeight)
{
    // A height of exactly 900 still gets the narrow margin of 3.
    return windowHeight > 900 ? 12 : 3;
}

bool SideMenuRules::permanentFor(qreal windowWidth)
{
    return Responsive::isDesktop(windowWidth);
}

qreal SideMenuRules::width() const
{
    return widthFor(Localization::currentLocale());
}

qreal SideMenuRules::entryVerticalMargin() const
{
    return entryVerticalMarginFor(Design::instance()->windowHeight());
}

bool SideMenuRules::permanent() const
{
    return permanentFor(Design::instance()->windowWidth());
}
