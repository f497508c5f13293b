#pragma once

#include <functional>
#include <utility>
#include <vector>

// An observable cell holding one value. Every update notifies, also when the new
// value equals the held one: the flag flips on each update, and two update states
// compare by kind and flag only.
template <typename T>
struct GenericState {
    enum class Kind { Initial, Update };
    Kind kind = Kind::Initial;
    T data{};
    bool flag = false;

    bool isInitial() const { return kind == Kind::Initial; }
    bool operator==(const GenericState &other) const { return kind == other.kind && flag == other.flag; }
};

template <typename T>
class GenericBloc {
public:
    using State = GenericState<T>;
    using Listener = std::function<void(const State &)>;

    explicit GenericBloc(T initialValue = T{}, std::function<void()> notify = {})
        : m_state{State::Kind::Initial, std::move(initialValue), false}, m_notify(std::move(notify)) {}

    const State &state() const { return m_state; }
    const T &data() const { return m_state.data; }
    const T &operator()() const { return m_state.data; }

    // The flag flip makes the new state unequal to the held one, so every update notifies.
    void onUpdateData(T value)
    {
        m_state = State{State::Kind::Update, std::move(value), !m_state.flag};
        if (m_notify)
            m_notify();
        for (const auto &l : m_listeners)
            l(m_state);
    }

    void listen(Listener l) { m_listeners.push_back(std::move(l)); }

private:
    State m_state;
    std::function<void()> m_notify;
    std::vector<Listener> m_listeners;
};
