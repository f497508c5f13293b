/*
 * Keeps the app's navigation as one list model of pages and dialogs, ordered bottom to top, which
 * QML views render entry by entry. Pages come from a fixed route table and dialogs from any QML
 * source. Every entry takes a handle from a counter that only counts up, and dialogs are found and
 * closed by that handle. Changes go through the model's insert, remove or reset notifications and
 * end with stackChanged. The router is a process-wide singleton that also registers as the dialog
 * host for utilities.
 */
#include "presentation/routes/app_router.h"

#include "utilities/dialog_utils.h"

#include <QLoggingCategory>
#include <QMetaEnum>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcRouter, "korvalent.router")

QString UserValidationRouteArgs::toString() const
{
    return QStringLiteral("UserValidationRouteArgs{key: ") + key + QStringLiteral(", validationType: ")
        + validationType + QStringLiteral(", walletType: ") + walletType + QStringLiteral("}");
}

AppRouter::AppRouter(QObject *parent) : QAbstractListModel(parent)
{
    // The stack starts with the splash page. No operation here removes the bottom page without
    // first adding another.
    m_entries.append(pageEntry(SplashRoute, {}));
}

AppRouter *AppRouter::create(QQmlEngine *, QJSEngine *)
{
    // QML gets the same router the C++ side uses, under C++ ownership, so the engine does not
    // delete it.
    AppRouter *router = appRouter();
    QQmlEngine::setObjectOwnership(router, QQmlEngine::CppOwnership);
    return router;
}

namespace {
// The route stack as the host of the dialogs that utilities open.
class RouterDialogHost : public Utils::DialogHost {
public:
    explicit RouterDialogHost(AppRouter *router) : m_router(router) {}
    int openDialog(const QUrl &source, const QVariantMap &properties, const QString &name, double dim) override
    {
        return m_router->showDialog(source, properties, AppRouter::DialogOptions{name, dim});
    }
    bool closeDialog(int handle) override { return m_router->closeDialog(handle); }

private:
    AppRouter *m_router;
};
} // namespace

AppRouter *appRouter()
{
    // Built on the first call. The host is a function-local static that lives as long as the
    // router, so utilities can open dialogs as soon as anything has asked for the router.
    static AppRouter *router = [] {
        auto *made = new AppRouter(nullptr);
        static RouterDialogHost host(made);
        Utils::setDialogHost(&host);
        return made;
    }();
    return router;
}

QString AppRouter::routeName(Route route)
{
    return QString::fromLatin1(QMetaEnum::fromType<Route>().valueToKey(route));
}

// Lower-cases the name and puts a hyphen before each capital that follows a lower-case letter.
// DashboardRoute gives /dashboard-route, and a run of capitals stays together, so ABc gives /abc.
QString AppRouter::kebabPath(const QString &name)
{
    QString out = QStringLiteral("/");
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isUpper() && i > 0 && name.at(i - 1).isLower())
            out += QLatin1Char('-');
        out += c.toLower();
    }
    return out;
}

QString AppRouter::routePath(Route route)
{
    // Every route other than splash takes its path from its enum key, so renaming a key changes
    // its path.
    return route == SplashRoute ? QStringLiteral("/") : kebabPath(routeName(route));
}

QList<AppRouter::Route> AppRouter::routeTable()
{
    return {SplashRoute,         OnboardRoute,           DashboardRoute,          AuthRoute,
            UserValidationRoute, UserForgetPasscodeRoute, UserForgetUsermameRoute, InternetConnectionRoute};
}

