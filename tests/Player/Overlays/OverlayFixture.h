/*
 * Shared base for the overlay tests: it finds elements by selector in all open documents, presses
 * them and records events as notes. Click chooses between a finger tap and a ray by asking whether
 * the document lies in screen space, so tests read alike on both kinds of device.
 */
#pragma once

#include "Core/Event.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Player/Media/SceneMediaFixture.h"
#include "Toolkit/Controls/Label.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Panels/Pointer.h"

namespace ViviruZI::Testing {

/// Finds the elements of whatever overlays are shown, and presses them with a finger or a ray.
class OverlayFixture : public SceneMediaFixture {
protected:
    using SceneMediaFixture::SceneMediaFixture;

    template <class T = Toolkit::Element>
    static std::vector<Toolkit::Ref<T>> All(std::string_view selector)
    {
        std::vector<Toolkit::Ref<T>> found;
        for (auto* document : Toolkit::Document::All())
            std::ranges::copy(document->Root()->FindAll<T>(selector), std::back_inserter(found));
        return found;
    }

    // Takes the first match; at() throws if there is none, which fails the test at the lookup.
    template <class T = Toolkit::Element>
    static Toolkit::Ref<T> The(std::string_view selector)
    {
        return All<T>(selector).at(0);
    }

    // False when nothing matches. Opacity is not considered, so a fully faded element still counts
    // as shown.
    static bool IsShown(std::string_view selector)
    {
        return std::ranges::any_of(All(selector), [](const auto& element) {
            return element->IsDisplayed() && element->Resolved().Visibility == Toolkit::Visibility::Visible;
        });
    }

    static std::string TextOf(std::string_view selector) { return The<Toolkit::Label>(selector)->PlainText(); }

    static Engine::Vec2 PixelOf(std::string_view selector)
    {
        const auto element = The(selector);
        const auto box = Toolkit::Document::Of(element)->ScreenRect(element).value();
        return box.Position() + box.Size() / 2.0f;
    }

    static Engine::Vec3 PlaceOf(std::string_view selector)
    {
        const auto element = The(selector);
        return Toolkit::Document::Of(element)->LocalToWorld(element, element->Layout().Size() / 2.0f);
    }

    static Engine::Vec3 Head() { return Engine::Camera::Main()->GetNode().Position(); }

    /// Whatever lies on top at the element's centre gets the press.
    void Click(std::string_view selector)
    {
        // A frame runs first so that the position is taken from the current layout.
        engine.Step();
        if (Toolkit::Document::Of(The(selector))->IsScreenSpace())
            return engine.Tap(PixelOf(selector));

        Toolkit::Pointer ray(1, Toolkit::PointerKind::Ray);
        const auto aim = Toolkit::PointerAim::Along({Head(), glm::normalize(PlaceOf(selector) - Head())});
        // Hover, press, release: the ray has to arrive before it can press, and hovering has
        // effects of its own, such as a sound.
        for (const bool pressed : {false, true, false})
            ray.Update(aim, pressed);
    }

    /// Degrees to the right and degrees up.
    void TurnHead(float yaw, float pitch, Duration wait = 400ms)
    {
        engine.Simulator().Look(yaw, pitch);
        engine.Advance(wait);
    }

    void Watch(const Event<>& event, std::string name) { _watching += event.Subscribe(Note(std::move(name))); }
    // A true value from "mute" is noted as "mute on", a false one as "mute off".
    void Watch(const Event<bool>& event, std::string name)
    {
        _watching += event.Subscribe([this, name](bool value) { notes.push_back(name + (value ? " on" : " off")); });
    }

private:
    // Belongs to the base class, so it is released after the overlays held as members of derived
    // fixtures.
    Subscriptions _watching;
};

class HeadsetOverlayFixture : public OverlayFixture {
protected:
    HeadsetOverlayFixture() : OverlayFixture(Engine::DeviceType::MetaQuest) { engine.Step(); }
};

} // namespace ViviruZI::Testing
