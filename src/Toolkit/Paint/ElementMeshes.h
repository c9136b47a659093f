#pragma once

#include "Toolkit/Elements/Element.h"
#include "Toolkit/Paint/UiMesh.h"

#include <functional>

namespace ViviruZI::Toolkit {

/// An element's triangles, kept until its look, its size or the resolution changes. Moving and fading cost nothing
/// here.
class ElementMeshes {
public:
    void Invalidate() { _isStale = true; }

    void AddDrawing(HandlerId id, std::function<void(Painter&)> draw) { _drawings.emplace_back(id, std::move(draw)); }
    bool RemoveDrawing(HandlerId id);

    const UiMesh& Refresh(Element& owner, Vec2 size, Resolution resolution);
    /// Of the mesh as last refreshed.
    const Rect& Bounds() const { return _bounds; }

private:
    std::vector<std::pair<HandlerId, std::function<void(Painter&)>>> _drawings;
    UiMesh _mesh;
    Rect _bounds;
    Vec2 _size{0};
    unsigned _glyphGeneration = 0;
    bool _isStale = true;
};

} // namespace ViviruZI::Toolkit
