/*
 * Runs the player as a separate process against a local platform, and drives it with short text
 * scripts. The constructor fills a content folder before the platform gets its path, and each
 * start method then replaces the running player with a new one on the same home folder. Every
 * start first goes through `Quit`, which checks the exit code and the logged complaints of the
 * player before it. The helpers for signing in, downloading and playing click controls by their
 * English texts, so they must be called in the order in which the screens appear.
 */
#include "journeys/Journey.h"

#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Engine/Graphics/Image.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>

namespace ViviruZI::Testing {
namespace {

JsonValue Scene(const std::string& id, JsonArray elements)
{
    JsonArray qualities;
    // Every quality points to the same picture, so the choice of quality does not change what is
    // shown.
    for (const std::string quality : {"LOW", "MEDIUM", "HIGH"})
        qualities.push_back(JsonObject{{"quality", quality}, {"kind", "IMAGE_360"}, {"url", "room.png"}});
    return JsonObject{
        {"id", id}, {"name", id}, {"video", JsonObject{{"id", id}, {"qualities", qualities}}}, {"elements", elements}};
}

// The scenario's id is the draft id with "01" appended: draft "1" gives "101". "Left" earns 10
// points, which reaches the ending with three stars; "Right" earns 0 and gets the one with a
// single star.
JsonValue Scenario(const std::string& draftId, const std::string& name)
{
    // The question and its answers share the group "q", and all of them link to "end", which must
    // stay the id of the second scene.
    const auto choice = [](const char* id, const char* kind, const char* label, int points) -> JsonValue {
        return JsonObject{{"id", id},           {"kind", kind},     {"label", label},   {"showLabel", true},
                          {"groupKind", "MPC"}, {"groupUuid", "q"}, {"points", points}, {"linkToId", "end"},
                          {"anchorX", -10},     {"anchorY", 0}};
    };
    const JsonObject finish{{"id", "finish"},       {"kind", "BUTTON"}, {"label", "Finish"}, {"showLabel", true},
                            {"linkToEnding", true}, {"anchorX", 0},     {"anchorY", -15}};
    return JsonObject{{"id", draftId + "01"},
                      {"draftId", draftId},
                      {"name", name},
                      {"imageUrl", "room.png"},
                      {"directlyAccessible", true},
                      {"courseIds", JsonArray{"1"}},
                      {"startSceneId", "question"},
                      {"scoringSystem", JsonValue::Parse(R"({"kind": "ADD", "endingSettings": [
            {"points": 0, "stars": 1, "description": "Try again."}, {"points": 10, "stars": 3, "description": "Well done."}]})")},
                      {"scenes", JsonArray{Scene("question", {choice("which", "QUESTION", "Which way?", 0),
                                                              choice("left", "ANSWER", "Left", 10),
                                                              choice("right", "ANSWER", "Right", 0)}),
                                           Scene("end", {finish})}}};
}

bool IsHeadset(const std::string& device)
{
    return device == "quest" || device == "pico";
}

// Returns the folder's path so that a constructor can fill the folder within its initialiser list.
const std::filesystem::path& WriteContent(const TempDirectory& content,
                                          const std::function<void(const TempDirectory&)>& moreContent = {})
{
    if (moreContent)
        moreContent(content);
    const auto room = Engine::Image(256, 128, {40, 120, 200, 255}).EncodePng();
    for (const auto& [draftId, name] : {std::pair{"1", "Hall"}, {"2", "Yard"}}) {
        content.Write(fmt::format("{}/scenario.json", name), Scenario(draftId, name).Dump());
        content.Write(fmt::format("{}/room.png", name), room);
    }
    content.Write("courses.json",
                  R"([{"id": "1", "name": "Induction", "description": "Day one.", "client": {"id": "1"}}])");
    return content.Path();
}

} // namespace

// Members are initialised in the order of their declaration, so `_content`, `_voiceModels` and
// `_home` must stay declared before `_platform`, which takes its paths from the first two.
Journey::Journey(const std::filesystem::path& certificateFolder)
    : _platform(WriteContent(_content), certificateFolder, _voiceModels.Path())
{
}

Journey::Journey(const std::function<void(const TempDirectory&)>& moreContent)
    : _platform(WriteContent(_content, moreContent), LocalPlatform::Certificates(), _voiceModels.Path())
{
}

void Journey::TearDown()
{
    Quit();
}

void Journey::Start(const std::string& device, std::vector<std::string> arguments)
{
    Quit();
    _isHeadset = IsHeadset(device);
    // The fixed options go in front, so the caller's arguments come last.
    arguments.insert(arguments.begin(), {"--device", device, "--server", _platform.ApiUrl()});
    _player.emplace(_home.Path(), std::move(arguments));
}

void Journey::StartCovering(const char* library, const std::string& cover, const std::string& device)
{
    StartCoveringFile(LoadedPath(library), cover, device);
}

