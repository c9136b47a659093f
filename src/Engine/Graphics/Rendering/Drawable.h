#pragma once

#include "Engine/Graphics/Gl/RenderState.h"
#include "Engine/Graphics/Rendering/RenderView.h"
#include "Engine/Scene/Component.h"

namespace ViviruZI::Engine {

/// A component that is drawn, once for each eye, while it is active and enabled.
///
/// A picture has four passes: the opaque queues, the transparent queues, the overlay queues, and then the screen.
/// Within a pass the sorting order decides, then the queue, then (unless opaque or on the screen) distance with the
/// farthest first, and last the order of creation.
class Drawable : public Component {
public:
    Drawable();

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

    virtual int RenderQueue() const { return RenderQueues::Transparent; }

    /// Drawn over the whole world, in pixels of `RenderView::Size`, instead of in it.
    virtual bool IsScreenSpace() const { return false; }

    virtual bool WritesDepth() const { return false; }

    /// Whether it covers every pixel of `view` with opaque colour, so that nothing drawn before it shows, not even the
    /// background that the picture starts from.
    virtual bool HidesBackground(const RenderView& /*view*/) const { return false; }

    /// The world point that stands for this drawable when sorting by distance; the node's position by default.
    virtual Vec3 SortPosition() const;

    /// Must leave the framebuffer and the viewport as it found them. Any other state is unknown on entry (see
    /// `RenderState::Apply`) and may be left changed, except for the colour mask and the clockwise front face.
    virtual void Draw(const RenderView& view) = 0;

    unsigned long CreationOrder() const { return _creationOrder; }

private:
    int _sortingOrder = 0;
    unsigned long _creationOrder;
};

} // namespace ViviruZI::Engine
