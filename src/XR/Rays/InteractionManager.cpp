/*
 * Keeps a list of handles to the registered rays and casts them in order on each update; a ray
 * enters once, however often it registers.
 */
#include "XR/Rays/InteractionManager.h"

#include "XR/Rays/RayInteractor.h"

#include <algorithm>

namespace ViviruZI::XR {

InteractionManager::InteractionManager()
{
    static int created = 0;
    _instanceId = ++created;
}

void InteractionManager::Register(RayInteractor& interactor)
{
    if (!IsRegistered(interactor))
        _interactors.emplace_back(interactor);
}

void InteractionManager::Unregister(const RayInteractor& interactor)
{
    std::erase_if(_interactors, [&](const auto& entry) { return !entry || entry.Get() == &interactor; });
}

bool InteractionManager::IsRegistered(const RayInteractor& interactor) const
{
    return std::ranges::any_of(_interactors, [&](const auto& entry) { return entry.Get() == &interactor; });
}

void InteractionManager::Update()
{
    // Walks a copy, because a cast can run handlers that enable or disable rays and so change the
    // list. The handle is tested for rays destroyed meanwhile.
    for (const auto interactors = _interactors; const auto& interactor : interactors)
        if (interactor)
            interactor->Cast();
}

} // namespace ViviruZI::XR
