#pragma once

#include <string>
#include <string_view>

namespace ViviruZI::Engine {
class VideoPlayer;
}

/// One line about a video player's set-up and state, to go with its errors.
namespace ViviruZI::Application::VideoPlayerDiagnostics {

/// `player` may be null. `reference` names the asset that it plays, if it plays one.
std::string Describe(const Engine::VideoPlayer* player, std::string_view context, std::string_view reference = {});
void LogBreadcrumb(const Engine::VideoPlayer* player, std::string_view context, std::string_view reference = {});

} // namespace ViviruZI::Application::VideoPlayerDiagnostics
