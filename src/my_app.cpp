/*
 * Builds the application shell that QML reaches as the App singleton. It makes the Repository and
 * the session and language holders on first request, parented to itself. start() loads the root
 * view, installs the catalogue translator and the Escape filter, and begins watching connectivity.
 * The live instance sits in a file-level pointer that create() hands to QML, so the shell must
 * exist before the engine loads anything that uses App.
 */
#include "my_app.h"

#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/catalogue_translator.h"
#include "lang/localization.h"
#include "presentation/common_widgets/held_key_filter.h"
#include "presentation/common_widgets/password_accessibility.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/user_validation/session_recovery.h"
#include "responsive.h"
#include "utilities/connectivity.h"
#include "utilities/credentials.h"
#include "utilities/network_images.h"
#include "utilities/window_renderer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>

Q_LOGGING_CATEGORY(lcApp, "korvalent.app")

namespace {
// Set by the constructor. The destructor clears it only if it still points at that instance, so a
// later shell's pointer survives when an earlier shell is destroyed.
MyApp *g_instance = nullptr;

// Escape dismisses nothing anywhere: it never reaches a dialog or a control.
class EscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // ShortcutOverride is swallowed as well, so no Escape shortcut fires either.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride
            || event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape)
                return true;
        }
        return false;
    }
};
} // namespace

MyApp::MyApp(Options options, QObject *parent) : ShellHolders(parent), m_options(std::move(options))
{
    g_instance = this;
    // The seams through which the layers beneath make something happen above them.
    SessionRecovery::install();
    NetworkImages::setBackend(m_options.api.endpoint);
    // The applier goes through langCubit(), which makes the holder if needed; the destructor
    // clears it so it never calls into a destroyed shell.
    Utils::setLanguageApplier([this](const QString &locale) { langCubit()->onUpdateLanguage(locale); });
}

MyApp::~MyApp()
{
    retire();
    if (g_instance == this) {
        g_instance = nullptr;
        Utils::setLanguageApplier({});
    }
}

MyApp *MyApp::instance()
{
    return g_instance;
}

MyApp *MyApp::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(g_instance);
    // With CppOwnership the QML engine never deletes the shell when it lets go of the singleton.
    QQmlEngine::setObjectOwnership(g_instance, QQmlEngine::CppOwnership);
    return g_instance;
}

QUrl MyApp::mainQml()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/Main.qml"));
}

Repository *MyApp::repository()
{
    // Parented to the shell, so it is deleted with it; later calls return the same object.
    if (!m_repository)
        m_repository = new Repository(m_options.api, this);
    return m_repository;
}

SessionCubit *MyApp::sessionCubit()
{
    if (!m_sessionCubit)
        m_sessionCubit = new SessionCubit(this);
    return m_sessionCubit;
}

LangCubit *MyApp::langCubit()
{
    if (!m_langCubit) {
        m_langCubit = new LangCubit(this);
        // Connected once, when the holder is made, so each locale change retranslates the engine
        // exactly once.
        connect(m_langCubit, &LangCubit::catalogueLocaleChanged, this, [this] {
            // Every binding that looked a text up is evaluated again; pages, dialogs
            // and view models stay as they are.
            if (m_engine)
                m_engine->retranslate();
        });
    }
    return m_langCubit;
}

QQuickWindow *MyApp::start(QQmlApplicationEngine &engine)
{
    m_engine = &engine;
    // The module lives at qrc:/Korvalent; Qt 6.4 does not search the resource root by itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    NetworkImages::install(engine);
    // Installed before load(), so the first evaluation of every binding already looks its text up
    // in the catalogue.
    m_translator = std::make_unique<CatalogueTranslator>();
    QCoreApplication::installTranslator(m_translator.get());
    qApp->installEventFilter(new EscapeFilter(this));
    langCubit();

    engine.load(mainQml());
    PasswordAccessibility::install();
    const auto roots = engine.rootObjects();
    // Only a QQuickWindow root counts. An empty or other root makes start() return null, which
    // main() takes as a failed start.
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!m_window) {
        qCCritical(lcApp) << "the root view did not load";
        return nullptr;
    }
    WindowRenderer::watch(m_window);
    Design::instance()->attach(m_window);
    new HeldKeyFilter(m_window);
    if (m_options.prepareWindow)
        prepareWindow(m_window);
    else
        m_window->show();
    startConnectivityWatcher();
    return m_window;
}

void MyApp::prepareWindow(QQuickWindow *window)
{
    window->setWindowStates(Qt::WindowNoState);
    // Uses the screen under the cursor, or else the primary screen. When the available area is
    // empty, the whole screen geometry is used.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect area = screen->availableGeometry();
        if (area.isEmpty())
            area = screen->geometry();
        // For an area 1920 wide starting at 0 and a window 800 wide, x = 0 + 960 - 400 = 560.
        window->setPosition(area.left() + area.width() / 2 - window->width() / 2,
                            area.top() + area.height() / 2 - window->height() / 2);
    }
    window->setMinimumSize(QSize(800, 700));
    window->setColor(Qt::transparent);
    window->setFlag(Qt::Tool, false);
    window->show();
    window->requestActivate();
}

void MyApp::startConnectivityWatcher()
{
    // A source given in the options is used as it is; otherwise a platform source is parented to
    // the shell.
    m_connectivity = m_options.connectivity ? m_options.connectivity : new NetworkInformationSource(this);
    m_watcher = new ConnectivityWatcher(m_connectivity, this);
    connect(m_watcher, &ConnectivityWatcher::noUsableLink, appRouter(), [] {
        // An offline screen already on top is not pushed a second time.
        if (appRouter()->isOnTop(AppRouter::InternetConnectionRoute))
            return;
        qCInfo(lcApp) << "no network link left; showing the offline screen";
        appRouter()->push(AppRouter::InternetConnectionRoute);
    });
}
