/*
 * Keeps the transform tree and passes a change at one node down to its subtree. World matrices are
 * cached, marked stale when something moves and rebuilt on the next read, while the active state
 * is pushed down at once and starts or stops components. Destruction has two steps: dooming marks
 * the subtree and queues it with the scene, which later releases it. A parent's list owns its
 * children, but the link upward is a plain pointer that has to be cleared.
 */
#include "Engine/Scene/Node.h"

#include "Engine/Scene/Redraw.h"
#include "Engine/Scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace ViviruZI::Engine {

Node& Node::Create(std::string name, Node* parent)
{
    const std::shared_ptr<Node> node(new Node(std::move(name)));
    node->AttachTo(parent ? *parent : *Scene::Current()._world);
    return *node;
}

void Node::Destroy()
{
    if (_doomed)
        return;
    Doom();
    RefreshActive();
}

void Node::Doom()
{
    if (std::exchange(_doomed, true))
        return;
    Scene::Current()._doomedNodes.push_back(shared_from_this());
    // Over copies, here and below: the callbacks are free to change the tree.
    for (const auto& component : std::vector(_components))
        component->Destroy();
    for (const auto& child : std::vector(_children))
        child->Doom();
}

void Node::Release()
{
    _destroyed = true;
    Detach();
    Moved();
    // These pointers own nothing, so a child that someone still holds would otherwise point to a
    // freed parent.
    for (const auto& child : std::exchange(_children, {}))
        child->_parent = nullptr;
}

Node* Node::Parent() const
{
    // The scene's own node, above the roots, is the only live one without a parent.
    return _parent && _parent->_parent ? _parent : nullptr;
}

void Node::SetParent(Node* parent, bool keepWorldPose)
{
    if (_doomed)
        return;
    for (const Node* ancestor = parent; ancestor; ancestor = ancestor->_parent)
        if (ancestor == this)
            throw std::invalid_argument("'" + _name + "' cannot hang below itself");

    // Detaching drops the old parent's ownership, which may be the last.
    const auto self = shared_from_this();
    const Pose pose{Position(), Rotation()};
    const Vec3 scale = WorldScale();
    Detach();
    AttachTo(parent ? *parent : *Scene::Current()._world);
    if (keepWorldPose) {
        SetPosition(pose.Position);
        SetRotation(pose.Rotation);
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
        SetLocalScale(scale / _parent->WorldScale());
    }
}

void Node::AttachTo(Node& parent)
{
    _parent = &parent;
    parent._children.push_back(shared_from_this());
    // A node hung below a doomed one shares its fate here, because that parent's own `Doom` does
    // not run twice.
    if (parent._doomed)
        Doom();
    Moved();
    RefreshActive();
}

void Node::Detach()
{
    if (Node* parent = std::exchange(_parent, nullptr))
        std::erase(parent->_children, shared_from_this());
}

std::vector<Node*> Node::Children() const
{
    std::vector<Node*> children;
    // A live node hides its doomed children, while a doomed node still lists those that went with
    // it.
    for (const auto& child : _children)
        if (child->_doomed == _doomed)
            children.push_back(child.get());
    return children;
}

Node* Node::Find(std::string_view path) const
{
    const std::size_t slash = path.find('/');
    for (Node* child : Children()) {
        if (child->_name != path.substr(0, slash))
            continue;
        // For "A/B" the first part is "A" and the rest is "B"; if one child "A" has no "B", the
        // next sibling called "A" is tried.
        if (Node* found = slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

void Node::Adopt(const std::shared_ptr<Component>& component)
{
    _components.push_back(component);
    component->Attach(shared_from_this());
}

void Node::SetActive(bool active)
{
    _activeSelf = active;
    RefreshActive();
}

void Node::RefreshActive()
{
    const bool active = _activeSelf && !_doomed && _parent && _parent->_activeInHierarchy;
    // The new value is stored before any callback runs, and an unchanged one ends the descent,
    // since the nodes below depend on it alone.
    if (active == std::exchange(_activeInHierarchy, active))
        return;
    for (const auto& component : std::vector(_components))
        component->RefreshRunning();
    for (const auto& child : std::vector(_children))
        child->RefreshActive();
}

void Node::SetLocalPosition(Vec3 position)
{
    if (position != std::exchange(_position, position))
        Moved();
}

void Node::SetLocalRotation(Quat rotation)
{
    if (rotation != std::exchange(_rotation, rotation))
        Moved();
}

void Node::SetLocalScale(Vec3 scale)
{
    if (scale != std::exchange(_scale, scale))
        Moved();
}

void Node::SetLocalPose(const Pose& pose)
{
    SetLocalPosition(pose.Position);
    SetLocalRotation(pose.Rotation);
}

// Marks the whole subtree stale, because each cached matrix includes those of the ancestors. A
// redraw is requested only for active nodes that have components.
void Node::Moved()
{
    _matrixIsStale = true;
    if (_activeInHierarchy && !_components.empty())
        RequestRedraw();
    for (const auto& child : _children)
        child->Moved();
}

Vec3 Node::Position() const
{
    return Vec3(LocalToWorld()[3]);
}

Quat Node::Rotation() const
{
    return _parent ? _parent->Rotation() * _rotation : _rotation;
}

Vec3 Node::WorldScale() const
{
    return _parent ? _parent->WorldScale() * _scale : _scale;
}

void Node::SetPosition(Vec3 position)
{
    SetLocalPosition(Parent() ? _parent->InverseTransformPoint(position) : position);
}

void Node::SetRotation(Quat rotation)
{
    SetLocalRotation(Parent() ? Inverse(_parent->Rotation()) * rotation : rotation);
}

const Mat4& Node::LocalToWorld() const
{
    if (std::exchange(_matrixIsStale, false)) {
        const Mat4 local = Compose(_position, _rotation, _scale);
        _localToWorld = Parent() ? _parent->LocalToWorld() * local : local;
    }
    return _localToWorld;
}

} // namespace ViviruZI::Engine
