#pragma once

#include "data/models/session.h"

#include <QObject>
#include <memory>

// The application-wide holder of the signed-in user's session. Two states are
// equal only when they are of the same kind and hold the same record instance,
// so every update with a fresh record notifies.
class SessionCubit : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool updated READ isUpdated NOTIFY stateChanged)
public:
    enum class Kind { SessionInitial, SessionUpdated };

    struct State {
        Kind kind = Kind::SessionInitial;
        std::shared_ptr<const Session> session;
        bool operator==(const State &o) const { return kind == o.kind && session == o.session; }
    };

    explicit SessionCubit(QObject *parent = nullptr);

    const State &state() const { return m_state; }
    const Session &session() const { return *m_state.session; }
    std::shared_ptr<const Session> sessionPtr() const { return m_state.session; }
    bool isUpdated() const { return m_state.kind == Kind::SessionUpdated; }

    void onUpdateSession(Session session);
    void onUpdateSession(std::shared_ptr<const Session> session);

signals:
    void stateChanged();

private:
    State m_state;
};
