#pragma once

#include "Engine/Graphics/Gl/GlObject.h"
#include "Engine/Math/Vectors.h"

namespace ViviruZI::Toolkit {

struct DrawList;

/// A draw list's vertices on the GPU, sent again only when the list has been rebuilt.
class GpuDrawList {
public:
    GpuDrawList();

    void Draw(const DrawList& list, const Engine::Mat4& panelToClip);

private:
    /// Sends only the vertices that were appended since the last time.
    void Upload(const DrawList& list);

    Engine::GlObject _layout{Engine::GlKind::VertexArray};
    Engine::GlObject _vertices{Engine::GlKind::Buffer};
    unsigned _revision = 0;
    size_t _capacity = 0;
    size_t _uploaded = 0;
};

} // namespace ViviruZI::Toolkit
