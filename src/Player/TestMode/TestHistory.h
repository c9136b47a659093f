#pragma once

#include "Data/Playback/PlaybackScenario.h"

#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Player {
class PlayerController;
}

namespace ViviruZI::Player::TestMode {

/// `Flow` is an element's activation; the others are jumps, named by what made them.
enum class HistoryKind : std::int32_t { Flow = 0, Search = 1, Back = 2, Home = 3, Graph = 4 };

struct HistoryEntry {
    HistoryKind Kind = HistoryKind::Flow;
    /// A jump's scene left is 0 when the scenario has no such scene.
    int FromSceneNumber = 0;
    int ToSceneNumber = 0;
    /// Only of `Flow`.
    std::optional<std::string> SceneName;
    std::optional<std::string> ElementLabel;
    int Points = 0;
};

/// What the test tools remember of a run: the activations, points and jumps, newest first, and the scenes that back
/// returns to. Home and back go through the run's `GoToScene`, whose scene change comes back here before they return.
class TestHistory {
public:
    TestHistory(PlayerController& player, std::shared_ptr<const PlaybackScenario> scenario);

    const std::vector<HistoryEntry>& Entries() const { return _entries; }
    const PlaybackScene* CurrentScene() const;
    bool CanGoBack() const { return !_backStack.empty(); }

    /// The next scene change, unless it stays in the scene, is a jump of this kind.
    void MarkNextJump(HistoryKind kind) { _pendingJump = kind; }
    void OnSceneChanged(const PlaybackScene& scene);
    void OnElementActivated(const PlaybackElement& element, const PlaybackScene& scene);
    void GoHome();
    /// Does nothing while there is nowhere to go back to.
    void GoBack();

    /// The letter, a full stop and the text of its label, or its type's name.
    static std::string ElementLabel(const PlaybackElement& element);

private:
    int NumberOf(const std::string& sceneId) const;

    PlayerController& _player;
    const std::shared_ptr<const PlaybackScenario> _scenario;
    std::optional<std::string> _currentSceneId;
    std::vector<std::string> _backStack;
    std::vector<HistoryEntry> _entries;
    std::optional<HistoryKind> _pendingJump;
    std::optional<std::string> _ignoreInBackStack;
};

} // namespace ViviruZI::Player::TestMode
