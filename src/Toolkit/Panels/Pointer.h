#pragma once

#include "Engine/Scene/Handle.h"
#include "Toolkit/Events/PointerInput.h"

#include <optional>

namespace ViviruZI::Toolkit {

class Document;

/// What a pointer points along: a screen pixel for screen documents, a ray for world documents, or both.
struct PointerAim {
    /// A pixel, and on a flat device also the main camera's ray through it.
    static PointerAim AtScreen(Vec2 pixel);
    static PointerAim Along(const Ray& world) { return {std::nullopt, world}; }

    /// In the document's panel coordinates; nothing when this aim does not reach documents of its kind.
    std::optional<Ray> On(const Document& document) const;

    std::optional<Vec2> Screen;
    std::optional<Ray> World;
    /// In metres.
    float Reach = 1000;
};

/// The element that a pointer would hit, in the topmost document that has one there.
std::optional<PickHit> PickAcrossDocuments(const PointerAim& aim);

/// One pointer that moves across all documents, such as a finger or a controller's ray. It turns its state into enter,
/// leave, move, press, release and click events. A press stays with its document until it ends.
class Pointer {
public:
    /// Fingers count from 0; rays take ids from here on.
    static constexpr int FirstRayId = 100;

    Pointer(int id, PointerKind kind) : _id(id), _kind(kind) {}
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;
    ~Pointer();

    /// Call it whenever something may have changed; every frame is fine.
    void Update(const PointerAim& aim, bool isPressed);
    /// Leaves whatever is hovered and ends a press without a click.
    void Cancel();
    /// Lets the press go on, but not end in a click.
    void WithholdClick();

    /// What the last update found under the pointer.
    const std::optional<PickHit>& Hit() const { return _hit; }

private:
    void Send(PointerInput::Actions action, const PointerAim& aim);

    int _id;
    PointerKind _kind;
    bool _isPressed = false;
    Engine::Handle<Document> _document;
    std::optional<PickHit> _hit;
};

} // namespace ViviruZI::Toolkit
