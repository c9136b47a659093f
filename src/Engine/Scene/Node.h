#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Engine {

/// Whether a search also looks at nodes that are switched off.
enum class Search { ActiveOnly, IncludeInactive };

/// A named place in the scene's transform tree, with the components that act there.
/// The scene owns it: a reference is good until the end of the frame, a `Handle` for ever.
class Node : public std::enable_shared_from_this<Node> {
public:
    /// Adds a node to the current scene, at its parent's origin; without a parent it is a root.
    static Node& Create(std::string name, Node* parent = nullptr);
    Node& CreateChild(std::string name) { return Create(std::move(name), this); }

    /// Switches the subtree off now and removes it at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    const std::string& Name() const { return _name; }

    Node* Parent() const;
    /// Keeps the local placement, unless told to keep the one in the world.
    void SetParent(Node* parent, bool keepWorldPose = false);
    std::vector<Node*> Children() const;
    /// The descendant at a path of names such as "Camera Offset/Left Controller", active or not.
    Node* Find(std::string_view path) const;

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Vec3 LocalPosition() const { return _position; }
    Quat LocalRotation() const { return _rotation; }
    Vec3 LocalScale() const { return _scale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalScale(float scale) { SetLocalScale(Vec3(scale)); }
    void SetLocalPose(const Pose& pose);

    Vec3 Position() const;
    Quat Rotation() const;
    /// The product of the scales from the root down; exact unless a rotated node has an unevenly scaled ancestor.
    Vec3 WorldScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);

    Vec3 Forward() const { return Rotation() * Axis::Forward; }
    Vec3 Right() const { return Rotation() * Axis::Right; }
    Vec3 Up() const { return Rotation() * Axis::Up; }

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return Inverse(LocalToWorld()); }
    Vec3 TransformPoint(Vec3 local) const { return Engine::TransformPoint(LocalToWorld(), local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return Engine::TransformPoint(WorldToLocal(), world); }

    /// Constructs a component here and wakes it.
    template <typename T, typename... Args>
    T& Add(Args&&... args)
    {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        Adopt(component);
        return *component;
    }

    /// The first component of this type on this node.
    template <typename T>
    T* Get() const
    {
        for (const auto& component : _components)
            if (T* match = Match<T>(*component))
                return match;
        return nullptr;
    }

    /// The components of this type on this node and below it, depth first.
    template <typename T>
    std::vector<T*> AllInChildren(Search search = Search::ActiveOnly) const
    {
        std::vector<T*> found;
        Collect(found, search);
        return found;
    }

    template <typename T>
    T* GetInChildren(Search search = Search::ActiveOnly) const
    {
        const auto found = AllInChildren<T>(search);
        return found.empty() ? nullptr : found.front();
    }

private:
    friend class Component;
    friend class Scene;

    explicit Node(std::string name) : _name(std::move(name)) {}

    template <typename T>
    static T* Match(Component& component)
    {
        return component._doomed ? nullptr : dynamic_cast<T*>(&component);
    }

    template <typename T>
    void Collect(std::vector<T*>& found, Search search) const
    {
        if (search == Search::ActiveOnly && !_activeInHierarchy)
            return;
        for (const auto& component : _components)
            if (T* match = Match<T>(*component))
                found.push_back(match);
        for (const auto& child : _children)
            child->Collect(found, search);
    }

    void Adopt(const std::shared_ptr<Component>& component);
    void AttachTo(Node& parent);
    void Detach();
    void RefreshActive();
    void Moved();
    void Doom();
    void Release();

    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::shared_ptr<Node>> _children;
    std::vector<std::shared_ptr<Component>> _components;
    Vec3 _position{0};
    Quat _rotation{1, 0, 0, 0};
    Vec3 _scale{1};
    mutable Mat4 _localToWorld{1};
    mutable bool _matrixIsStale = true;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _doomed = false;
    bool _destroyed = false;
};

} // namespace ViviruZI::Engine
