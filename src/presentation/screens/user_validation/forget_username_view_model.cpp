/*
 * Drives the missing-user-name page. Typed text is stripped of whitespace and, once long enough,
 * checked for availability through a debouncer. The backend answer sets the availability state and
 * the offered names, and the claim sends the name and moves to the dashboard on success. Three
 * GenericBloc values carry the page's visible state, each emitting its own change signal, while
 * the typed name itself lives in a plain string. A check answer is applied to whatever name is in
 * the field when it arrives, not to the one it was asked for.
 */
#include "presentation/screens/user_validation/forget_username_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/screens/general/front_door.h"
#include "utilities/api_utils.h"
#include "utilities/debouncer.h"
#include "utilities/dialog_utils.h"
#include "utilities/toasts.h"
#include "utilities/username_rules.h"

namespace UserValidation {

// Each GenericBloc starts from its initial value (availability 0, field empty, no suggestions) and
// calls its lambda to emit the matching signal on every update.
ClaimUsernameViewModel::ClaimUsernameViewModel(Repository *repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_availability(0, [this] { emit availabilityStatusChanged(); }),
      m_emptyField(true, [this] { emit usernameIsEmptyChanged(); }),
      m_suggestions(QStringList(), [this] { emit suggestionsChanged(); }),
      m_debouncer(new Debouncer(checkDelayMs, this)),
      m_availabilityTexts(UsernameRules::availabilityTexts())
{
    // The feed is what the QML field listens to, so every usernameReplaced, whether from stripping
    // or from a tapped suggestion, reaches the field together with its caret position.
    m_usernameFeed = new FieldFeed(this);
    connect(this, &ClaimUsernameViewModel::usernameReplaced, m_usernameFeed, &FieldFeed::replace);
}

QString ClaimUsernameViewModel::availabilityText() const
{
    // Indexes the texts by status, so status 1 gives the second text; a value outside the list,
    // such as a negative one, gives an empty string instead of failing in at().
    const int value = availabilityStatus();
    return value >= 0 && value < m_availabilityTexts.size() ? m_availabilityTexts.at(value) : QString();
}

QColor ClaimUsernameViewModel::availabilityColor() const
{
    return UsernameRules::availabilityColor(availabilityStatus());
}

QString ClaimUsernameViewModel::suffixText() const
{
    return UsernameRules::suffixText(usernameIsEmpty());
}

void ClaimUsernameViewModel::usernameEdited(const QString &typed, int caretPosition)
{
    const QString text = UsernameRules::withoutWhitespace(typed);
    // A caret of -1 stands for the end of the typed text: typing "ab c" with no caret gives "abc",
    // and position 4 of the original is what gets mapped.
    if (text != typed)
        emit usernameReplaced(text, UsernameRules::caretWithoutWhitespace(
                                        typed, caretPosition < 0 ? int(typed.size()) : caretPosition));
    // An unchanged name, such as a space added and then stripped, ends here with no signal and no
    // new check.
    if (text == m_userName)
        return;
    m_userName = text;
    emit usernameChanged();
    // Clearing the field wipes the suggestions and the availability at once, without waiting for a
    // check.
    if (text.isEmpty()) {
        m_emptyField.onUpdateData(true);
        m_suggestions.onUpdateData({});
        m_availability.onUpdateData(0);
    } else {
        m_emptyField.onUpdateData(false);
    }
    // Each long-enough keystroke restarts the debouncer, so only the last pause of checkDelayMs
    // sends a request.
    if (text.size() >= UsernameRules::minimumLength)
        m_debouncer->run([this] { checkUserNameAvailability(); });
    else
        // A check still waiting belongs to a name long enough to check; this one is not.
        m_debouncer->cancel();
}

void ClaimUsernameViewModel::suggestionTapped(const QString &suggestion)
{
    // Any debounced check is dropped because a check runs at once below; the availability falls to
    // 0 until its answer comes.
    m_debouncer->cancel();
    const QString text = UsernameRules::withoutWhitespace(suggestion);
    // Emitted even when the name is unchanged, so the field shows the suggestion with the caret at
    // its end.
    emit usernameReplaced(text, int(text.size()));
    if (text != m_userName) {
        m_userName = text;
        emit usernameChanged();
    }
    m_emptyField.onUpdateData(false);
    m_availability.onUpdateData(0);
    checkUserNameAvailability();
}

void ClaimUsernameViewModel::checkUserNameAvailability()
{
    // Without a repository no request is sent and the availability stays as it is.
    if (!m_repository)
        return;
    m_repository->customersApi()->checkUsernameAvailability(
        m_userName, this, [this](UsernameAvailabilityResponse answer) {
            // Applied when it arrives, to the name standing in the field then.
            const QString now = m_userName;
            // A status other than 0 or 1 changes nothing. Status 1 arriving after the field was
            // emptied also changes nothing, since clearing already reset the state.
            if (answer.status == 1) {
                if (!now.isEmpty()) {
                    m_availability.onUpdateData(1);
                    m_suggestions.onUpdateData({});
                }
            } else if (answer.status == 0) {
                m_suggestions.onUpdateData(UsernameRules::suggestionsFor(now));
                if (!now.isEmpty())
                    m_availability.onUpdateData(2);
            }
        });
}

void ClaimUsernameViewModel::claimTapped()
{
    // The length check comes before the status, so a short name is refused even after an earlier
    // "available" answer; status 0, no answer yet, does nothing.
    if (m_userName.size() < UsernameRules::minimumLength) {
        Toasts::error(Localization::i18n(QStringLiteral("Username should be at least 4 characters")));
        return;
    }
    switch (availabilityStatus()) {
    case 1: addUsername(); break;
    case 2: Toasts::error(Localization::i18n(QStringLiteral("Username is not available"))); break;
    default: break;
    }
}

void ClaimUsernameViewModel::addUsername()
{
    if (!m_repository)
        return;
    // The loading indicator is closed whatever the answer is; a status other than success or 0
    // shows no toast.
    const int loading = Utils::showLoading();
    const ApiUtils::Json field =
        ApiUtils::makeField(QStringLiteral("username"), QStringLiteral("user_name"), m_userName.toStdString());
    m_repository->authenticationApi()->addUsername(field, this, [loading](MainAppResponse answer) {
        if (answer.isSuccess()) {
            // On success the session is replaced with the returned one before the page gives way
            // to the dashboard.
            if (SessionCubit *cubit = AppShell::sessionCubit())
                cubit->onUpdateSession(std::move(answer.session));
            FrontDoor::replaceTopRoute(AppRouter::DashboardRoute);
        } else if (answer.hasStatus(0)) {
            // The backend's own words, as it sent them.
            const QString message = answer.msg.value_or(QString());
            if (answer.transportFailure)
                Toasts::error(Toasts::connectionFailureText());
            else if (message.isEmpty())
                Toasts::error(QString());
            else
                Toasts::show(message, ToastKind::error);
        }
        Utils::closeLoading(loading);
    });
}

} // namespace UserValidation

// The view model takes the shell's repository and is parented to this state, so it goes away with
// the page.
UserForgetUsernameState::UserForgetUsernameState(QObject *parent)
    : QObject(parent), m_viewModel(new UserValidation::ClaimUsernameViewModel(AppShell::repository(), this))
{
    // The page opens showing ".korvalent" after the empty field.
    m_viewModel->setUsernameIsEmpty(false);
}
