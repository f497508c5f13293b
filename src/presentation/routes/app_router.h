#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Arguments of the lock screen's route.
struct UserValidationRouteArgs {
    QString key;
    QString validationType = QStringLiteral("passcode");
    QString walletType = QStringLiteral("centralized");
    QString toString() const;
};

// The one route stack of the application. Pages and dialogs share it, as one
// navigator does: a dialog belongs to the page below it, and replacing that page
// removes its dialogs too. Views render the stack; C++ navigates without a view.
class AppRouter : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY stackChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY stackChanged)
    Q_PROPERTY(int topPageIndex READ topPageIndex NOTIFY stackChanged)
public:
    enum Route {
        SplashRoute,
        OnboardRoute,
        DashboardRoute,
        AuthRoute,
        UserValidationRoute,
        UserForgetPasscodeRoute,
        UserForgetUsermameRoute,
        InternetConnectionRoute,
        TransactionsRoute,
    };
    Q_ENUM(Route)

    enum Roles {
        HandleRole = Qt::UserRole + 1,
        IsDialogRole,
        NameRole,
        PathRole,
        SourceRole,
        PropertiesRole,
        FadeInRole,
        DimRole,
        CoveredRole,
    };

    struct DialogOptions {
        QString name;
        // Opacity of the black layer behind the dialog; 0 leaves the window as it is.
        double dim = 0.2;
    };

    static AppRouter *create(QQmlEngine *, QJSEngine *);

    static QString routeName(Route route);
    static QString routePath(Route route);
    // "/" for the splash; otherwise "/" and the route name in kebab case.
    static QString kebabPath(const QString &routeName);
    static QUrl pageSource(Route route);
    // The routes that navigation can reach (the page map holds one more).
    static QList<Route> routeTable();

    Q_INVOKABLE void push(Route route, const QVariantMap &args = {});
    Q_INVOKABLE void replace(Route route, const QVariantMap &args = {});
    // Leaves the route's page alone on the stack: every page and dialog goes, those
    // pushed beneath the top one included.
    void replaceAll(Route route, const QVariantMap &args = {});
    Q_INVOKABLE void pop();
    Q_INVOKABLE bool canPop() const;

    // Opens a dialog over the top page; the handle closes exactly that dialog later.
    int showDialog(const QUrl &source, const QVariantMap &properties, const DialogOptions &options);
    int showDialog(const QUrl &source) { return showDialog(source, {}, DialogOptions{}); }
    Q_INVOKABLE int showDialog(const QUrl &source, const QVariantMap &properties, double dim);
    Q_INVOKABLE bool closeDialog(int handle);
    Q_INVOKABLE bool isOpen(int handle) const;
    Q_INVOKABLE bool hasDialog(const QString &name) const;

    QString currentPath() const;
    // Whether the top page (dialogs aside) is the route's.
    bool isOnTop(Route route) const;
    int topPageIndex() const;
    int dialogCount() const;
    QStringList paths() const;

    // Back to the initial stack: the splash alone.
    void resetToInitial();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void stackChanged();

private:
    // Qt 6.4 builds a default-constructible singleton itself instead of calling
    // create(), so the one router is made only by appRouter().
    explicit AppRouter(QObject *parent);
    friend AppRouter *appRouter();

    struct Entry {
        int handle = 0;
        bool dialog = false;
        Route route = SplashRoute;
        QString name;
        QUrl source;
        QVariantMap properties;
        bool fadeIn = false;
        double dim = 0;
    };

    Entry pageEntry(Route route, const QVariantMap &args);
    void insertEntry(Entry entry);
    void removeRows(int first, int last);
    void refreshCovered();

    QList<Entry> m_entries;
    int m_nextHandle = 1;
    int m_lastTopPage = 0;
};

AppRouter *appRouter();
