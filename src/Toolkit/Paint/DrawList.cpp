#include "Toolkit/Paint/DrawList.h"

#include "Toolkit/Text/GlyphAtlas.h"

namespace ViviruZI::Toolkit {

void DrawList::Reset()
{
    Vertices.clear();
    Batches.clear();
    Clips.clear();
    ++Revision;
    GlyphGeneration = GlyphAtlas::Shared().Generation();
}

bool DrawList::IsOutdated() const
{
    return GlyphGeneration != GlyphAtlas::Shared().Generation();
}

} // namespace ViviruZI::Toolkit
