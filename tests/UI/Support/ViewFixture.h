#pragma once

#include "Engine/Support/TestRuntime.h"
#include "Toolkit/Support/TestPanel.h"
#include "UI/Cards/CardData.h"
#include "UI/Utils/Theme.h"
#include "Utils/DeviceDetect.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace ViviruZI::Testing {

/// A themed panel of one form factor, with the device kind to match, on which to show views and tap them.
class ViewFixture {
public:
    explicit ViewFixture(UI::FormFactor form = UI::FormFactor::Phone);
    ~ViewFixture();

    /// Builds a screen from the form factor's template and lays it out.
    template <class Screen, class... Args>
    std::unique_ptr<Screen> Show(UI::ScreenLayout layout, Args... args)
    {
        auto screen = std::make_unique<Screen>(*UI::Theme::LoadLayout(layout), std::move(args)...);
        Ui.Show(screen->Root());
        return screen;
    }

    /// Shows a popup and waits for its entrance.
    template <class Kind, class... Args>
    std::shared_ptr<Kind> Open(Args... args)
    {
        const auto popup = std::make_shared<Kind>(std::move(args)...);
        popup->Show(Ui.Root(), 0);
        Ui.Advance(400ms);
        return popup;
    }

    UI::Ref<> Get(std::string_view selector) const { return Ui.Root()->Get(selector); }
    bool Shows(std::string_view selector) const;
    std::string Text(std::string_view selector) const;
    /// Of the displayed matches.
    std::vector<std::string> Texts(std::string_view selector) const;

    /// A callback that adds `name` to `Calls`, and after it each argument.
    auto Record(std::string name)
    {
        return
            [this, name](const auto&... arguments) { Calls.push_back((name + ... + fmt::format(" {}", arguments))); };
    }

    TestRuntime Runtime;
    TestPanel Ui;
    std::vector<std::string> Calls;

private:
    Utils::DeviceDetect::DeviceType _previousDevice;
};

/// Cards with the ids and titles "s0", "s1" and so on, and the picture addresses "picture-0" and so on.
std::vector<UI::ScenarioCardData> ScenarioCards(int count);

} // namespace ViviruZI::Testing
