#pragma once

#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Common/Showing.h"
#include "Data/Content/ContentEnums.h"
#include "UI/Popups/VideoQualityPopup.h"

namespace ViviruZI::Engine {
class VideoPlayer;
class VideoResolver;
} // namespace ViviruZI::Engine

namespace ViviruZI::Application {

/// The quality popup together with the 4K clip that it shows, so that the trainee can see whether this device plays
/// high quality. The clip runs from the popup's test view until it is answered or the popup goes.
class QualityProbe {
public:
    struct Setup {
        /// These two say in the log which screen asked: its lines go under its category.
        Log::Category Presenter = Logs::Plain;
        std::string Context;
        /// Skips the choice, and opens at the test.
        bool TestOnly = false;

        UI::Callback<MediaSize> OnChosen;
        /// The trainee does not see the clip.
        UI::Action OnNotSeen;
        /// Runs last, however the popup closed.
        UI::Action OnClosed;
    };

    static void ShowPopup(Showing& showing, const UI::VideoQualityPopupData& data, Setup setup);

    explicit QualityProbe(Setup setup);
    ~QualityProbe();

private:
    void Start();
    void Stop();
    void Fail();

    Setup _setup;
    /// The popup owns the probe.
    UI::VideoQualityPopup* _popup = nullptr;
    std::unique_ptr<Engine::VideoPlayer> _player;
    std::unique_ptr<Engine::VideoResolver> _resolver;
    Subscription _playerEvents;
};

} // namespace ViviruZI::Application
