/*
 * Backs the user-name claim page and dialog. Each edit is stripped of whitespace and, from the
 * minimum length on, schedules a debounced availability check. The check's answer sets the status
 * and suggestions, which the text, colour and suffix are derived from. An Available status lets
 * claimTapped send the profile update, which refreshes the session and then moves the sign-up
 * pager on or closes the update dialog.
 */
#include "presentation/screens/dashboard/claim_username/username_claim_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "utilities/api_utils.h"
#include "utilities/debouncer.h"
#include "utilities/dialog_utils.h"
#include "utilities/toasts.h"
#include "utilities/username_rules.h"

// Mode starts as create, so the init run by the delegated constructor does nothing until
// componentComplete sees the properties QML set.
UsernameClaimViewModel::UsernameClaimViewModel(QObject *parent)
    : UsernameClaimViewModel(nullptr, AppShell::repository(), QStringLiteral("create"), parent)
{
}

UsernameClaimViewModel::UsernameClaimViewModel(AuthViewModel *authViewModel, Repository *repository,
                                               const QString &mode, QObject *parent)
    : QObject(parent), m_repository(repository), m_authViewModel(authViewModel), m_mode(mode),
      m_availabilityStatus(None, [this] { emit availabilityStatusChanged(); }),
      m_usernameIsEmpty(true, [this] { emit usernameIsEmptyChanged(); }),
      m_debouncer(new Debouncer(debounceMs, this)),
      m_availabilityTexts(UsernameRules::availabilityTexts()),
      m_suggestions(QStringList(), [this] { emit suggestionsChanged(); })
{
    m_usernameFeed = new FieldFeed(this);
    connect(this, &UsernameClaimViewModel::usernameReplaced, m_usernameFeed, &FieldFeed::replace);
    init();
}

UsernameClaimViewModel::~UsernameClaimViewModel()
{
    // m_loading is nonzero only between addUsername and its answer, so this closes a loading
    // dialog left open by a claim still in flight.
    if (m_loading > 0)
        Utils::closeLoading(m_loading);
}

void UsernameClaimViewModel::init()
{
    if (!isCreateMode())
        startFromSession();
}

void UsernameClaimViewModel::componentComplete()
{
    init();
}

void UsernameClaimViewModel::startFromSession()
{
    const SessionCubit *cubit = AppShell::sessionCubit();
    // No session cubit or no stored name gives an empty field; no availability check is scheduled
    // for the prefilled name.
    setUsername(cubit ? cubit->session().userName().value_or(QString()) : QString());
    m_usernameIsEmpty.onUpdateData(false);
}

QUrl UsernameClaimViewModel::dialogSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/claim_username/ClaimUsernameDialog.qml"));
}

int UsernameClaimViewModel::openUpdateDialog()
{
    // The dialog is given mode update; the returned handle must reach the view model as
    // dialogHandle for cancel and a successful claim to close it.
    return appRouter()->showDialog(dialogSource(), {{QStringLiteral("mode"), QStringLiteral("update")}},
                                   AppRouter::DialogOptions{QStringLiteral("ClaimUsername"), 0.2});
}

