#pragma once

namespace ViviruZI::Engine {

/// Says that the picture has changed: frames in which nobody does are not drawn. Nodes, cameras, materials, meshes
/// and textures call it themselves; anything that draws by its own means must. Main thread only.
void RequestRedraw();

/// For the frame loop: whether a redraw was requested since the last call of `TakeRedrawRequest`, which also forgets
/// the request.
bool IsRedrawRequested();
bool TakeRedrawRequest();

/// Assigns a value that shows in the picture, and asks for a redraw only if it really changed.
template <typename T>
bool SetVisibleState(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    RequestRedraw();
    return true;
}

} // namespace ViviruZI::Engine
