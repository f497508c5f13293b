#pragma once

#include "core/service_locator.h"

#include <QObject>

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

// The registered view model of type T, made with the shell's Repository when there
// is none; null without the shell.
template <typename T>
T *registeredViewModel()
{
    Repository *shared = repository();
    return shared ? getItInstance().getOrRegister<T>(shared) : nullptr;
}

} // namespace AppShell
