/*
 * Keeps a pointer to the most recently constructed shell and forwards each AppShell look-up to it,
 * giving null before any shell exists or after retire().
 */
#include "app_shell.h"

namespace {
ShellHolders *g_shell = nullptr;
} // namespace

ShellHolders::ShellHolders(QObject *parent) : QObject(parent)
{
    g_shell = this;
}

ShellHolders::~ShellHolders()
{
    retire();
}

void ShellHolders::retire()
{
    // A newer shell that replaced this one stays registered.
    if (g_shell == this)
        g_shell = nullptr;
}

namespace AppShell {

ShellHolders *instance()
{
    return g_shell;
}

Repository *repository()
{
    return g_shell ? g_shell->repository() : nullptr;
}

SessionCubit *sessionCubit()
{
    return g_shell ? g_shell->sessionCubit() : nullptr;
}

LangCubit *langCubit()
{
    return g_shell ? g_shell->langCubit() : nullptr;
}

ConnectivitySource *connectivity()
{
    return g_shell ? g_shell->connectivity() : nullptr;
}

} // namespace AppShell
