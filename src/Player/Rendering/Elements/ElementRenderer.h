#pragma once

#include "Player/Rendering/IElementRenderer.h"
#include "Player/Rendering/RenderContext.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::Player {

/// What the renderers of all kinds of element have in common.
class ElementRenderer : public IElementRenderer {
public:
    Toolkit::Ref<> Root() const final { return _root; }
    void UpdateState(bool, bool) override {}
    void SetActivationCallback(ActivationCallback callback) final { _onActivated = std::move(callback); }

protected:
    /// Names the root after the kind and the element's id.
    ElementRenderer(std::shared_ptr<const PlaybackElement> element, std::string_view namePrefix,
                    Toolkit::Ref<> root = Toolkit::Make());

    void ActivateOnClick(const Toolkit::Ref<>& target);
    /// The label's text, or else the name of the element's type.
    std::string Text() const;
    /// Gives an element the primary colour as its ground, and what is written on it a colour that reads.
    static Toolkit::Ref<> Tint(Toolkit::Ref<> target, const RenderContext& context);

    /// Shares the scenario's ownership, so that a renderer that outlives its scene still reads what it was made of.
    const std::shared_ptr<const PlaybackElement> _element;
    const Toolkit::Owned<> _root;

private:
    ActivationCallback _onActivated;
};

} // namespace ViviruZI::Player
