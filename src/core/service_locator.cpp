/*
 * Registers view models by type. On reset() it deletes each one later, unless views still hold it;
 * in that case the destruction of the last live holder deletes it. Holder lists are dropped when
 * the held object dies.
 */
#include "core/service_locator.h"

#include <memory>

void ServiceLocator::hold(QObject *object, QObject *holder)
{
    if (!object || !holder || holder == object)
        return;
    auto [it, added] = m_holders.try_emplace(object);
    if (added) {
        // Erases the entry when the object dies, so a later object at the same address starts with
        // no holders.
        QObject::connect(object, &QObject::destroyed, [this, object] { m_holders.erase(object); });
    }
    for (const QPointer<QObject> &h : std::as_const(it->second)) {
        if (h == holder)
            return;
    }
    it->second.append(holder);
}

void ServiceLocator::reset()
{
    // Moves both maps out first, so the locator is already empty for new registrations while the
    // old objects are sorted out.
    auto objects = std::move(m_objects);
    m_objects.clear();
    auto holders = std::move(m_holders);
    m_holders.clear();
    for (auto &[type, object] : objects) {
        if (!object)
            continue;
        QList<QObject *> live;
        if (auto it = holders.find(object.data()); it != holders.end()) {
            for (const QPointer<QObject> &h : std::as_const(it->second)) {
                if (h)
                    live.append(h.data());
            }
        }
        if (live.isEmpty()) {
            object->deleteLater();
            continue;
        }
        // With two live holders, the first one's destruction leaves the count at 1; the second
        // brings it to 0 and deletes the object.
        auto remaining = std::make_shared<qsizetype>(live.size());
        QPointer<QObject> kept = object;
        for (QObject *holder : std::as_const(live)) {
            QObject::connect(holder, &QObject::destroyed, [kept, remaining] {
                if (--*remaining == 0 && kept)
                    kept->deleteLater();
            });
        }
    }
}

ServiceLocator &getItInstance()
{
    static ServiceLocator locator;
    return locator;
}
