/*
 * Sets up and tears down the panel on which UI tests run, and reads displayed state back from it.
 * The constructor sizes the panel for a form factor and switches the process-wide device type to
 * match; the destructor switches it back, so fixtures should end in the reverse order of their
 * creation.
 */
#include "UI/Support/ViewFixture.h"

#include "UI/Utils/ScreenMetrics.h"

namespace ViviruZI::Testing {

using UI::FormFactor;
using Utils::DeviceDetect::DeviceType;

namespace {

Engine::Vec2 SizeOf(FormFactor form)
{
    if (form == FormFactor::VR)
        return UI::ScreenMetrics::VRLayer + Engine::Vec2(100, 0);
    return form == FormFactor::Tablet ? UI::ScreenMetrics::Tablet : UI::ScreenMetrics::Phone;
}

} // namespace

ViewFixture::ViewFixture(FormFactor form)
    : Ui(Runtime.Loop(), SizeOf(form)), _previousDevice(Utils::DeviceDetect::Type())
{
    // Indexed by the number of the form factor, so the entries must stay in the order of its
    // enumerators.
    constexpr DeviceType Devices[] = {DeviceType::AndroidPhone, DeviceType::AndroidTablet, DeviceType::Pico};
    Utils::DeviceDetect::Detect(Devices[static_cast<int>(form)]);
    UI::Theme::Apply(Ui.Root());
    if (form == FormFactor::VR)
        Ui.UsePointer(Toolkit::PointerKind::Ray);
}

ViewFixture::~ViewFixture()
{
    // An undetected type is not put back; Pico takes its place.
    Utils::DeviceDetect::Detect(_previousDevice == DeviceType::Undetected ? DeviceType::Pico : _previousDevice);
}

bool ViewFixture::Shows(std::string_view selector) const
{
    // Find may come back empty, which counts as not shown.
    const UI::Ref<> element = Ui.Root()->Find(selector);
    return element && element->IsDisplayed();
}

std::string ViewFixture::Text(std::string_view selector) const
{
    // Unlike Texts, this also reads a label that is hidden.
    return Ui.Root()->Get<UI::Label>(selector)->PlainText();
}

std::vector<std::string> ViewFixture::Texts(std::string_view selector) const
{
    std::vector<std::string> texts;
    for (const auto& label : Ui.Root()->FindAll<UI::Label>(selector)) {
        if (label->IsDisplayed())
            texts.push_back(label->PlainText());
    }
    return texts;
}

std::vector<UI::ScenarioCardData> ScenarioCards(int count)
{
    std::vector<UI::ScenarioCardData> cards;
    for (int i = 0; i < count; ++i) {
        // Numbering restarts with each call, so two lists made here share ids from "s0" on.
        const std::string id = fmt::format("s{}", i);
        cards.push_back({.Id = id, .Title = id, .ImageUrl = fmt::format("picture-{}", i), .Rating = 3});
    }
    return cards;
}

} // namespace ViviruZI::Testing