QUrl AppRouter::pageSource(Route route)
{
    static const QString base = QStringLiteral("qrc:/Korvalent/presentation/screens/");
    switch (route) {
    case SplashRoute: return QUrl(base + QStringLiteral("general/SplashPage.qml"));
    case OnboardRoute: return QUrl(base + QStringLiteral("general/OnboardPage.qml"));
    case DashboardRoute: return QUrl(base + QStringLiteral("dashboard/DashboardPage.qml"));
    case AuthRoute: return QUrl(base + QStringLiteral("auth/AuthPage.qml"));
    case UserValidationRoute: return QUrl(base + QStringLiteral("user_validation/UserValidationPage.qml"));
    case UserForgetPasscodeRoute: return QUrl(base + QStringLiteral("user_validation/UserForgetPasscodePage.qml"));
    case UserForgetUsermameRoute: return QUrl(base + QStringLiteral("user_validation/UserForgetUsernamePage.qml"));
    case InternetConnectionRoute: return QUrl(base + QStringLiteral("internet/InternetConnectionPage.qml"));
    case TransactionsRoute: return QUrl(base + QStringLiteral("dashboard/transactions/TransactionsPage.qml"));
    }
    return {};
}

AppRouter::Entry AppRouter::pageEntry(Route route, const QVariantMap &args)
{
    Entry e;
    // The next handle is used up even if the entry is never inserted. Every page except splash
    // fades in.
    e.handle = m_nextHandle++;
    e.route = route;
    e.name = routeName(route);
    e.source = pageSource(route);
    e.fadeIn = route != SplashRoute;
    if (route == UserValidationRoute) {
        // Every way to the lock screen builds it for the passcode of a centralized wallet.
        UserValidationRouteArgs a;
        a.key = args.value(QStringLiteral("key")).toString();
        e.properties = {{QStringLiteral("validationType"), a.validationType},
                        {QStringLiteral("walletType"), a.walletType}};
    } else {
        e.properties = args;
    }
    return e;
}

void AppRouter::insertEntry(Entry entry)
{
    const int row = m_entries.size();
    beginInsertRows({}, row, row);
    m_entries.append(std::move(entry));
    endInsertRows();
    refreshCovered();
    emit stackChanged();
}

// Removes the inclusive range first..last. Callers refresh the covered state and emit stackChanged
// themselves.
void AppRouter::removeRows(int first, int last)
{
    beginRemoveRows({}, first, last);
    m_entries.remove(first, last - first + 1);
    endRemoveRows();
}

void AppRouter::refreshCovered()
{
    // Covered depends only on the top page's index, so all rows are re-marked only when that index
    // moves. Example: with [splash, dashboard], pushing a dialog leaves top at 1, and no
    // dataChanged is emitted.
    const int top = topPageIndex();
    if (top != m_lastTopPage && !m_entries.isEmpty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {CoveredRole});
    m_lastTopPage = top;
}

void AppRouter::push(Route route, const QVariantMap &args)
{
    qCDebug(lcRouter) << "push" << routeName(route);
    insertEntry(pageEntry(route, args));
}

void AppRouter::replace(Route route, const QVariantMap &args)
{
    qCDebug(lcRouter) << "replace with" << routeName(route);
    // top is read before the append, so it names the old top page. Everything from that page up to
    // just below the new one goes, including dialogs above it. Example: [splash, auth, dialog]
    // replaced with dashboard appends at 3 and removes rows 1 to 2, leaving [splash, dashboard].
    const int top = topPageIndex();
    // The new page goes in before the old one goes out, so the stack never empties.
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.append(pageEntry(route, args));
    endInsertRows();
    if (top >= 0)
        removeRows(top, row - 1);
    refreshCovered();
    emit stackChanged();
}

void AppRouter::replaceAll(Route route, const QVariantMap &args)
{
    qCDebug(lcRouter) << "replace every route with" << routeName(route);
    // As with replace: the new page goes in before the old ones go out.
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.append(pageEntry(route, args));
    endInsertRows();
    // Removes every row below the new page, dialogs included.
    removeRows(0, row - 1);
    refreshCovered();
    emit stackChanged();
}

void AppRouter::pop()
{
    // The bottom entry stays. Otherwise the top entry is removed, whether it is a page or a
    // dialog.
    if (!canPop()) {
        qCWarning(lcRouter) << "pop on the last page ignored";
        return;
    }
    removeRows(m_entries.size() - 1, m_entries.size() - 1);
    refreshCovered();
    emit stackChanged();
}