void UsernameClaimViewModel::setMode(const QString &mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

void UsernameClaimViewModel::setAuthViewModel(AuthViewModel *authViewModel)
{
    if (m_authViewModel == authViewModel)
        return;
    m_authViewModel = authViewModel;
    emit authViewModelChanged();
}

void UsernameClaimViewModel::setDialogHandle(int handle)
{
    if (m_dialogHandle == handle)
        return;
    m_dialogHandle = handle;
    emit dialogHandleChanged();
}

QString UsernameClaimViewModel::availabilityText() const
{
    const int status = availabilityStatus();
    // The status indexes the texts looked up in the constructor: None reads entry 0, and a status
    // with no entry gives an empty text.
    return status >= 0 && status < m_availabilityTexts.size() ? m_availabilityTexts.at(status) : QString();
}

QColor UsernameClaimViewModel::availabilityColor() const
{
    return UsernameRules::availabilityColor(availabilityStatus());
}

QString UsernameClaimViewModel::suffixText() const
{
    return UsernameRules::suffixText(usernameIsEmpty());
}

bool UsernameClaimViewModel::checkPending() const
{
    return m_debouncer->isPending();
}

void UsernameClaimViewModel::setUsername(const QString &text)
{
    m_username = text;
    emit usernameChanged();
}

void UsernameClaimViewModel::usernameEdited(const QString &text, int caretPosition)
{
    // Example: "ab c" becomes "abc", and since that differs from what was typed, the field is
    // rewritten with a caret recomputed by the rules.
    const QString filtered = UsernameRules::withoutWhitespace(text);
    setUsername(filtered);
    if (filtered != text)
        emit usernameReplaced(filtered, UsernameRules::caretWithoutWhitespace(text, caretPosition));
    if (filtered.isEmpty()) {
        m_usernameIsEmpty.onUpdateData(true);
        m_suggestions.onUpdateData({});
        m_availabilityStatus.onUpdateData(None);
    } else {
        m_usernameIsEmpty.onUpdateData(false);
    }
    // Below the minimum length nothing is scheduled and the previous status stays on show; from it
    // on, every edit goes through the debouncer.
    if (filtered.size() >= UsernameRules::minimumLength)
        m_debouncer->run([this] { checkUserNameAvailability(); });
}

void UsernameClaimViewModel::suggestionTapped(const QString &suggestion)
{
    setUsername(suggestion);
    emit usernameReplaced(suggestion, int(suggestion.size()));
    m_usernameIsEmpty.onUpdateData(false);
    // A tapped suggestion is checked at once, without the wait; the status is cleared first so the
    // old verdict does not show meanwhile.
    m_availabilityStatus.onUpdateData(None);
    checkUserNameAvailability();
}

void UsernameClaimViewModel::checkUserNameAvailability()
{
    if (!m_repository)
        return;
    const QString sent = m_username;
    emit checkSent(sent);
    m_repository->customersApi()->checkUsernameAvailability(sent, this, [this](const UsernameAvailabilityResponse &answer) {
        // Applied to the text of the moment the answer arrives.
        const QString now = m_username;
        // Status 1 marks the name available and clears the suggestions; status 0 offers
        // suggestions built from the current text and marks it taken. Any other status changes
        // nothing, though checkAnswered is still emitted.
        if (answer.status == 1) {
            if (!now.isEmpty()) {
                m_availabilityStatus.onUpdateData(Available);
                m_suggestions.onUpdateData({});
            }
        } else if (answer.status == 0) {
            m_suggestions.onUpdateData(UsernameRules::suggestionsFor(now));
            if (!now.isEmpty())
                m_availabilityStatus.onUpdateData(Taken);
        }
        emit checkAnswered();
    });
}

void UsernameClaimViewModel::claimTapped()
{
    // The length is tested first, so a short name is refused before its status is read; with
    // status None, as before any answer, a tap does nothing.
    if (m_username.size() < UsernameRules::minimumLength)
        toast(Localization::i18n(QStringLiteral("Username should be at least 4 characters")), ToastKind::error);
    else if (availabilityStatus() == Available)
        addUsername();
    else if (availabilityStatus() == Taken)
        toast(Localization::i18n(QStringLiteral("Username is not available")), ToastKind::error);
}

void UsernameClaimViewModel::cancel()
{
    if (m_dialogHandle > 0)
        appRouter()->closeDialog(m_dialogHandle);
}

void UsernameClaimViewModel::addUsername()
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    m_loading = loading;
    const Json field =
        ApiUtils::makeField(QStringLiteral("username"), QStringLiteral("user_name"), m_username.toStdString());
    m_repository->authenticationApi()->addUsername(field, this, [this, loading](const MainAppResponse &answer) {
        m_loading = 0;
        Utils::closeLoading(loading);
        if (answer.isSuccess()) {
            if (SessionCubit *cubit = AppShell::sessionCubit())
                cubit->onUpdateSession(answer.session);
            if (isCreateMode()) {
                // The AuthViewModel is held by QPointer, so a pager already gone is skipped while
                // claimFinished is still emitted.
                if (m_authViewModel)
                    m_authViewModel->moveSignUp(successPage);
                emit claimFinished();
            } else {
                emit claimFinished();
                // Last: closing the dialog may take this view model with it.
                if (m_dialogHandle > 0)
                    appRouter()->closeDialog(m_dialogHandle);
            }
            return;
        }
        // The backend's message exactly as sent, without the catalogue.
        if (answer.hasStatus(0))
            toast(answer.msg, ToastKind::error);
        // Every failed answer ends here too, whatever its status, so listeners hear of each
        // finished claim.
        emit claimFinished();
    });
}
