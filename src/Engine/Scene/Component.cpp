/*
 * Takes a component from waking to destruction. Attaching, enabling, destroying and changes of the
 * node's activity all lead to one recomputation of the running state, which raises `OnEnable` or
 * `OnDisable` only when the result flips.
 */
#include "Engine/Scene/Component.h"

#include "Engine/Scene/Guarded.h"
#include "Engine/Scene/Redraw.h"
#include "Engine/Scene/Scene.h"

namespace ViviruZI::Engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled)
{
    _enabled = enabled;
    RefreshRunning();
}

void Component::Destroy()
{
    if (std::exchange(_doomed, true))
        return;
    Scene::Current()._doomedComponents.push_back(shared_from_this());
    RefreshRunning();
    _lifetime.Cancel();
}

void Component::Attach(std::shared_ptr<Node> node)
{
    _node = std::move(node);
    Scene::Current()._components.push_back(shared_from_this());
    Invoke(&Component::Awake);
    // Set only now, so that `SetEnabled` inside `Awake` cannot raise `OnEnable` before `Awake` has
    // returned.
    _awake = true;
    if (_node->_doomed)
        Destroy();
    RefreshRunning();
}

void Component::RefreshRunning()
{
    const bool running = _awake && _enabled && !_doomed && _node->IsActiveInHierarchy();
    if (SetVisibleState(_running, running))
        Invoke(running ? &Component::OnEnable : &Component::OnDisable);
}

void Component::Invoke(void (Component::*callback)())
{
    RunGuarded(std::string(_node->Name()), [&] { (this->*callback)(); });
}

} // namespace ViviruZI::Engine
