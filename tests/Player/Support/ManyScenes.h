/*
 * Generates a large scenario from nothing but a count, which serves as the seed of the random
 * numbers. Each scene holds a question and one to three answers, with ids, letters and points that
 * follow from the loop and the draws. The count must be at least 1.
 */
#pragma once

#include "Player/Support/Authoring.h"

#include <fmt/format.h>
#include <random>

namespace ViviruZI::Testing {

/// A test publication of that many scenes, each a question whose answers lead on, back or to the ending at random,
/// always the same for the same count.
inline PlaybackScenario ManyScenes(int count)
{
    using namespace Authoring;
    // The standard fixes this generator's output, and plain remainders are taken of it. Library
    // distributions may differ between platforms, and adding or moving a draw changes every scene
    // after it.
    std::mt19937 random(static_cast<unsigned>(count));
    std::vector<PlaybackScene> scenes;
    const auto idOf = [](int number) { return "scene-" + std::to_string(number); };
    for (int number = 1; number <= count; ++number) {
        std::vector<PlaybackElement> answers{ATooltip("Question " + std::to_string(number))};
        const int ways = 1 + static_cast<int>(random() % 3);
        for (int way = 0; way < ways; ++way) {
            const auto roll = random() % 10;
            // One to three scenes ahead, but not past the last: with 60 scenes, scene 59 can lead
            // on to 60 only.
            const int forward = std::min(count, number + 1 + static_cast<int>(random() % 3));
            // Of ten rolls, 0 ends the scenario, 1 and 2 lead back, 3 picks one of two scenes
            // ahead and the rest lead on. Scene 5 can go back to 1 to 4. The first scene has none
            // before it, and the check also avoids a remainder by zero there, so its 1 and 2 lead
            // on.
            ElementAction action = roll == 0 ? ToEnding
                                   : roll < 3 && number > 1
                                       ? To(idOf(1 + static_cast<int>(random() % static_cast<unsigned>(number - 1))))
                                   : roll == 3 ? ElementAction{ElementActionType::RandomScene,
                                                               "",
                                                               {idOf(forward), idOf(std::min(count, forward + 1))}}
                                               : To(idOf(forward));
            // From the last scene "ahead" would be the scene itself, so its answers all end the
            // scenario.
            if (number == count)
                action = ToEnding;
            auto answer = AButton(fmt::format("{}-{}", number, way), std::move(action), static_cast<int>(random() % 4));
            answer.Label->Letter = std::string(1, static_cast<char>('A' + way));
            answers.push_back(std::move(answer));
        }
        auto group = AGroup(std::move(answers));
        group.Layout = LayoutType::MultipleChoice;
        auto scene = AScene(idOf(number), {std::move(group)});
        scene.Number = number;
        scene.Name = fmt::format("Scene {} of the round", number);
        scenes.push_back(std::move(scene));
    }
    auto scenario = AScenario(scenes);
    scenario.Testing = true;
    return scenario;
}

} // namespace ViviruZI::Testing
