/*
 * Turns the scene changes and activations reported to it into a history and a stack for going
 * back. GoHome and GoBack adjust the stack, leave marks and call GoToScene; the OnSceneChanged
 * that follows uses the marks and clears them, so that they do not affect a later change.
 */
#include "Player/TestMode/TestHistory.h"

#include "Player/Controllers/PlayerController.h"
#include "Player/TestMode/ElementRows.h"
#include "Player/TestMode/SceneGraphData.h"

namespace ViviruZI::Player::TestMode {

TestHistory::TestHistory(PlayerController& player, std::shared_ptr<const PlaybackScenario> scenario)
    : _player(player), _scenario(std::move(scenario))
{
}

const PlaybackScene* TestHistory::CurrentScene() const
{
    if (!_currentSceneId)
        return nullptr;
    const auto found = _scenario->Scenes.find(*_currentSceneId);
    return found == _scenario->Scenes.end() ? nullptr : &found->second;
}

void TestHistory::OnSceneChanged(const PlaybackScene& scene)
{
    // A reload of the current scene adds no entry and pushes nothing. After A, B, C the stack is
    // A, B; GoBack pops B and marks C, so the change to B does not push C and the stack is A.
    const bool leaves = _currentSceneId && *_currentSceneId != scene.Id;
    if (_pendingJump && leaves)
        _entries.insert(
            _entries.begin(),
            {.Kind = *_pendingJump, .FromSceneNumber = NumberOf(*_currentSceneId), .ToSceneNumber = scene.Number});
    _pendingJump.reset();
    if (leaves && _currentSceneId != _ignoreInBackStack)
        _backStack.push_back(*_currentSceneId);
    _ignoreInBackStack.reset();
    _currentSceneId = scene.Id;
}

void TestHistory::OnElementActivated(const PlaybackElement& element, const PlaybackScene& scene)
{
    _entries.insert(_entries.begin(), {.Kind = HistoryKind::Flow,
                                       .FromSceneNumber = scene.Number,
                                       .ToSceneNumber = scene.Number,
                                       .SceneName = SceneGraphData::SceneTitle(scene),
                                       .ElementLabel = ElementLabel(element),
                                       .Points = element.Points});
}

void TestHistory::GoHome()
{
    // The change that follows pushes the scene left, so back from home returns there.
    _backStack.clear();
    _pendingJump = HistoryKind::Home;
    _player.GoToScene(_scenario->StartSceneId);
}

void TestHistory::GoBack()
{
    if (_backStack.empty())
        return;
    // Copied, for pop_back destroys the element.
    const std::string target = _backStack.back();
    _backStack.pop_back();
    _ignoreInBackStack = _currentSceneId;
    _pendingJump = HistoryKind::Back;
    _player.GoToScene(target);
}

std::string TestHistory::ElementLabel(const PlaybackElement& element)
{
    // Letter "B" with an empty text gives "B. " and the type's name.
    const std::string letter = element.Label ? element.Label->Letter : "";
    const std::string text = element.Label ? element.Label->Text : "";
    const std::string base = text.empty() ? ServerTypeName(element.Type) : text;
    return letter.empty() ? base : letter + ". " + base;
}

int TestHistory::NumberOf(const std::string& sceneId) const
{
    const auto found = _scenario->Scenes.find(sceneId);
    return found == _scenario->Scenes.end() ? 0 : found->second.Number;
}

} // namespace ViviruZI::Player::TestMode
