/*
 * Rebuilds an element's mesh in the order box, custom drawings, text, and hands back the kept one
 * while nothing it depends on has changed.
 */
#include "Toolkit/Paint/ElementMeshes.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Events/Guarded.h"
#include "Toolkit/Paint/BoxPainter.h"
#include "Toolkit/Paint/Painter.h"
#include "Toolkit/Paint/TextPainter.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Text/GlyphAtlas.h"

namespace ViviruZI::Toolkit {

bool ElementMeshes::RemoveDrawing(HandlerId id)
{
    return std::erase_if(_drawings, [id](const auto& drawing) { return drawing.first == id; }) > 0;
}

const UiMesh& ElementMeshes::Refresh(Element& owner, Vec2 size, Resolution resolution)
{
    auto& parts = owner.Parts();
    // Without text this stays 0, so a new atlas generation leaves such an element's mesh alone.
    const unsigned glyphGeneration = parts.Text ? GlyphAtlas::Shared().Generation() : 0;
    if (!_isStale && size == _size && resolution == _mesh.GetResolution() && glyphGeneration == _glyphGeneration)
        return _mesh;
    // Cleared before the drawings run, so that an `Invalidate` from one of them still leads to a
    // rebuild next time.
    _isStale = false;
    _size = size;
    _glyphGeneration = glyphGeneration;
    _mesh = UiMesh(resolution);

    const auto& style = parts.Style.Computed();
    PaintBox(_mesh, style, size);
    // The loop walks a copy, since a drawing that adds or removes drawings would invalidate
    // iterators into the vector itself.
    for (const auto& drawing : decltype(_drawings)(_drawings)) {
        Painter painter(_mesh, owner.ContentBox());
        Guarded([&] { drawing.second(painter); });
    }
    if (parts.Text)
        PaintText(_mesh, parts.Text->Place(style, owner.ContentBox()), style);
    _bounds = _mesh.Bounds();
    ++owner.GetPanel()->Work.Meshed;
    return _mesh;
}

} // namespace ViviruZI::Toolkit
