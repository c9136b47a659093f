#pragma once

#include "Engine/Scene/Node.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Engine {

/// Owns every node, and calls the components' callbacks in the order in which the components were added.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    static Scene& Current();

    /// The node at a path of names that starts with a root's. The tests look nodes up by it.
    Node* Find(std::string_view path) const { return _world->Find(path); }

    template <typename T>
    std::vector<T*> FindAll(Search search = Search::ActiveOnly) const
    {
        return _world->AllInChildren<T>(search);
    }
    template <typename T>
    T* FindFirst(Search search = Search::ActiveOnly) const
    {
        return _world->GetInChildren<T>(search);
    }

    /// Opens a scene beside those already loaded, and gives the root node under which the caller builds it.
    Node& LoadAdditive(const std::string& name);
    bool IsLoaded(const std::string& name) const;
    void Unload(const std::string& name);

    void Update();
    void LateUpdate();
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    /// Removes whatever was destroyed during the frame.
    void RemoveDestroyed();
    /// Destroys everything, the newest root first.
    void Clear();

private:
    friend class Component;
    friend class Node;

    void RunPhase(void (Component::*callback)());
    void Notify(void (Component::*callback)(bool), bool value);

    std::shared_ptr<Node> _world;
    std::map<std::string, Handle<Node>> _additiveScenes;
    std::vector<std::shared_ptr<Component>> _components;
    std::vector<std::shared_ptr<Component>> _doomedComponents;
    std::vector<std::shared_ptr<Node>> _doomedNodes;
};

} // namespace ViviruZI::Engine