void Journey::StartCoveringFile(const std::string& file, const std::string& cover, const std::string& device)
{
    Quit();
    _isHeadset = IsHeadset(device);
    // The word "sh" after the script becomes `$0`, which makes `cover` `$1` and `file` `$2`. After
    // `shift 2` the player's path comes first, and `exec` puts the player in the shell's place,
    // under the same process id. Private propagation keeps the mount out of the rest of the
    // system.
    _player.emplace(_home.Path(), std::vector<std::string>{"--device", device, "--server", _platform.ApiUrl()},
                    std::vector<std::string>{"/usr/bin/unshare", "--mount", "--propagation", "private", "sh", "-c",
                                             R"(mount --bind "$1" "$2" && shift 2 && exec "$@")", "sh", cover, file,
                                             (ProgramDirectory() / "nuvaro-player").string()});
}

std::string Journey::LoadedPath(const char* library)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    link_map* map = nullptr;
    if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0)
        throw std::runtime_error(fmt::format("{} cannot be found", library));
    return map->l_name;
}

void Journey::StartWindowed(const std::string& device, std::vector<std::string> environment,
                            std::vector<std::string> arguments)
{
    Quit();
    _isHeadset = IsHeadset(device);
    // The display is made once and serves every later windowed start of the same journey.
    if (!_display)
        _display.emplace();
    arguments.insert(arguments.begin(), {"--device", device, "--server", _platform.ApiUrl()});
    _player.emplace(_home.Path(), std::move(arguments), std::vector<std::string>{"nuvaro-player"},
                    PlayerProcess::Windowed{_display->Name(), std::move(environment)});
}

void Journey::StartTool(const std::string& tool, const std::string& device, std::vector<std::string> options)
{
    Quit();
    _isHeadset = IsHeadset(device);
    // The move of an older version's data is the one tool that talks to no platform.
    if (tool != "migrate")
        options.insert(options.begin(), {"--server", _platform.ApiUrl()});
    // Inserted last and at the front, so the order is `--device`, then `--server` where it
    // applies, then the tool's own options.
    options.insert(options.begin(), {"--device", device});
    _player.emplace(_home.Path(), std::move(options), std::vector<std::string>{"nuvaro-devtools", tool});
}

void Journey::Quit(int exitCode)
{
    // Makes a second call harmless, such as the one in `TearDown` after a test has already quit.
    if (!_player)
        return;
    if (_player->Id() > 0) {
        EXPECT_EQ(_player->Quit(), exitCode) << _player->Log();
    }
    // A complaint is accepted when it contains any expected text. The others are each reported
    // without ending the loop, and the expected texts stay in force for players started later in
    // the journey.
    for (const auto& line : _player->Complaints())
        if (std::ranges::none_of(_expectedErrors,
                                 [&](const auto& text) { return line.find(text) != std::string::npos; }))
            ADD_FAILURE() << line;
    _player.reset();
}

void Journey::StorePreferences(const JsonObject& preferences) const
{
    _home.Write("config/nuvaro-player/preferences.json", JsonValue(preferences).Dump());
}

void Journey::EnterCode(std::string_view code)
{
    Do("click text=Sign in\n wait #code-field");
    // A headset gets one click per character, so "123456" begins with `#key-1`; each character
    // needs a key of that name on the screen.
    if (_isHeadset)
        for (const char digit : code)
            Do(fmt::format("click #key-{}", digit));
    else
        Do(fmt::format("type {}", code));
    Do("click #signin-button");
}

void Journey::SignIn()
{
    EnterCode("123456");
    Do("wait text=Hi Robin");
}

JsonValue Journey::NewSession(std::string_view options) const
{
    return JsonValue::Parse(_platform.Post("codes", options));
}

void Journey::OpenScenario(std::string_view name)
{
    Do(fmt::format("click text=Scenarios\n click text={}", name));
}

void Journey::Download()
{
    Do("click text=Download scenario\n wait text=Start scenario");
}

void Journey::Play(std::string_view answer)
{
    Do(fmt::format("click text=Start scenario\n click text={}\n click text=Finish\n wait #score-close", answer));
}

void Journey::LeaveRun()
{
    // Closing the score card leads back to the details screen, which has to be closed as well.
    Do("click #score-close\n click #close-button\n wait-gone #scenario-details-root");
}

void Journey::WaitFor(const std::function<bool()>& condition)
{
    // The condition is tested before the first sleep, so one that already holds costs no time. 300
    // sleeps of 0.1 seconds make 30 seconds, plus whatever the condition itself takes.
    for (int tries = 0; !condition(); ++tries) {
        if (tries == 300)
            throw std::runtime_error("What was waited for did not happen. The log:\n" + _player->Log());
        Do("sleep 0.1");
    }
}

JsonValue Journey::WaitForAttempts(std::size_t count)
{
    WaitFor([&] { return Admin("attempts").AsArray().size() >= count; });
    // Asked anew, so the result may hold more attempts than `count`.
    return Admin("attempts");
}

JsonValue Journey::Tree()
{
    const auto file = _home / "tree.json";
    Do("tree " + file.string());
    return JsonValue::Parse(Files::ReadAll(file));
}

std::vector<std::string> Journey::MediaFiles(const std::string& draftId) const
{
    std::vector<std::string> names;
    // With an error code, a folder that does not exist gives an empty list instead of an
    // exception. The names come in no particular order.
    std::error_code missing;
    for (const auto& file :
         std::filesystem::directory_iterator(_home / "data/Scenarios" / ("Scenario" + draftId) / "Media", missing))
        names.push_back(file.path().filename());
    return names;
}

} // namespace ViviruZI::Testing
