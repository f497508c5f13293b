#pragma once

#include "core/service_locator.h"

#include <QObject>
#include <type_traits>

class Repository;
class SessionCubit;
class LangCubit;
class ConnectivitySource;

// The holders the application shell makes and lends every screen: the Repository,
// the session and language holders and the connectivity it watches. The shell
// (MyApp) implements this and is the one instance while it lives; screens and
// shared controls reach it through AppShell below and never include the shell.
class ShellHolders : public QObject {
    Q_OBJECT
public:
    // Made on first use.
    virtual Repository *repository() = 0;
    virtual SessionCubit *sessionCubit() = 0;
    virtual LangCubit *langCubit() = 0;
    // The connectivity the shell watches; null until it has started.
    virtual ConnectivitySource *connectivity() const = 0;

protected:
    explicit ShellHolders(QObject *parent = nullptr);
    ~ShellHolders() override;
    // Lends nothing from now on; the shell calls it first thing as it goes away,
    // before its holders are torn down.
    void retire();
};

namespace AppShell {

// The running shell; null without one. Each holder below is null without it.
ShellHolders *instance();

Repository *repository();
SessionCubit *sessionCubit();
LangCubit *langCubit();
ConnectivitySource *connectivity();

// The one way to a registered view model: the registered one of type T, made when
// there is none, without arguments when T takes none, otherwise with the shell's
// Repository (null without the shell).
template <typename T>
T *registeredViewModel()
{
    if constexpr (std::is_default_constructible_v<T>) {
        return getItInstance().getOrRegister<T>();
    } else {
        Repository *shared = repository();
        return shared ? getItInstance().getOrRegister<T>(shared) : nullptr;
    }
}

// Marks the look-up that makes none: registeredViewModel<T>(IfNone::none) is the
// registered one or null, for a screen that acts on another only while that one
// is open, and for a check whether a screen was ever opened.
enum class IfNone { none };

template <typename T>
T *registeredViewModel(IfNone)
{
    return getItInstance().get<T>();
}

// The registered view model of type T, made with this Repository when there is none:
// the lock screen that a session's recovery opens with its own backend client's.
template <typename T>
T *registeredViewModel(Repository *madeWith)
{
    return getItInstance().getOrRegister<T>(madeWith);
}

// A holder the screens share (shared_holders.h), made when there is none.
template <typename T>
T *registeredHolder()
{
    return getItInstance().getOrRegister<T>();
}

} // namespace AppShell
