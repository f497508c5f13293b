/*
 * Runs the home page: the total, the currency table's hover and selection, the pull-to-refresh and
 * the language list. The selected and hovered currencies live in two blocs whose callbacks emit
 * their change signals, and each change reaches the CurrencyListModel through applyHighlight.
 * showSession rebuilds the rows and the total from the session cubit; it is called by the cubit's
 * stateChanged and by each new HomeState. The details holder's opening selects a currency, and its
 * close icon starts a delayed clear through a UiClock that tests can replace.
 */
#include "presentation/screens/dashboard/home/home_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/currency_details/currency_details_view_model.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/general/front_door.h"
#include "shared_holders.h"
#include "utilities/format_utils.h"
#include "utilities/toasts.h"
#include "utilities/ui_clock.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHome, "korvalent.home")

namespace {
UiClock *g_clock = nullptr;
UiClock *uiClock() { return g_clock ? g_clock : UiClock::system(); }
} // namespace

void HomeViewModel::setClock(UiClock *c) { g_clock = c; }

HomeViewModel::HomeViewModel(Repository *repository, QObject *parent)
    : QObject(parent),
      m_repository(repository),
      m_selectedCurrency(std::nullopt, [this] { emit selectedCurrencyChanged(); }),
      m_hoveredCurrency(std::nullopt, [this] { emit hoveredCurrencyChanged(); }),
      m_currencies(new CurrencyListModel(this))
{
    // Until a session is shown, the total reads "$0".
    m_totalText = QStringLiteral("$0");
    // Whoever updates the session (a refresh here, a send whose outcome is unknown,
    // a settings change), the page shows what the holder holds now.
    if (SessionCubit *cubit = AppShell::sessionCubit())
        connect(cubit, &SessionCubit::stateChanged, this, &HomeViewModel::showSession);
    // A row here, or the Send dialog making way for the details, opens a currency's
    // details; their close icon ends the mark a little later.
    CurrencyDetailsHolder *details = AppShell::registeredHolder<CurrencyDetailsHolder>();
    connect(details, &CurrencyDetailsHolder::opening, this,
            [this](const CurrencyModel &currency) { setSelectedCurrency(currency); });
    connect(details, &CurrencyDetailsHolder::closedByIcon, this, &HomeViewModel::clearSelectionLater);
}

HomeViewModel::~HomeViewModel()
{
    // Cancels a pending clear when the object goes away; the timer callback also guards itself
    // with a QPointer.
    if (m_clearToken)
        uiClock()->cancel(m_clearToken);
}

const QList<LanguageModel> &HomeViewModel::languagesList()
{
    static const QList<LanguageModel> list = {
        {QStringLiteral("English"), QStringLiteral("English"), QStringLiteral("en_US")},
        {QStringLiteral("Español"), QStringLiteral("Spanish"), QStringLiteral("es_AR")},
        {QStringLiteral("العربية"), QStringLiteral("Arabic"), QStringLiteral("ar_AE")},
        {QStringLiteral("اردو"), QStringLiteral("Urdu"), QStringLiteral("ur_PK")},
        {QStringLiteral("हिंदी"), QStringLiteral("Hindi"), QStringLiteral("hi_IN")},
        {QStringLiteral("Português"), QStringLiteral("Portuguese"), QStringLiteral("pt_BR")},
        {QStringLiteral("русский"), QStringLiteral("Russian"), QStringLiteral("ru_RU")},
    };
    return list;
}

QVariantList HomeViewModel::languages() const
{
    QVariantList out;
    for (const LanguageModel &l : languagesList()) {
        out << QVariantMap{{QStringLiteral("nativeName"), l.nativeName},
                           {QStringLiteral("englishName"), l.englishName},
                           {QStringLiteral("code"), l.code}};
    }
    return out;
}

void HomeViewModel::setSelectedCurrency(const std::optional<CurrencyModel> &currency)
{
    // A new choice cancels a pending clear, so a currency picked within 300 ms of the details
    // closing is not wiped by the old timer.
    if (m_clearToken) {
        uiClock()->cancel(m_clearToken);
        m_clearToken = 0;
    }
    m_selectedCurrency.onUpdateData(currency);
    applyHighlight();
}

