/*
 * Steps the components through their callbacks and removes what was destroyed. Components sit in
 * one flat list in the order in which they were attached, apart from the tree of nodes below
 * `_world`. Destroyed objects wait in two queues until `RemoveDestroyed`, so that the list does
 * not shrink under a running phase.
 */
#include "Engine/Scene/Scene.h"

#include "Engine/Scene/Guarded.h"

#include <stdexcept>

namespace ViviruZI::Engine {

namespace {
Scene* current = nullptr;
}

Scene::Scene() : _world(new Node("World"))
{
    assert(!current && "there is one scene at a time");
    current = this;
}

Scene::~Scene()
{
    // `current` has to outlast this call, since destroying a node queues it through
    // `Scene::Current()`.
    Clear();
    current = nullptr;
}

Scene& Scene::Current()
{
    if (!current)
        throw std::logic_error("The scene is needed, but the engine is not running");
    return *current;
}

Node& Scene::LoadAdditive(const std::string& name)
{
    Unload(name);
    Node& root = Node::Create(name);
    _additiveScenes[name] = root;
    return root;
}

bool Scene::IsLoaded(const std::string& name) const
{
    const auto found = _additiveScenes.find(name);
    return found != _additiveScenes.end() && found->second;
}

void Scene::Unload(const std::string& name)
{
    // The entry goes first, so `IsLoaded` is false at once, while the nodes stay until
    // `RemoveDestroyed`.
    if (const auto entry = _additiveScenes.extract(name); entry && entry.mapped())
        entry.mapped()->Destroy();
}

void Scene::Update()
{
    RunPhase(&Component::Update);
}

void Scene::LateUpdate()
{
    RunPhase(&Component::LateUpdate);
}

void Scene::RunPhase(void (Component::*callback)())
{
    // By index, because callbacks add components. They are only ever removed between phases.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (component._running && !std::exchange(component._started, true))
            component.Invoke(&Component::Start);
    }
    // A component added during this loop has not started and waits for the next phase: added in an
    // `Update`, it gets `Start` just before the `LateUpdate` calls.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (component._running && component._started)
            component.Invoke(callback);
    }
}

void Scene::NotifyPause(bool paused)
{
    Notify(&Component::OnApplicationPause, paused);
}

void Scene::NotifyFocus(bool focused)
{
    Notify(&Component::OnApplicationFocus, focused);
}

void Scene::Notify(void (Component::*callback)(bool), bool value)
{
    // Disabled components are told too, because the test is on the node's activity and not on
    // `_running`.
    for (const auto& component : std::vector(_components))
        if (component->GetNode().IsActiveInHierarchy() && !component->_doomed)
            RunGuarded(std::string(component->GetNode().Name()), [&] { (*component.*callback)(value); });
}

void Scene::RemoveDestroyed()
{
    // Both `OnDestroy` and destructors may destroy more.
    while (!_doomedComponents.empty() || !_doomedNodes.empty()) {
        for (std::size_t i = 0; i < _doomedComponents.size(); ++i)
            _doomedComponents[i]->Invoke(&Component::OnDestroy);

        const auto nodes = std::exchange(_doomedNodes, {});
        const auto components = std::exchange(_doomedComponents, {});
        for (const auto& component : components) {
            component->_destroyed = true;
            // Node and component own each other; dropping this side breaks the cycle, and
            // `GetNode` still works for whoever holds the component.
            std::erase(component->_node->_components, component);
        }
        std::erase_if(_components, [](const auto& component) { return component->_destroyed; });
        for (const auto& node : nodes)
            node->Release();
    }
}

void Scene::Clear()
{
    RemoveDestroyed();
    // Looks at the list afresh each round, so roots that callbacks create meanwhile are removed as
    // well.
    while (!_world->_children.empty()) {
        _world->_children.back()->Destroy();
        RemoveDestroyed();
    }
}

} // namespace ViviruZI::Engine
