#include "Toolkit/Elements/ElementParts.h"

#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Style/PropertyTable.h"

namespace ViviruZI::Toolkit {

void ElementParts::SetShift(Vec2 shift)
{
    if (std::exchange(Shift, shift) != shift)
        InvalidatePlace();
}

void ElementParts::OnStyleChanged(unsigned effects)
{
    if (effects & Effects::Layout)
        Node.Apply(Style.Computed());
    if (Text && (effects & Effects::Text))
        OnTextChanged();
    if (effects & Effects::Mesh)
        Meshes.Invalidate();
    effects == Effects::Move ? InvalidatePlace() : InvalidatePicture();
}

void ElementParts::OnTextChanged()
{
    Text->Invalidate();
    Node.Remeasure();
    Owner.Repaint();
}

void ElementParts::InvalidatePicture()
{
    MarkForPainting(Painted.IsStale);
}

void ElementParts::InvalidatePlace()
{
    MarkForPainting(Painted.IsMoved);
}

void ElementParts::AwaitRest()
{
    MarkForPainting(Painted.IsSettling);
}

void ElementParts::MarkForPainting(bool& mark)
{
    Panel* panel = Owner.GetPanel();
    if (!panel)
        return;
    mark = true;
    for (const Element* above = Parent(); above; above = above->Parts().Parent()) {
        if (above->Parts().Style.Computed().Display == Display::None)
            return;
        above->Parts().Painted.HasStaleDescendant = true;
    }
    panel->InvalidatePicture();
}

} // namespace ViviruZI::Toolkit
