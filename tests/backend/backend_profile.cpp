/*
 * Removes one named profile value from an account, found by email, and reports whether one was
 * removed.
 */
#include "backend_double.h"
#include "backend_state.h"

namespace backend {

bool BackendState::clearProfileValue(const QString &email, const QString &name)
{
    Account *account = accountByEmail(email);
    if (!account)
        return false;
    // erase returns the number of entries removed, so the result is false when the name was
    // absent.
    return account->details.erase(name.toStdString()) > 0;
}

} // namespace backend

bool BackendDouble::clearProfileValue(const QString &email, const QString &name)
{
    return m_state->clearProfileValue(email, name);
}
