#pragma once

#include <array>
#include <memory>
#include <utility>

namespace ViviruZI::Engine {
class Texture;
}

namespace ViviruZI::AiConversation {

/// What a dry run of the room shows without a session: a picture and a short sample conversation.
namespace AnamPreview {

inline constexpr int Width = 1152;
inline constexpr int Height = 768;
inline constexpr const char* StillRelativePath = "LocalTest/anam-preview.png";

/// The still picture when one can be loaded, else the test card.
std::shared_ptr<Engine::Texture> CreatePicture();
std::shared_ptr<Engine::Texture> LoadStill();
std::shared_ptr<Engine::Texture> CreateTestCard();

/// (role, text), in order.
const std::array<std::pair<const char*, const char*>, 10>& SampleTurns();

} // namespace AnamPreview
} // namespace ViviruZI::AiConversation
