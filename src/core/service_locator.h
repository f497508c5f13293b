#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <typeindex>
#include <unordered_map>
#include <utility>

// The process-wide registry of view models, keyed by type. It owns what it
// holds; reset() deletes everything later, because a view model may be reset
// from inside one of its own slots.
class ServiceLocator {
public:
    template <typename T>
    bool isRegistered() const
    {
        auto it = m_objects.find(std::type_index(typeid(T)));
        return it != m_objects.end() && !it->second.isNull();
    }

    // Takes ownership. Registering a type twice replaces the earlier instance.
    template <typename T>
    T *registerSingleton(T *object)
    {
        auto &slot = m_objects[std::type_index(typeid(T))];
        if (slot && slot != object)
            slot->deleteLater();
        slot = object;
        return object;
    }

    template <typename T>
    T *get() const
    {
        auto it = m_objects.find(std::type_index(typeid(T)));
        return it == m_objects.end() ? nullptr : static_cast<T *>(it->second.data());
    }

    // The registered instance, made with the given arguments when there is none.
    template <typename T, typename... Args>
    T *getOrRegister(Args &&...args)
    {
        if (T *existing = get<T>())
            return existing;
        return registerSingleton(new T(std::forward<Args>(args)...));
    }

    // A view that shows the object: reset() leaves the object to the views that
    // still hold it and deletes it once the last of them is gone. A page that is
    // still on screen (sliding out, or below a sign-in that reset everything) keeps
    // a live view model instead of one that turns null under its bindings.
    void hold(QObject *object, QObject *holder);

    void reset();

private:
    std::unordered_map<std::type_index, QPointer<QObject>> m_objects;
    std::unordered_map<QObject *, QList<QPointer<QObject>>> m_holders;
};

ServiceLocator &getItInstance();
