/*
 * Holds the root element and the activation wiring that the element renderers share. A subclass
 * hands over a ready root or takes a plain one, then names the target whose click runs the
 * callback.
 */
#include "Player/Rendering/Elements/ElementRenderer.h"

#include "Core/Json/Json.h"

namespace ViviruZI::Player {

using namespace Toolkit;

ElementRenderer::ElementRenderer(std::shared_ptr<const PlaybackElement> element, std::string_view namePrefix,
                                 Ref<> root)
    : _element(std::move(element)), _root(root.WithName(fmt::format("{}-{}", namePrefix, _element->Id)))
{
}

void ElementRenderer::ActivateOnClick(const Ref<>& target)
{
    // Tab reaches it on a flat screen, and Enter activates it.
    target->SetFocusable(true);
    target->On<ClickEvent>([this] {
        // The callback is copied at the click, so one that is set after construction counts too.
        if (const auto activate = _onActivated)
            activate(*_element);
    });
}

std::string ElementRenderer::Text() const
{
    return _element->Label ? _element->Label->Text : fmt::format("{}", _element->Type);
}

Ref<> ElementRenderer::Tint(Ref<> target, const RenderContext& context)
{
    target->Style().SetBackgroundColor(context.PrimaryColor).SetColor(ContentColorOn(context.PrimaryColor));
    return target;
}

} // namespace ViviruZI::Player
