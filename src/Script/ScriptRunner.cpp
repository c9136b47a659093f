/*
 * Reads a script line by line while the application runs and turns each line into a task. `Run`
 * takes at most one line a frame, and `Execute` checks the command's name and arguments against
 * the usage table, then picks the gesture, wait or immediate action for it. `Run` awaits that task
 * before it reads on, so commands never overlap. A wrong argument or a failed wait surfaces as an
 * exception, which `Run` reports with the line number before it quits the runtime with 1.
 */
#include "Script/ScriptRunner.h"

#include "Core/Async/Waits.h"
#include "Core/Files/Files.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"
#include "Engine/Device/Device.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Runtime/Runtime.h"
#include "Script/Frames.h"
#include "Script/Gestures.h"
#include "Script/ScriptError.h"
#include "Script/TreeDump.h"

#include <fmt/format.h>

#include <cmath>
#include <iostream>
#include <map>
#include <sstream>

namespace ViviruZI::Script {

using namespace Engine;

namespace {

constexpr Duration LogPatience = 30s;

/// What follows a command's name.
class Arguments {
public:
    // The usage is the whole form of the command, such as "look YAW PITCH", since `Expect` puts it
    // into the error as it stands.
    Arguments(std::string text, std::string usage) : _text(std::move(text)), _usage(std::move(usage)) {}

    const std::string& Text() const { return _text; }

    const std::string& Required() const
    {
        Expect(!_text.empty());
        return _text;
    }

    std::vector<float> Numbers(std::size_t count) const
    {
        std::vector<float> numbers;
        std::istringstream words(_text);
        for (std::string word; words >> word;) {
            const auto number = ParseDouble(word);
            // Written as "less than" so that NaN fails too, as every comparison with it is false.
            // Infinity and anything from a million upwards are refused as well.
            Expect(number && std::abs(*number) < 1e6);
            numbers.push_back(static_cast<float>(*number));
        }
        // Too many numbers fail just as too few do: "tap 10 20 30" gives three where two are
        // expected.
        Expect(numbers.size() == count);
        return numbers;
    }

