#pragma once

#include <memory>

namespace ViviruZI {
inline namespace Data {
class IAudioFeedbackService;
class IHapticService;
} // namespace Data
namespace AppConfig {
struct RuntimeSettings;
}
namespace Platform {
class PlatformClient;
}
} // namespace ViviruZI

namespace ViviruZI::Application {

class AiConversationExperiment;
class ImageCache;
class INavigator;
class IUserPreferences;

/// What every presenter is built with. None of it is null.
struct PresenterDependencies {
    std::shared_ptr<ViviruZI::Platform::PlatformClient> Platform;
    /// Owns the presenters. A task of theirs may end after it, while the application closes: there is then nowhere
    /// to go, and what would have navigated does nothing.
    std::weak_ptr<INavigator> Navigator;
    /// The role-play room, which the application's presenter owns beside the navigator, and empty where a test
    /// builds presenters without one.
    std::weak_ptr<AiConversationExperiment> Room;
    std::shared_ptr<Application::ImageCache> ImageCache;
    std::shared_ptr<const AppConfig::RuntimeSettings> RuntimeSettings;
    std::shared_ptr<IUserPreferences> UserPreferences;
    std::shared_ptr<IHapticService> Haptics;
    std::shared_ptr<IAudioFeedbackService> Audio;
};

} // namespace ViviruZI::Application
