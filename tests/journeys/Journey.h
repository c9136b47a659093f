#pragma once

#include "Core/Json/JsonValue.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/TempDirectory.h"
#include "journeys/PlayerProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace ViviruZI::Testing {

/// The player against the local platform, which offers "Hall" and "Yard", both in the course "Induction". Each is a
/// question ("Left" is worth 10 points and three stars, "Right" nothing) and then a "Finish" button.
///
/// The platform speaks HTTPS with the certificate in `certificateFolder`, or plain HTTP without one.
///
/// A journey fails when the player does not end in good order, or logs an error that it was not told to expect.
class Journey : public ::testing::Test {
protected:
    explicit Journey(const std::filesystem::path& certificateFolder = LocalPlatform::Certificates());
    /// With more scenarios beside the two, written into the content folder before the platform starts.
    explicit Journey(const std::function<void(const TempDirectory&)>& moreContent);
    void TearDown() override;

    /// Quits the player that is running, and starts one on the same data.
    void Start(const std::string& device = "tablet", std::vector<std::string> arguments = {});
    /// As `Start`, with a window on a display of the journey's own, its sound system as `environment` sets it.
    void StartWindowed(const std::string& device, std::vector<std::string> environment,
                       std::vector<std::string> arguments = {});
    /// As `Start`, in a mount namespace of its own, in which `cover` (an empty file, or another library) lies over the
    /// file that the loader finds under `library`'s name, as a broken installation would leave it. Only root may.
    void StartCovering(const char* library, const std::string& cover = "/dev/null",
                       const std::string& device = "tablet");
    /// As `Start`, in a mount namespace of its own, in which `cover` lies over `file`, such as a resolver's settings
    /// of the journey's own over /etc/resolv.conf. Only root may.
    void StartCoveringFile(const std::string& file, const std::string& cover, const std::string& device = "tablet");
    /// Where the loader finds a library of that name here.
    static std::string LoadedPath(const char* library);
    /// As `Start`, for a tool of nuvaro-devtools, with the tool's own options after the player's.
    void StartTool(const std::string& tool, const std::string& device = "tablet",
                   std::vector<std::string> options = {});
    /// Ends the script, and expects the program to end with `exitCode`.
    void Quit(int exitCode = 0);
    /// What the commands wrote, such as the readings of "frames".
    std::string Do(std::string_view script) { return _player->Do(script); }
    void ExpectErrorsAbout(std::string text) { _expectedErrors.push_back(std::move(text)); }
    void StorePreferences(const JsonObject& preferences) const;

    /// From the welcome screen.
    void EnterCode(std::string_view code);
    /// From the welcome screen to Home.
    void SignIn();
    /// A new session's "code" and "link".
    JsonValue NewSession(std::string_view options = "{}") const;

    /// From Home.
    void OpenScenario(std::string_view name = "Hall");
    void Download();
    /// From the details screen to the score card.
    void Play(std::string_view answer = "Left");
    /// From the score card to Home.
    void LeaveRun();

    /// Lets the player run until the condition holds, and throws when it has not after half a minute.
    void WaitFor(const std::function<bool()>& condition);
    /// The results that the platform has, once it has at least that many.
    JsonValue WaitForAttempts(std::size_t count = 1);
    JsonValue Admin(std::string_view path) const { return JsonValue::Parse(_platform.Get(path)); }
    /// Every panel's root, as the script command `tree` gives them.
    JsonValue Tree();
    /// The names of a scenario's downloaded files.
    std::vector<std::string> MediaFiles(const std::string& draftId = "1") const;

    TempDirectory _content;
    /// The speech-model archives that the platform serves.
    TempDirectory _voiceModels;
    TempDirectory _home;
    LocalPlatform _platform;
    std::optional<VirtualDisplay> _display;
    std::optional<PlayerProcess> _player;

private:
    std::vector<std::string> _expectedErrors;
    bool _isHeadset = false;
};

} // namespace ViviruZI::Testing
