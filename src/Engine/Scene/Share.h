#pragma once

#include "Engine/Scene/Component.h"

namespace ViviruZI::Engine {

/// Keeps a component's memory for an owner that must tidy up after it, even when the scene has gone first.
template <std::derived_from<Component> T>
std::shared_ptr<T> Share(T& component)
{
    return std::static_pointer_cast<T>(component.shared_from_this());
}

} // namespace ViviruZI::Engine
