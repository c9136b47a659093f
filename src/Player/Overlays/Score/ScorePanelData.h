#pragma once

#include <functional>
#include <string>

namespace ViviruZI::Player {

/// What a score card shows.
struct ScorePanelData {
    /// 0 to 5; below 0 there is no score.
    int Stars = -1;
    /// Of the ending, under the stars.
    std::string Description;
    std::string ScenarioName;
    /// The best star count so far, shown when above 0.
    int Highscore = 0;
    /// The run reached an ending.
    bool Completed = false;
    std::string TitleYourScore;
    std::string TitleScenario;
    std::string TitleHighscore;
    std::string ButtonPlayAgain;
    std::string ButtonClose;
    /// In place of the stars when the run was not completed.
    std::string MessageStopPlaying;
    /// In place of the stars when it was completed without a score.
    std::string MessageCompleted;
    /// A word about the result itself, such as that it could not be saved yet; none when empty.
    std::string Notice;
    /// Called as each earned star appears.
    std::function<void()> OnStarPulse;
    /// On a headset, darkens the room behind the card.
    bool Passthrough = false;
};

} // namespace ViviruZI::Player
