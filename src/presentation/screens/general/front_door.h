#pragma once

#include "core/service_locator.h"
#include "presentation/routes/app_router.h"

#include <QString>
#include <functional>
#include <optional>

class Repository;
class SessionCubit;
class LangCubit;

// What the start-up and sign-in screens share: the shell's holders, the
// navigation they make on their own (answers, timers, the video) and their toasts.
namespace FrontDoor {

Repository *repository();
SessionCubit *sessionCubit();
LangCubit *langCubit();

// The registered view model of type T, made with the shell's Repository when there
// is none; null without the shell.
template <typename T>
T *registeredViewModel()
{
    Repository *shared = repository();
    return shared ? getItInstance().getOrRegister<T>(shared) : nullptr;
}

// Replaces the top route. While the offline screen is on top the move waits until
// it has gone: replacing it would drop the offline screen and leave the page the
// move belongs to buried beneath the new one. A later move replaces a waiting one.
void replaceTopRoute(AppRouter::Route route);
// As replaceTopRoute, but the route's page is left alone on the stack: for a move
// out of the lock screen, whose pushed page covers an expired session's pages and
// dialogs; their view models are gone or about to go with the locator's reset.
void replaceAllRoutes(AppRouter::Route route);
void dropWaitingMove();

// A profile parameter counts as set only with a non-empty text: an empty passcode
// can open nothing and an empty user name names nobody.
bool hasText(const std::optional<QString> &value);

// Queues a toast of the kind (ToastKind) with the message as given.
void showToast(const QString &message, int kind);
// A backend message in an error toast, translated; a failure that brings no
// message of its own still says that something went wrong.
void errorToast(const QString &translatedMessage);
// The translated text shown when a request got no answer.
QString connectionFailureText();
// The error toast of a failed request: the connection text when no answer came
// (the record's `transportFailure`), else the refusal text given.
template <typename Record>
void failureToast(const Record &answer, const QString &translatedRefusal)
{
    errorToast(answer.transportFailure ? connectionFailureText() : translatedRefusal);
}
// A success toast; nothing is shown for an empty message.
void successToast(const QString &translatedMessage);
// Tests see each toast as it is asked for: the queue shows one every 3.35 s.
void setToastObserver(std::function<void(const QString &message, int kind)> observer);

} // namespace FrontDoor
