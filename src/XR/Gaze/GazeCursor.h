#pragma once

#include "Engine/Scene/Node.h"
#include "Toolkit/Elements/Element.h"

namespace ViviruZI::XR {

class GazeDwell;

/// The dot on the view axis, and the ring around it that fills during a dwell and collapses at the click.
/// It floats just before whatever is looked at, so that both eyes agree, and keeps its apparent size.
class GazeCursor {
public:
    explicit GazeCursor(Engine::Node& camera);
    GazeCursor(const GazeCursor&) = delete;
    GazeCursor& operator=(const GazeCursor&) = delete;
    ~GazeCursor();

    /// Hiding it also empties the ring.
    void SetShown(bool shown);
    /// `depth` is the distance to what lies behind the cursor.
    void Update(float depth, const GazeDwell& dwell);

private:
    void MoveInDepth(float depth);
    void SetRing(float progress, float collapse);
    void DrawRing(Toolkit::Painter& painter) const;

    Engine::Handle<Engine::Node> _node;
    Toolkit::Owned<> _container;
    Toolkit::Ref<> _dot;
    Toolkit::Ref<> _ring;
    Engine::Color _dotColor = Engine::Colors::Clear;
    float _ringProgress = 0;
    float _collapse = 0;
};

} // namespace ViviruZI::XR
