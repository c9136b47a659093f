/*
 * Numbers drawables as they are constructed, which settles the draw order between otherwise equal
 * ones, and supplies the default sort position.
 */
#include "Engine/Graphics/Rendering/Drawable.h"

#include "Engine/Scene/Node.h"
#include "Engine/Scene/Redraw.h"

namespace ViviruZI::Engine {

namespace {
unsigned long drawablesCreated = 0;
}

Drawable::Drawable() : _creationOrder(drawablesCreated++) {}

void Drawable::SetSortingOrder(int order)
{
    SetVisibleState(_sortingOrder, order);
}

Vec3 Drawable::SortPosition() const
{
    return GetNode().Position();
}

} // namespace ViviruZI::Engine