bool AppRouter::canPop() const
{
    return m_entries.size() > 1;
}

int AppRouter::showDialog(const QUrl &source, const QVariantMap &properties, const DialogOptions &options)
{
    Entry e;
    e.handle = m_nextHandle++;
    e.dialog = true;
    // Without a given name, a dialog is named by its source's file name. hasDialog matches that
    // name, and paths lists the entry as dialog: followed by it.
    e.name = options.name.isEmpty() ? source.fileName() : options.name;
    e.source = source;
    e.properties = properties;
    // The dialog receives its own handle as dialogHandle, which can be passed to closeDialog.
    e.properties.insert(QStringLiteral("dialogHandle"), e.handle);
    e.dim = options.dim;
    // Saved before the move, because insertEntry takes e.
    const int handle = e.handle;
    insertEntry(std::move(e));
    return handle;
}

int AppRouter::showDialog(const QUrl &source, const QVariantMap &properties, double dim)
{
    return showDialog(source, properties, DialogOptions{QString(), dim});
}

bool AppRouter::closeDialog(int handle)
{
    // Searches from the top and removes only a dialog with that handle; a page's handle returns
    // false.
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        if (m_entries.at(i).handle == handle && m_entries.at(i).dialog) {
            removeRows(i, i);
            refreshCovered();
            emit stackChanged();
            return true;
        }
    }
    return false;
}

bool AppRouter::isOpen(int handle) const
{
    // Unlike closeDialog, any entry counts here, page or dialog.
    return std::any_of(m_entries.begin(), m_entries.end(), [handle](const Entry &e) { return e.handle == handle; });
}

bool AppRouter::hasDialog(const QString &name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&name](const Entry &e) { return e.dialog && e.name == name; });
}

QString AppRouter::currentPath() const
{
    const int top = topPageIndex();
    return top < 0 ? QString() : routePath(m_entries.at(top).route);
}

bool AppRouter::isOnTop(Route route) const
{
    const int top = topPageIndex();
    return top >= 0 && m_entries.at(top).route == route;
}

int AppRouter::topPageIndex() const
{
    // Dialogs sit above the page they were opened over, so the top page is the highest entry that
    // is not a dialog.
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        if (!m_entries.at(i).dialog)
            return i;
    }
    return -1;
}

int AppRouter::dialogCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.dialog; }));
}

QStringList AppRouter::paths() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out << (e.dialog ? QStringLiteral("dialog:") + e.name : routePath(e.route));
    return out;
}

void AppRouter::resetToInitial()
{
    // A model reset replaces every row at once. m_lastTopPage is set to the splash page's index,
    // so the next refreshCovered compares against that.
    beginResetModel();
    m_entries.clear();
    m_entries.append(pageEntry(SplashRoute, {}));
    m_lastTopPage = 0;
    endResetModel();
    emit stackChanged();
}

int AppRouter::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant AppRouter::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &e = m_entries.at(index.row());
    switch (role) {
    case HandleRole: return e.handle;
    case IsDialogRole: return e.dialog;
    case NameRole: return e.name;
    case PathRole: return e.dialog ? QString() : routePath(e.route);
    case SourceRole: return e.source;
    case PropertiesRole: return e.properties;
    case FadeInRole: return e.fadeIn;
    case DimRole: return e.dim;
    // Every entry below the top page is covered, including dialogs beneath it; the top page and
    // the dialogs above it are not.
    case CoveredRole: return index.row() < topPageIndex();
    }
    return {};
}

QHash<int, QByteArray> AppRouter::roleNames() const
{
    // The names QML delegates use to read each role.
    return {{HandleRole, "handle"},   {IsDialogRole, "isDialog"},     {NameRole, "name"},
            {PathRole, "path"},       {SourceRole, "source"},         {PropertiesRole, "properties"},
            {FadeInRole, "fadeIn"},   {DimRole, "dim"},               {CoveredRole, "covered"}};
}
