#pragma once

#include "Core/Support/TempDirectory.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Testing {

/// Monado, a real OpenXR runtime, with a user whom the test moves. While it lives the environment leads to it, for
/// this process and for those that it starts.
class Monado {
public:
    /// In the engine's terms: metres right, up and forward, and degrees to the right and up.
    struct Placement {
        std::array<float, 3> Position{};
        float Yaw = 0;
        float Pitch = 0;
    };

    struct Controller {
        Placement Aim;
        bool IsActive = true;
        float Trigger = 0;
        /// Makes it a bare hand, where the controller is not active.
        bool IsHandTracked = false;
    };

    Monado();
    Monado(const Monado&) = delete;
    ~Monado();

    Placement Head{{0, 1.6f, 0}};
    Controller Left{{{-0.2f, 1.3f, 0.3f}, 0, -60}};
    Controller Right{{{0.2f, 1.3f, 0.3f}, 0, -60}};

    /// Sends the three above, which arrive a moment later.
    void Send();

    /// A PNG of what the compositor shows, with the left eye on the left.
    std::filesystem::path Screenshot() const;

    /// Kills the runtime under its clients.
    void Stop() { _input.reset(); }

private:
    TempDirectory _folder;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> _input;
    std::map<std::string, std::optional<std::string>> _formerEnvironment;
};

} // namespace ViviruZI::Testing
