/*
 * Holds the session behind a shared pointer, starting from an empty record, and notifies only when
 * the kind or the pointer changes.
 */
#include "bloc/session_cubit.h"

SessionCubit::SessionCubit(QObject *parent)
    : QObject(parent), m_state{Kind::SessionInitial, std::make_shared<const Session>()}
{
}

void SessionCubit::onUpdateSession(Session session)
{
    onUpdateSession(std::make_shared<const Session>(std::move(session)));
}

void SessionCubit::onUpdateSession(std::shared_ptr<const Session> session)
{
    if (!session)
        session = std::make_shared<const Session>();
    State next{Kind::SessionUpdated, std::move(session)};
    // Passing back the pointer already held, after the first update, emits nothing.
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}
