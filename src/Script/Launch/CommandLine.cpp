/*
 * Turns the program's arguments into launch options with CLI11. The constructor registers the
 * player's options, a tool then adds or drops some, and Parse runs the parser, checks the values
 * and fills in the default folders. Some values go straight into the options, while device, size
 * and log level are first kept as text and read afterwards. The parser holds references to its
 * targets, a tool's own variables among them, so these have to live until Parse is done.
 */
#include "Script/Launch/CommandLine.h"

#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"
#include "Engine/Device/DeviceProfile.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace ViviruZI::Script {

using Engine::DeviceType;
using std::filesystem::path;

namespace {

// Both bounds are allowed values, in pixels.
constexpr int SmallestSide = 16;
constexpr int LargestSide = 8192;

DeviceType ParseDevice(const std::string& name)
{
    using enum DeviceType;
    // Names are compared exactly, so "Quest" is refused where "quest" is taken.
    for (const DeviceType kind : {AndroidPhone, AndroidTablet, MetaQuest, Pico})
        if (Engine::DeviceProfile::Of(kind).Name == name)
            return kind;
    throw UsageError(fmt::format("--device is phone, tablet, quest or pico, not '{}'", name));
}

Engine::PixelSize ParseSize(const std::string& text)
{
    // Lower case first, so that "1280X720" splits as "1280x720" does.
    const auto sides = Split(ToLower(text), 'x');
    // A side that is no number becomes 0, which lies below the smallest side and is refused with
    // the rest.
    const Engine::PixelSize size(ParseInt(sides.front()).value_or(0), ParseInt(sides.back()).value_or(0));
    // The count matters: "1280" alone would be both front and back and pass as 1280 by 1280, and
    // "800x5x600" would pass as 800 by 600. Clamping leaves a size within the bounds as it is, so
    // any difference means that a side is outside them.
    if (sides.size() != 2 || size != glm::clamp(size, SmallestSide, LargestSide))
        throw UsageError(
            fmt::format("--size is WIDTHxHEIGHT, each from {} to {}, not '{}'", SmallestSide, LargestSide, text));
    return size;
}

/// "LEVEL" or "LEVEL,CATEGORY=LEVEL,…"; levels in any case, categories as their tags show them.
Log::Levels ParseLogLevels(const char* source, const std::string& text)
{
    // Only the levels are put in lower case, since a category has to keep its spelling:
    // "INFO,Remote=Debug" becomes "info,Remote=debug".
    std::string levelsInLowerCase;
    for (const auto& item : Split(text, ',')) {
        const size_t equals = item.find('=');
        levelsInLowerCase += levelsInLowerCase.empty() ? "" : ",";
        levelsInLowerCase +=
            equals == std::string::npos ? ToLower(item) : item.substr(0, equals + 1) + ToLower(item.substr(equals + 1));
    }
    if (const auto levels = Log::ParseLevels(levelsInLowerCase))
        return *levels;
    throw UsageError(
        fmt::format("{} is debug, info, warning or error, then CATEGORY=LEVEL for each category of its own, not '{}'",
                    source, text));
}

/// An XDG base folder. A relative value does not count, so that nothing lands in the working folder.
path BaseFolder(const char* variable, const path& belowHome)
{
    // The variable's folder is used as it is; belowHome is added only to a home folder. HOME comes
    // next, and the user database answers when HOME is unset or relative.
    if (const char* value = std::getenv(variable); value && path(value).is_absolute())
        return value;
    if (const char* home = std::getenv("HOME"); home && path(home).is_absolute())
        return home / belowHome;
    if (const passwd* user = getpwuid(getuid()))
        return user->pw_dir / belowHome;
    throw UsageError(fmt::format("there is no home folder: set {}", variable));
}

path Absolute(const path& folder)
{
    // Normalizing "/data/files/" keeps the slash at the end, which leaves the file name empty; the
    // parent path is then "/data/files". So both spellings give the same path.
    const path normal = std::filesystem::absolute(folder).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

} // namespace

CommandLine::CommandLine(const std::string& program, const std::string& summary)
    : _parser(std::make_unique<CLI::App>(summary, program))
{
    // The target is caught by reference and written while Parse runs, so it has to be a member of
    // this object and not a local. When an option is repeated the last one counts: "--size 800x600
    // --size 1280x720" gives 1280x720.
    const auto add = [this](const char* name, const char* valueName, auto& target, const char* help) {
        _parser->add_option_function<std::string>(
                   name, [&target](const std::string& value) { target = value; }, help)
            ->type_name(valueName)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    Engine::RuntimeOptions& runtime = _options.Runtime;
    add("--device", "KIND", _device, "phone, tablet (the default), quest or pico");
    AddFlag("--openxr", runtime.OpenXr, "Use a real headset instead of the simulated one");
    add("--size", "WxH", _size, "The screen in pixels; the device's own by default");
    add("--device-model", "MODEL", runtime.DeviceModel,
        "The model that the simulated device reports, as \"Pico A7H10\"; its kind's own by default");
    add("--device-codename", "NAME", runtime.DeviceCodename,
        "The Android codename that the simulated device reports, as \"A7Q\"; its kind's own by default");
    AddFlag("--headless", runtime.Headless, "No window and no sound");
    add("--settings", "FILE", _options.SettingsFile, "Runtime settings instead of those that ship with the player");
    add("--server", "URL", _options.ServerUrl, "The platform's GraphQL address; the settings' by default");
    add("--data-root", "DIR", runtime.DataRoot,
        "Where scenarios, results and caches are kept; a folder of the program's own under the XDG data home by "
        "default");
    add("--internal-root", "DIR", runtime.InternalRoot, "The device's internal storage; none by default");
    add("--script", "FILE|-", _options.ScriptFile, "Commands to act out, one a line");
    add("--microphone", "FILE.wav", runtime.Microphone,
        "A WAV file as the microphone, played once; without it a headless run has a silent one");
    add("--log-level", "LEVEL[,CATEGORY=LEVEL…]", _logLevel,
        "debug, info (the default), warning or error, then a level for each category named, as in "
        "\"info,Remote=debug\" (a category is the tag its lines carry); without it NUVARO_LOG_LEVEL chooses");
    // The exception ends the parsing at once, so other arguments are not checked; Parse catches
    // it.
    _parser->add_flag_callback("--version", [] { throw CLI::CallForVersion(); }, "Prints the version and ends");
}

// Defined here because the header only declares CLI::App, and the unique_ptr needs the whole type
// to delete it.
CommandLine::~CommandLine() = default;

std::string CommandLine::VersionLine(const std::string& program)
{
    return fmt::format("{} {}", program, NUVARO_VERSION);
}

void CommandLine::AddOption(const std::string& name, const std::string& valueName, std::string& value,
                            const std::string& help)
{
    // The parser writes to the value only when the option is given, which is why the value already
    // there serves as the default.
    _parser->add_option(name, value, help)->type_name(valueName);
}

void CommandLine::AddOption(const std::string& name, const std::string& valueName, int& value, const std::string& help)
{
    _parser->add_option(name, value, help)->type_name(valueName);
}

void CommandLine::Drop(std::initializer_list<std::string> names)
{
    for (const std::string& name : names) {
        // LINK is not in the parser until Parse adds it, so leaving it out takes a flag. A name
        // that the parser does not know is passed over.
        if (name == "LINK")
            _takesLink = false;
        else if (auto* option = _parser->get_option_no_throw(name))
            _parser->remove_option(option);
    }
}

void CommandLine::AddFlag(const std::string& name, bool& value, const std::string& help)
{
    _parser->add_flag(name, value, help);
}

void CommandLine::RunHeadless()
{
    Drop({"--headless", "--openxr", "--size"});
    _options.Runtime.Headless = true;
}

// Meant for one call per object: LINK is added here, and CLI11 refuses a second option of the same
// name.
std::optional<LaunchOptions> CommandLine::Parse(std::vector<std::string> arguments)
{
    // Last, so that it comes after a tool's own positional arguments.
    if (_takesLink)
        _parser->add_option("LINK", _options.Runtime.LaunchUrl, "A link to open")->type_name("");
    try {
        // CLI11 takes a vector of arguments from its back, so the first argument has to be last.
        std::ranges::reverse(arguments);
        _parser->parse(arguments);
    } catch (const CLI::CallForHelp&) {
        return std::nullopt;
    } catch (const CLI::CallForVersion&) {
        // Tells Reply to give the version; without it, Reply gives the help.
        _versionAsked = true;
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }

    // The parser has only stored text so far. These steps check it, and report what is wrong as
    // UsageError too.
    ReadDevice();
    ReadLogLevel();
    const std::string& server = _options.ServerUrl;
    // An empty address passes, as it leaves the choice to the settings.
    if (!server.empty() && !StartsWithIgnoreCase(server, "http://") && !StartsWithIgnoreCase(server, "https://"))
        throw UsageError(fmt::format("--server is an http or https address, not '{}'", server));
    if (const auto& microphone = _options.Runtime.Microphone;
        !microphone.empty() && !std::filesystem::is_regular_file(microphone))
        throw UsageError(fmt::format("--microphone names no file: '{}'", microphone.string()));
    FillInFolders();
    return _options;
}

std::string CommandLine::Reply() const
{
    // The parser's name may hold several words, of which only the first is the program's.
    return _versionAsked ? VersionLine(Split(_parser->get_name(), ' ').front()) + "\n" : _parser->help();
}

void CommandLine::ReadDevice()
{
    Engine::RuntimeOptions& runtime = _options.Runtime;
    // A device that was named wins. With --openxr alone it is a Quest, and with neither the
    // runtime's default stays. So "--openxr --device phone" gets as far as the check below and is
    // refused.
    if (!_device.empty())
        runtime.Device = ParseDevice(_device);
    else if (runtime.OpenXr)
        runtime.Device = DeviceType::MetaQuest;
    if (runtime.OpenXr && !IsHeadset(runtime.Device))
        throw UsageError("--openxr needs --device quest or --device pico");
    if (!_size.empty())
        runtime.Size = ParseSize(_size);
}

void CommandLine::ReadLogLevel()
{
    std::optional<Log::Levels> levels;
    // The option hides the variable completely; the two are not merged. An empty variable counts
    // as unset, and with no levels from either the defaults in the options stay.
    if (!_logLevel.empty())
        levels = ParseLogLevels("--log-level", _logLevel);
    else if (const char* variable = std::getenv("NUVARO_LOG_LEVEL"); variable && *variable)
        levels = ParseLogLevels("NUVARO_LOG_LEVEL", variable);
    if (levels) {
        _options.LogLevel = levels->Default;
        _options.CategoryLogLevels = std::move(levels->ByCategory);
    }
}

void CommandLine::FillInFolders()
{
    // With XDG_DATA_HOME at /srv/data and the program "nuvaro-player", the data root becomes
    // /srv/data/nuvaro-player/files.
    const std::string name = _folderOwner.empty() ? Split(_parser->get_name(), ' ').front() : _folderOwner;
    Engine::RuntimeOptions& runtime = _options.Runtime;
    if (runtime.DataRoot.empty())
        runtime.DataRoot = BaseFolder("XDG_DATA_HOME", ".local/share") / name / "files";
    // A relative folder from the command line is taken from the working folder, and fixed here so
    // that a later change of that folder does not move it.
    runtime.DataRoot = Absolute(runtime.DataRoot);
    // Empty means that there is no internal storage, and has to stay empty.
    if (!runtime.InternalRoot.empty())
        runtime.InternalRoot = Absolute(runtime.InternalRoot);
    _options.ConfigDirectory = BaseFolder("XDG_CONFIG_HOME", ".config") / name;
    runtime.SystemFolder = _options.ConfigDirectory;
}

} // namespace ViviruZI::Script
