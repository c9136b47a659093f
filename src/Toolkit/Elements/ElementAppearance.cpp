// The members of Element that concern its style, geometry and drawing.

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Layout/Transform.h"
#include "Toolkit/Style/CssText.h"

#include <algorithm>

namespace ViviruZI::Toolkit {

void Element::SetName(std::string_view name)
{
    _name = name;
    _parts->Style.Invalidate(Staleness::SubtreeRules);
}

bool Element::HasClass(std::string_view name) const
{
    return std::find(_classes.begin(), _classes.end(), name) != _classes.end();
}

void Element::AddClass(std::string_view names)
{
    for (const auto name : Css::Words(names)) {
        if (!HasClass(name)) {
            _classes.emplace_back(name);
            _parts->Style.Invalidate(Staleness::SubtreeRules);
        }
    }
}

void Element::RemoveClass(std::string_view name)
{
    if (const auto found = std::ranges::find(_classes, name); found != _classes.end()) {
        _classes.erase(found);
        _parts->Style.Invalidate(Staleness::SubtreeRules);
    }
}

void Element::SetClass(std::string_view name, bool present)
{
    present ? AddClass(name) : RemoveClass(name);
}

InlineStyle& Element::Style()
{
    return _parts->Inline;
}

const ComputedStyle& Element::Resolved() const
{
    _parts->Style.RefreshWithAncestors();
    return _parts->Style.Computed();
}

void Element::AddStyleSheet(std::shared_ptr<const StyleSheet> sheet)
{
    auto& sheets = _parts->Style.Sheets;
    if (!sheet || std::ranges::count(sheets, sheet) > 0)
        return;
    sheets.push_back(std::move(sheet));
    _parts->Style.Invalidate(Staleness::SubtreeRules);
}

void Element::RemoveStyleSheet(const std::shared_ptr<const StyleSheet>& sheet)
{
    if (std::erase(_parts->Style.Sheets, sheet) > 0)
        _parts->Style.Invalidate(Staleness::SubtreeRules);
}

void Element::SetDisplayed(bool displayed)
{
    Style().SetDisplay(displayed ? Display::Flex : Display::None);
}

bool Element::IsDisplayed() const
{
    _parts->Style.RefreshWithAncestors();
    for (const Element* element = this; element; element = element->_parent)
        if (element->_parts->Style.Computed().Display == Display::None)
            return false;
    return true;
}

void Element::SetEnabled(bool enabled)
{
    if (std::exchange(_isEnabled, enabled) != enabled)
        _parts->Style.Invalidate(Staleness::SubtreeRules);
}

bool Element::IsEnabled() const
{
    return _isEnabled && (!_parent || _parent->IsEnabled());
}

Rect Element::ContentBox() const
{
    return _parts->Node.ContentBox(_layout.Size());
}

Rect Element::PanelBounds() const
{
    return Transform::ToPanel(*this).Bounds({0, 0, _layout.Width, _layout.Height});
}

Vec2 Element::LocalToPanel(Vec2 local) const
{
    return Vec2(Transform::ToPanel(*this).Apply({local, 0}));
}

Vec2 Element::PanelToLocal(Vec2 point) const
{
    return Transform::ToPanel(*this).Unproject(point);
}

bool Element::ContainsPoint(Vec2 local) const
{
    return _layout.Width > 0 && _layout.Height > 0 && local.x >= 0 && local.x <= _layout.Width && local.y >= 0 &&
           local.y <= _layout.Height;
}

HandlerId Element::AddDrawing(std::function<void(Painter&)> draw)
{
    _parts->Meshes.AddDrawing(++_parts->LastHandlerId, std::move(draw));
    Repaint();
    return _parts->LastHandlerId;
}

void Element::Repaint()
{
    _parts->Meshes.Invalidate();
    if (_parts->Style.Computed().Display != Display::None)
        _parts->InvalidatePicture();
}

} // namespace ViviruZI::Toolkit
