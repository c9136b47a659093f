/*
 * Checks what happens around the start of the player and its tools: arguments and environment
 * variables become launch options, a link is handed to a program already running, a data root is
 * locked, and a script is read from a pipe. CommandLine is set up first, with options added or
 * dropped, and parsed afterwards; it yields options, yields nothing and leaves a reply to print,
 * or throws a UsageError. The channel and the lock last as long as their objects, so the tests use
 * inner scopes to end them.
 */
#include "Core/Files/Files.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"
#include "Script/Launch/CommandLine.h"
#include "Script/Launch/DataRootLock.h"
#include "Script/Launch/LinkChannel.h"
#include "Script/ScriptSource.h"

#include <gmock/gmock.h>

#include <unistd.h>

namespace ViviruZI::Testing {
namespace {

using namespace Script;
using Engine::DeviceType;
using testing::HasSubstr;

// Starts from a fresh CommandLine on each call. A UsageError passes through to the caller, and
// value() throws if the arguments gave a reply instead of options.
LaunchOptions Parse(std::vector<std::string> arguments)
{
    return CommandLine("nuvaro-player", "").Parse(std::move(arguments)).value();
}

TEST(CommandLine, ReadsEveryOptionAndALaterOneWins)
{
    const auto options =
        Parse({"--device",       "tablet",     "--device",          "pico",   "--openxr",     "--size",
               "640x480",        "--headless", "--settings",        "s.json", "--server",     "http://host/graphql",
               "--data-root",    "data/",      "--internal-root",   "/inner", "--script",     "-",
               "--device-model", "Pico A7H10", "--device-codename", "A7H",    "nuvaro://link"});
    EXPECT_EQ(options.Runtime.Device, DeviceType::Pico);
    EXPECT_TRUE(options.Runtime.OpenXr && options.Runtime.Headless);
    EXPECT_EQ(options.Runtime.Size, Engine::PixelSize(640, 480));
    EXPECT_EQ(options.SettingsFile, "s.json");
    EXPECT_EQ(options.ServerUrl, "http://host/graphql");
    // A relative folder is resolved against the working directory and loses its trailing slash,
    // while the absolute one below stays as given.
    EXPECT_EQ(options.Runtime.DataRoot, std::filesystem::current_path() / "data");
    EXPECT_EQ(options.Runtime.InternalRoot, "/inner");
    EXPECT_EQ(options.ScriptFile, "-");
    EXPECT_EQ(options.Runtime.LaunchUrl, "nuvaro://link");
    EXPECT_EQ(options.Runtime.DeviceModel, "Pico A7H10");
    EXPECT_EQ(options.Runtime.DeviceCodename, "A7H");
}

TEST(CommandLine, TheVersionAndTheHelpAreRepliesAndADroppedOptionIsRefused)
{
    CommandLine version("nuvaro-devtools smoke", "");
    EXPECT_FALSE(version.Parse({"--version"}));
    EXPECT_THAT(version.Reply(), testing::MatchesRegex("nuvaro-devtools [0-9]+\\.[0-9]+\\.[0-9]+\n"));

    CommandLine tool("nuvaro-devtools smoke", "");
    std::string code;
    tool.AddOption("--login-code-file", "FILE", code, "The code");
    tool.Drop({"--microphone", "LINK"});
    // Running headless also takes --headless and --size out of the help, though Drop did not name
    // them.
    tool.RunHeadless();
    EXPECT_FALSE(tool.Parse({"--help"}));
    const std::string help = tool.Reply();
    EXPECT_THAT(help, HasSubstr("--login-code-file FILE"));
    for (const char* dropped : {"--microphone", "--headless", "--size", "LINK"})
        EXPECT_THAT(help, Not(HasSubstr(dropped)));

    CommandLine again("nuvaro-devtools smoke", "");
    again.Drop({"LINK"});
    again.RunHeadless();
    // Headless is on without the argument having been given.
    EXPECT_TRUE(again.Parse({}).value().Runtime.Headless);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--microphone", "a.wav"}, {"nuvaro://link"}}) {
        CommandLine refusing("nuvaro-devtools smoke", "");
        // Dropping covers the positional link as well as a named option: each must be refused when
        // given, not merely left out of the help.
        refusing.Drop({"--microphone", "LINK"});
        EXPECT_THROW(refusing.Parse(arguments), UsageError) << arguments.front();
    }
}

TEST(CommandLine, FoldersDefaultToOurOwnUnderTheXdgHomes)
{
    // The XDG rules tell programs to ignore a relative path, so the data folder falls back to the
    // one under the home directory, while the absolute config path is used. The variables belong
    // to the whole process and are therefore unset straight after the parse.
    setenv("XDG_DATA_HOME", "relative", true);
    setenv("XDG_CONFIG_HOME", "/config", true);
    const auto options = Parse({});
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_THAT(options.Runtime.DataRoot.string(), testing::EndsWith("/.local/share/nuvaro-player/files"));
    EXPECT_EQ(options.ConfigDirectory, "/config/nuvaro-player");
}

TEST(CommandLine, ABadOptionIsNamedInOneLine)
{
    // The first argument of each case is the one that the message must name. For --openxr with a
    // phone that is --openxr, although both values are valid by themselves.
    const std::vector<std::vector<std::string>> cases{
        {"--device", "watch"},  {"--size", "640"},       {"--size", "0x10"},
        {"--size", "64x64x64"}, {"--server", "ftp://x"}, {"--openxr", "--device", "phone"},
        {"--script"},           {"--log-level", "loud"}, {"--colour"},
    };
    for (const auto& arguments : cases)
        EXPECT_THAT([&] { Parse(arguments); },
                    testing::ThrowsMessage<UsageError>(AllOf(HasSubstr(arguments.front()), Not(HasSubstr("\n")))));
}

TEST(CommandLine, TheLogLevelComesFromTheOptionElseFromTheEnvironment)
{
    unsetenv("NUVARO_LOG_LEVEL");
    EXPECT_EQ(Parse({}).LogLevel, Log::Level::Info);
    setenv("NUVARO_LOG_LEVEL", "debug", 1);
    EXPECT_EQ(Parse({}).LogLevel, Log::Level::Debug);
    EXPECT_EQ(Parse({"--log-level", "Error"}).LogLevel, Log::Level::Error);
    setenv("NUVARO_LOG_LEVEL", "chatty", 1);
    // A bad value in the environment is refused by the variable's name, but only when it is
    // needed: the option in the next check overrides it and parsing succeeds.
    EXPECT_THAT([] { Parse({}); }, testing::ThrowsMessage<UsageError>(HasSubstr("NUVARO_LOG_LEVEL")));
    EXPECT_EQ(Parse({"--log-level", "warning"}).LogLevel, Log::Level::Warning);
    unsetenv("NUVARO_LOG_LEVEL");
}

TEST(CommandLine, ACategoryCanHaveALevelOfItsOwn)
{
    unsetenv("NUVARO_LOG_LEVEL");
    // An entry without an equals sign sets the general level and the others set one category each;
    // letter case does not matter. With categories alone the general level stays at Info, and a
    // bare category name is refused.
    const auto options = Parse({"--log-level", "Warning,Remote=DEBUG,Voice=info"});
    EXPECT_EQ(options.LogLevel, Log::Level::Warning);
    EXPECT_EQ(options.CategoryLogLevels, (std::map<std::string, Log::Level, std::less<>>{{"Remote", Log::Level::Debug},
                                                                                         {"Voice", Log::Level::Info}}));
    EXPECT_EQ(Parse({"--log-level", "Remote=debug"}).LogLevel, Log::Level::Info);
    EXPECT_THAT([] { Parse({"--log-level", "info,Remote"}); },
                testing::ThrowsMessage<UsageError>(HasSubstr("CATEGORY=LEVEL")));
}

TEST(LinkChannel, ALinkReachesOnlyTheProgramOnTheSameDataRoot)
{
    TestLoop loop;
    // The process id keeps test runs that go on at the same time from reaching each other's
    // channel.
    const std::filesystem::path root = "/root-" + std::to_string(getpid());
    std::vector<std::string> links;
    {
        const LinkChannel channel(root, [&](const std::string& link) { links.push_back(link); });
        EXPECT_FALSE(LinkChannel::HandOver(root / "other", "elsewhere"));
        EXPECT_TRUE(LinkChannel::HandOver(root, "first"));
        EXPECT_TRUE(LinkChannel::HandOver(root, "second"));
        // Links are delivered by the loop, so it has to run before the scope closes the channel.
        loop.Advance(1s);
    }
    EXPECT_FALSE(LinkChannel::HandOver(root, "too late"));
    EXPECT_THAT(links, testing::ElementsAre("first", "second"));
}

TEST(DataRootLock, KeepsASecondPlayerOffAndTheFoldersPrivate)
{
    const TempDirectory temp;
    const auto dataRoot = temp / "data";
    Files::CreateDirectories(dataRoot);
    // Opened to everybody first, so that the check below proves the lock narrows a folder that
    // already exists.
    std::filesystem::permissions(dataRoot, std::filesystem::perms::all);
    const auto mode = [](const std::filesystem::path& path) { return std::filesystem::status(path).permissions(); };
    {
        const DataRootLock first(dataRoot, temp / "config");
        EXPECT_EQ(mode(dataRoot), std::filesystem::perms::owner_all);
        EXPECT_EQ(mode(temp / "config"), std::filesystem::perms::owner_all);
        Files::Replace(dataRoot / "user.json", "{}");
        EXPECT_EQ(mode(dataRoot / "user.json"),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

        EXPECT_THAT([&] { DataRootLock(dataRoot, temp / "config"); },
                    testing::ThrowsMessage<DataRootLock::InUse>(HasSubstr("is in use by another player")));
        // Only the data root is exclusive; the config folder may be shared with the player that
        // holds the first lock.
        EXPECT_NO_THROW(DataRootLock(temp / "other", temp / "config"));
    }
    // A folder that is shared on purpose stays as it is.
    const auto shared = temp / "shared";
    Files::CreateDirectories(shared);
    // The sticky bit is what marks the folder as shared; without it, the same open permissions
    // were cut down to the owner's above.
    std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    EXPECT_NO_THROW(DataRootLock(shared, temp / "config"));
    EXPECT_EQ(mode(shared), std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    // The first lock went with its scope, and the refused attempt left nothing behind that would
    // block a new one.
    EXPECT_NO_THROW(DataRootLock(dataRoot, temp / "config"));
}

TEST(ScriptSource, APipeIsReadLineByLineWithoutWaiting)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ScriptSource source{FileDescriptor(ends[0])};
    {
        // Owns the write end, so leaving this scope closes it and the reader meets the end of the
        // pipe.
        const FileDescriptor writer(ends[1]);
        ASSERT_EQ(write(writer.Get(), "one\ntw", 6), 6);
        EXPECT_EQ(source.NextLine(), "one");
        // "tw" has no newline yet, so it is held back and the call returns nothing instead of
        // blocking. The later "o" and the close turn it into the last line, "two", which needs no
        // newline.
        EXPECT_EQ(source.NextLine(), std::nullopt);
        EXPECT_FALSE(source.HasEnded());
        ASSERT_EQ(write(writer.Get(), "o", 1), 1);
    }
    EXPECT_EQ(source.NextLine(), "two");
    EXPECT_TRUE(source.HasEnded());
}

} // namespace
} // namespace ViviruZI::Testing