    void Expect(bool isAsItShouldBe) const
    {
        if (!isAsItShouldBe)
            throw ScriptError("expected: {}", _usage);
    }

private:
    std::string _text;
    std::string _usage;
};

/// For each command, what follows its name.
const std::map<std::string, std::string> Usages{
    {"wait", "TARGET"},
    {"rest-time", "TARGET"},
    {"wait-gone", "TARGET"},
    {"wait-log", "TEXT"},
    {"sleep", "SECONDS"},
    {"click", "TARGET"},
    {"look-at", "TARGET"},
    {"look", "YAW PITCH"},
    {"controllers", "on|off"},
    {"tap", "X Y"},
    {"drag", "X1 Y1 X2 Y2"},
    {"type", "TEXT"},
    {"screenshot", "FILE.png"},
    {"tree", "FILE.json"},
    {"offline", ""},
    {"online", ""},
    {"pause", ""},
    {"resume", ""},
    {"link", "URL"},
    {"echo", "TEXT"},
    {"quit", ""},
    {"frames", ""},
    {"shaped", ""},
    {"thumbstick", "left|right X Y"},
    {"button", "left|right BUTTON down|up"},
};

Hand ReadHand(const std::string& word, const Arguments& arguments)
{
    // After this check, whatever is not "left" can only be "right".
    arguments.Expect(word == "left" || word == "right");
    return word == "left" ? Hand::Left : Hand::Right;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

/// "left 0.8 0".
Task<> PushThumbstick(const Arguments& arguments)
{
    const auto words = Words(arguments.Text());
    // Must come before the words are indexed, as a shorter line has no `words[2]`.
    arguments.Expect(words.size() == 3);
    const Hand hand = ReadHand(words[0], arguments);
    const auto x = ParseDouble(words[1]);
    const auto y = ParseDouble(words[2]);
    arguments.Expect(x && y);
    return Gestures::PushThumbstick(hand, {static_cast<float>(*x), static_cast<float>(*y)});
}

/// "right primary down".
Task<> HoldButton(const Arguments& arguments)
{
    using Button = SimulatedHeadset::Button;
    static const std::map<std::string, Button> buttons{{"trigger", Button::Trigger},
                                                       {"grip", Button::Grip},
                                                       {"primary", Button::Primary},
                                                       {"secondary", Button::Secondary},
                                                       {"menu", Button::Menu}};
    const auto words = Words(arguments.Text());
    // The count is tested first, so that the later tests do not index past the end, and `contains`
    // makes sure that `at` below finds its button.
    arguments.Expect(words.size() == 3 && buttons.contains(words[1]) && (words[2] == "down" || words[2] == "up"));
    return Gestures::HoldButton(ReadHand(words[0], arguments), buttons.at(words[1]), words[2] == "down");
}

// Drops the sighting, because `Execute` gives back tasks without a result. The target is taken by
// value since the task can outlive the `Arguments` it was made from.
Task<> WaitFor(Target target)
{
    co_await WaitUntilAtRest(std::move(target));
}

/// The milliseconds that the wait spent making sure that the target keeps still.
Task<> PrintRestTime(Target target, ScriptRunner::Writer output)
{
    const Sighting sighting = co_await WaitUntilAtRest(std::move(target));
    // For a target still since 10.00 s and a wait that ends at 10.25 s this prints 250. Fractions
    // of a millisecond are cut off.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Now() - sighting.StillSince);
    output(fmt::format("{}\n", waited.count()));
}

/// Nothing for a command that is not a gesture.
std::optional<Task<>> StartGesture(const std::string& name, const Arguments& arguments)
{
    if (name == "click")
        return Gestures::Click(Target(arguments.Text()));
    if (name == "look-at")
        return Gestures::LookAt(Target(arguments.Text()));
    if (name == "type")
        return Gestures::Type(arguments.Required());
    if (name == "look") {
        const auto angles = arguments.Numbers(2);
        return Gestures::Look(angles[0], angles[1]);
    }
    if (name == "controllers") {
        arguments.Expect(arguments.Text() == "on" || arguments.Text() == "off");
        return Gestures::SwitchControllers(arguments.Text() == "on");
    }
    if (name == "tap") {
        const auto at = arguments.Numbers(2);
        return Gestures::Tap({at[0], at[1]});
    }
    if (name == "thumbstick")
        return PushThumbstick(arguments);
    if (name == "button")
        return HoldButton(arguments);
    if (name == "drag") {
        const auto ends = arguments.Numbers(4);
        return Gestures::Drag({ends[0], ends[1]}, {ends[2], ends[3]});
    }
    // Reached only for the name of another command. A gesture with wrong arguments has thrown by
    // now, so `Execute` does not mistake it for one of the others.
    return std::nullopt;
}

} // namespace

void ScriptRunner::ToStandardOutput(std::string_view text)
{
    // Flushed each time, so that a program reading through a pipe sees the line at once and can
    // answer it.
    std::cout << text << std::flush;
}

void ScriptRunner::ToStandardError(std::string_view text)
{
    std::cerr << text;
}

ScriptRunner::ScriptRunner(ScriptSource source, Writer output, Writer errors)
    : _source(std::move(source)), _output(std::move(output)), _errors(std::move(errors))
{
}

Task<int> ScriptRunner::Run()
{
    Runtime& runtime = Runtime::Current();
    // The meter starts with the run, not with the constructor, as the runner is made before the
    // runtime. "frames" relies on it being set.
    _meter.emplace();
    int exitCode = 0;
    for (int lineNumber = 0; exitCode == 0;) {
        // Lets a frame pass before each line, blank ones and comments included, so the effect of
        // one command can show before the next begins. It also keeps the loop from spinning while
        // a pipe has nothing to give.
        co_await Frames();
        if (runtime.IsQuitting() || _source.HasEnded())
            break;
        const auto next = _source.NextLine();
        // The line has not arrived yet, or the source has just ended; the test above tells which
        // on the next round.
        if (!next)
            continue;
        // Counts blank lines and comments as well, so the number in an error matches the line in
        // the script file.
        ++lineNumber;
        const std::string line = Trim(*next);
        try {
            if (!line.empty() && !line.starts_with('#'))
                co_await Execute(line);
        } catch (const std::exception& error) {
            // Without the rest of the line, which may be a sign-in code.
            _errors(fmt::format("Script line {}: {}: {}\n", lineNumber, Split(line, ' ').front(), error.what()));
            // Ends the loop through its condition, so the commands after a failed one are not
            // carried out.
            exitCode = 1;
        }
    }
    runtime.Quit(exitCode);
    co_return exitCode;
}

Task<> ScriptRunner::Execute(const std::string& line)
{
    const std::string name = line.substr(0, line.find_first_of(" \t"));
    const auto usage = Usages.find(name);
    if (usage == Usages.end())
        throw ScriptError("there is no such command");
    // The outer `Trim` removes the space left behind by a command without arguments, so the usage
    // of "quit" is not "quit ".
    const Arguments arguments(Trim(line.substr(name.size())), Trim(name + " " + usage->second));
    // Refuses text after a command that takes none: "quit now" fails with "expected: quit".
    // Missing text is left to the branches, as a bare "echo" may print an empty line.
    arguments.Expect(!usage->second.empty() || arguments.Text().empty());

    // This function is no coroutine: arguments are checked before it returns, and the caller
    // awaits the task it gives back. A name in `Usages` needs a branch in `StartGesture` or here,
    // or else the command would do nothing and count as done.
    if (auto gesture = StartGesture(name, arguments))
        return *gesture;
    if (name == "wait")
        return WaitFor(Target(arguments.Text()));
    if (name == "rest-time")
        return PrintRestTime(Target(arguments.Text()), _output);
    if (name == "wait-gone")
        return WaitUntilGone(Target(arguments.Text()));
    if (name == "wait-log")
        return WaitForLog(arguments.Required());
    if (name == "sleep") {
        const float seconds = arguments.Numbers(1).front();
        // `Numbers` lets negative values through, since angles may be negative, so a length of
        // time needs its own check.
        arguments.Expect(seconds >= 0);
        return Delay(FromSeconds(seconds));
    }

    if (name == "screenshot")
        Runtime::Current().CaptureScreen().SavePng(arguments.Required());
    else if (name == "tree")
        Files::Replace(std::filesystem::absolute(arguments.Required()), DumpTree().Dump(JsonFormat::Indented) + "\n");
    else if (name == "offline" || name == "online")
        NetworkSwitch::SetOffline(name == "offline");
    else if (name == "pause" || name == "resume")
        Runtime::Current().SetInForeground(name == "resume");
    else if (name == "link")
        Device::Current().ActivateDeepLink(arguments.Required());
    else if (name == "echo")
        _output(arguments.Text() + "\n");
    else if (name == "frames")
        _output(_meter->TakeReading() + "\n");
    else if (name == "shaped") {
        // Prints the growth since the last reading, not the total: with 40 texts then and 55 now
        // it gives 15. The new tally becomes the base for the next "shaped".
        const auto shaped = Toolkit::TextBlock::Shaped();
        _output(fmt::format("{} {}\n", shaped.Texts - _shapedBefore.Texts, shaped.Bytes - _shapedBefore.Bytes));
        _shapedBefore = shaped;
    } else if (name == "quit")
        Runtime::Current().Quit();
    // The actions above are called directly, so there is nothing left to wait for and `Run` goes
    // on with the next frame.
    return CompletedTask();
}

Task<> ScriptRunner::WaitForLog(std::string text)
{
    // Lines logged before this command count too, unless an earlier wait for the same text took
    // them. The lambda may refer to `text` because the parameter lives in the coroutine as long as
    // the wait.
    if (!co_await HoldsWithin(LogPatience, [&] { return _log.TakeLineWith(text); }))
        throw ScriptError("the log has no new line with '{}' after {} s", text, ToSeconds(LogPatience));
}

} // namespace ViviruZI::Script
