#pragma once

#include "Core/Async/Cancellation.h"
#include "Engine/Scene/Handle.h"

#include <memory>

namespace ViviruZI::Engine {

class Node;

/// Behaviour attached to a node with `Node::Add`. The node is not known yet in the constructor: use `Awake`.
/// An exception that leaves a callback is logged, and the frame goes on.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    /// Stays valid for a coroutine that outlives the component's destruction; the node is then empty and detached.
    Node& GetNode() const { return *_node; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    /// Enabled and on a node that is active in the hierarchy: such a component gets the frame callbacks.
    bool IsActiveAndEnabled() const { return _running; }

    /// Stops the callbacks now and removes the component at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    /// Cancelled by `Destroy`, of the component or of its node. Pass it to every wait of the component's coroutines.
    CancellationToken DestroyToken() const { return _lifetime.Token(); }

protected:
    /// Inside `Node::Add`, whether the node is active or not.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first `Update` or `LateUpdate`.
    virtual void Start() {}
    virtual void Update() {}
    /// After every component's `Update`.
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    /// At the end of the frame of `Destroy`, while the node and its children are still there.
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend class Node;
    friend class Scene;

    void Attach(std::shared_ptr<Node> node);
    void RefreshRunning();
    void Invoke(void (Component::*callback)());

    std::shared_ptr<Node> _node;
    CancellationTokenSource _lifetime;
    bool _enabled = true;
    bool _awake = false;
    bool _running = false;
    bool _started = false;
    bool _doomed = false;
    bool _destroyed = false;
};

} // namespace ViviruZI::Engine
