#pragma once

#include "Data/Playback/PlaybackScenario.h"
#include "Player/TestMode/TestHistory.h"

#include <optional>
#include <string>
#include <vector>

/// What the test tools list of a scene's elements, grouped as the scene shows them. The flat toolbar and the headset's
/// panel dress the same rows in their own classes.
namespace ViviruZI::Player::TestMode {

struct ElementRow {
    std::string Name;
    std::string Detail;
    const PlaybackElement* Element = nullptr;
};

struct GroupRows {
    /// Empty for a group that needs none.
    std::string Header;
    std::vector<ElementRow> Rows;
    /// The group is a media panel: one row that opens its slides.
    bool IsMediaPanel = false;
    std::string MediaLabel;
    const std::vector<PlaybackSlide>* Slides = nullptr;
};

/// Groups without elements are left out.
std::vector<GroupRows> DescribeGroups(const PlaybackScene& scene);

/// The names that authors know from the platform.
std::string ServerTypeName(PlayerElementType type);
/// For the rows of a multiple choice.
std::string ElementDisplayName(const PlaybackElement& element);
std::string ElementRowDetail(const PlaybackElement& element);

/// A "go" leads where the element leads: to a scene or to the ending.
bool HasGoButton(const PlaybackElement& element);
/// At most `units` UTF-16 units, the last three of them "..." when it had to be cut.
std::string Shorten(const std::string& text, std::size_t units);

/// Every scene, by number; scenes of one number keep their authored order.
std::vector<const PlaybackScene*> ScenesByNumber(const PlaybackScenario& scenario);

std::string ScoringSystemText(const PlaybackScenario& scenario);
/// What made a jump, in words.
std::string JumpName(HistoryKind kind);

} // namespace ViviruZI::Player::TestMode
