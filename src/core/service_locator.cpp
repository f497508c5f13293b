#include "core/service_locator.h"

void ServiceLocator::reset()
{
    auto objects = std::move(m_objects);
    m_objects.clear();
    for (auto &[type, object] : objects) {
        if (object)
            object->deleteLater();
    }
}

ServiceLocator &getItInstance()
{
    static ServiceLocator locator;
    return locator;
}
