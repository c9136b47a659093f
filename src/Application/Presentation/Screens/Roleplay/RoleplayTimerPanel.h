#pragma once

#include "Core/Time/Clock.h"
#include "Engine/Math/Color.h"
#include "Toolkit/Toolkit.h"

#include <optional>

namespace ViviruZI::Application {

/// The countdown of a running conversation, m:ss, coloured as the end nears.
class RoleplayTimerPanel {
public:
    static constexpr float CssWidth = 280;
    static constexpr float CssHeight = 72;
    static constexpr Engine::Color Normal{1, 1, 1, 1};
    static constexpr Engine::Color Warning{1, 0.78f, 0.35f, 1};
    static constexpr Engine::Color Alarm{1, 0.42f, 0.35f, 1};

    RoleplayTimerPanel();

    Toolkit::Ref<> Root() const;
    /// An em dash when the time left is unknown.
    void SetTimeLeft(std::optional<Duration> left);
    /// What it shows, for tests.
    std::string Text() const;
    /// Of the time: a warning in the last minute, an alarm in the last ten seconds. The tests read it.
    Engine::Color TextColor() const;

private:
    Toolkit::Owned<> _root;
    Toolkit::Ref<Toolkit::Label> _time;
    Engine::Color _color = Normal;
};

} // namespace ViviruZI::Application
