#pragma once

#include "app_shell.h"
#include "data/api/api_config.h"

#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;
class QTranslator;
class Repository;
class SessionCubit;
class LangCubit;
class ConnectivitySource;
class ConnectivityWatcher;

// The application shell: provides the Repository, the session and language
// holders, the design scaling and the routed window, and watches connectivity
// for as long as the application runs. It wires the seams through which the
// layers beneath it make something happen above them.
class MyApp : public ShellHolders {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(SessionCubit *sessionCubit READ sessionCubit CONSTANT)
    Q_PROPERTY(LangCubit *langCubit READ langCubit CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    struct Options {
        ApiConfig api = ApiConfig::fromBuild();
        // Null: the platform's connectivity.
        ConnectivitySource *connectivity = nullptr;
        // Tests leave the window where the offscreen platform puts it.
        bool prepareWindow = true;
    };

    explicit MyApp(Options options, QObject *parent = nullptr);
    ~MyApp() override;

    static MyApp *instance();
    static MyApp *create(QQmlEngine *, QJSEngine *);

    static QUrl mainQml();

    QString title() const { return QStringLiteral("Korvalent"); }

    // Made on first use.
    Repository *repository() override;
    SessionCubit *sessionCubit() override;
    LangCubit *langCubit() override;

    // Loads the root view into the engine and starts the shell. Returns the window.
    QQuickWindow *start(QQmlApplicationEngine &engine);
    QQuickWindow *window() const { return m_window; }
    // The connectivity the shell watches; null until start().
    ConnectivitySource *connectivity() const override { return m_connectivity; }

    static void prepareWindow(QQuickWindow *window);

private:
    void startConnectivityWatcher();

    Options m_options;
    Repository *m_repository = nullptr;
    SessionCubit *m_sessionCubit = nullptr;
    LangCubit *m_langCubit = nullptr;
    QPointer<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<QTranslator> m_translator;
    ConnectivitySource *m_connectivity = nullptr;
    ConnectivityWatcher *m_watcher = nullptr;
};
