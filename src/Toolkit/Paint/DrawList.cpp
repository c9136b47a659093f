/*
 * Keeps a panel's triangles in drawing order and tells whether they can serve again.
 */
#include "Toolkit/Paint/DrawList.h"

#include "Toolkit/Text/GlyphAtlas.h"

namespace ViviruZI::Toolkit {

void DrawList::Reset()
{
    Vertices.clear();
    Batches.clear();
    PaintedFor.reset();
    Clips.clear();
    Layers.clear();
    // `GpuDrawList` compares this to know that its buffer must be filled anew.
    ++Revision;
    GlyphGeneration = GlyphAtlas::Shared().Generation();
}

void DrawList::AddBatch(const Batch& batch)
{
    Batch* last = Batches.empty() ? nullptr : &Batches.back();
    if (last && last->First + last->Count == batch.First && last->With == batch.With && last->Clips == batch.Clips &&
        last->Layer == batch.Layer && last->Around == batch.Around && last->IsWindowed == batch.IsWindowed)
        last->Count += batch.Count;
    else
        Batches.push_back(batch);
}

bool DrawList::IsReusableFor(const View& view) const
{
    // With a `FreshSize` of 300, vertices and clips together may grow to 599 before the list is no
    // longer reused.
    return PaintedFor == view && !IsOutdated() && Vertices.size() + Clips.size() < 2 * FreshSize;
}

bool DrawList::IsOutdated() const
{
    return GlyphGeneration != GlyphAtlas::Shared().Generation();
}

} // namespace ViviruZI::Toolkit
