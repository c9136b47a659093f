#pragma once

#include "Core/Event.h"
#include "Data/Playback/PlaybackScenario.h"
#include "Toolkit/Controls/TextField.h"

#include <memory>

namespace ViviruZI::Player {
class PlayerController;
}

namespace ViviruZI::Player::TestMode {

/// The flat toolbar's scene list: every scene by number and name, filtered as the author types, a jump on a tap.
class SceneSearchOverlay {
public:
    /// The card has faded out. The overlay may be destroyed in answer.
    Event<> OnClosed;
    /// A row was tapped; the jump follows.
    Event<> OnJumpedToScene;

    SceneSearchOverlay(PlayerController& playerController, std::shared_ptr<const PlaybackScenario> scenario,
                       const Toolkit::Ref<>& hostRoot);
    ~SceneSearchOverlay();
    SceneSearchOverlay(const SceneSearchOverlay&) = delete;
    SceneSearchOverlay& operator=(const SceneSearchOverlay&) = delete;

    /// Takes the card away at once, without an event. Safe to repeat.
    void Dispose();
    /// The rows shown, for a test.
    std::vector<const PlaybackScene*> ShownScenes() const;

    /// Does nothing after the first time.
    void FadeOutAndClose();

private:
    Toolkit::Ref<> CreateSceneRow(const PlaybackScene& scene);
    void ApplyFilter(const std::string& filter);

    struct Row {
        Toolkit::Ref<> Element;
        const PlaybackScene* Scene;
    };

    PlayerController& _playerController;
    /// What the rows show.
    const std::shared_ptr<const PlaybackScenario> _scenario;
    Toolkit::Ref<> _root;
    Toolkit::Ref<> _backdrop;
    Toolkit::Ref<> _panel;
    Toolkit::Ref<Toolkit::TextField> _searchField;
    /// Says that the filter matches no scene; hidden otherwise.
    Toolkit::Ref<Toolkit::Label> _noMatch;
    std::vector<Row> _rows;
    std::string _lastFilter;
    bool _closing = false;
    /// The end of the fade, which ends the overlay.
    Toolkit::ScheduledItem _closeStep;
};

} // namespace ViviruZI::Player::TestMode