void HomeViewModel::setHoveredCurrency(const std::optional<CurrencyModel> &currency)
{
    m_hoveredCurrency.onUpdateData(currency);
    applyHighlight();
}

void HomeViewModel::clearSelectionLater()
{
    if (m_clearToken)
        uiClock()->cancel(m_clearToken);
    QPointer<HomeViewModel> self(this);
    m_clearToken = uiClock()->start(selectionClearDelayMs, [self] {
        if (!self)
            return;
        // The token is zeroed before clearing, so later cancels never target a timer that has
        // already fired.
        self->m_clearToken = 0;
        self->m_selectedCurrency.onUpdateData(std::nullopt);
        self->applyHighlight();
    });
}

void HomeViewModel::applyHighlight()
{
    m_currencies->setHighlight(m_selectedCurrency.data(), m_hoveredCurrency.data());
}

void HomeViewModel::showSession()
{
    SessionCubit *cubit = AppShell::sessionCubit();
    // Without a cubit, a default Session is shown.
    const Session session = cubit ? cubit->session() : Session{};
    m_totalText = QStringLiteral("$") + Utils::formatNumber(session.accountValueInDollar);
    // The same list serves as both the rows and the badge lookup, so a token's network icon comes
    // from the session's own currencies.
    m_currencies->setCurrencies(session.currencyList, session.currencyList, session.accountValueInDollar);
    applyHighlight();
    emit sessionShown();
}

void HomeViewModel::hoverRow(int row)
{
    // A row that is out of range, for example from a stale delegate, changes nothing.
    if (auto currency = m_currencies->at(row))
        setHoveredCurrency(currency);
}

void HomeViewModel::leaveRow(int row)
{
    const auto currency = m_currencies->at(row);
    // The hover is kept unless it still belongs to this row; if the pointer reports row 3's hover
    // before row 2's leave, row 3 stays highlighted.
    if (currency && m_hoveredCurrency.data() == currency)
        setHoveredCurrency(std::nullopt);
}

void HomeViewModel::openRow(int row)
{
    const auto currency = m_currencies->at(row);
    // Nothing opens for a row that is out of range.
    if (!currency)
        return;
    // Opening them marks the currency (CurrencyDetailsHolder).
    CurrencyDetailsViewModel::openFor(*currency);
}

int HomeViewModel::openCurrencyChoice(const QString &transactionType)
{
    return DashboardDialogs::openDialog(DashboardDialogs::CurrencyChoice,
                                        {{QStringLiteral("transactionType"), transactionType}});
}

void HomeViewModel::getAppStatus()
{
    // With no repository, no request is sent and appStatusFinished is never emitted.
    if (!m_repository)
        return;
    m_repository->customersApi()->getAppStatus(this, [this](const MainAppResponse &answer) {
        if (answer.isSuccess()) {
            // The holder's change shows the session here.
            if (SessionCubit *cubit = AppShell::sessionCubit()) {
                cubit->onUpdateSession(answer.session);
                emit appStatusFinished(true);
                return;
            }
        } else if (answer.msg) {
            qCInfo(lcHome) << "session refresh refused; back to the splash";
            Toasts::error(Localization::i18n(*answer.msg));
            FrontDoor::replaceTopRoute(AppRouter::SplashRoute);
            emit appStatusFinished(false);
            return;
        }
        // Reached on success without a cubit, or on failure without a message; the current session
        // is reshown and the answer's success is reported.
        showSession();
        emit appStatusFinished(answer.isSuccess());
    });
}

namespace {
// Process-wide and never reset; each HomeState adds one.
int g_homePagesBuilt = 0;
} // namespace

HomeState::HomeState(QObject *parent) : QObject(parent)
{
    ++g_homePagesBuilt;
    m_viewModel = AppShell::registeredViewModel<HomeViewModel>();
    // Each page build shows the latest session, so a page that is reopened never displays stale
    // rows.
    if (m_viewModel)
        m_viewModel->showSession();
}

int HomeState::built()
{
    return g_homePagesBuilt;
}
