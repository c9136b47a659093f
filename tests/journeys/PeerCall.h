#pragma once

#include "Engine/Graphics/Image.h"
#include "journeys/Journey.h"

#include <span>
#include <string>
#include <utility>

namespace ViviruZI::Testing {

/// A role-play call whose far end is a peer connection that shares no code with the player's: its voice is a tone of
/// `PersonaHertz` while the persona speaks, and the trainee's microphone plays one of `TraineeHertz`.
class PeerCall : public Journey {
protected:
    static constexpr int Rate = 48000;
    static constexpr double PersonaHertz = 440;
    static constexpr double TraineeHertz = 700;
    /// What the far end must hear of the trainee's tone at its loudest, in dB of full scale, and what the mixer must
    /// put out of the persona's, as a root-mean-square level.
    static constexpr double TraineeFloorDecibels = -30;
    static constexpr double PersonaFloor = 0.05;

    explicit PeerCall(const std::function<void(const TempDirectory&)>& content);

public:
    /// The conversation of a whole call with that far end: the persona greets, waits for the trainee, answers and
    /// hangs up.
    static std::string WholeCall(std::string_view farEnd);

protected:
    /// The whole call of the role-play `name` on `device`, with its transcript, up to the verdict: the trainee's tone
    /// heard at the far end, the persona's in the mixer, and the far end told at once. Gives the service's account of
    /// it; the stage, in the middle of the call, is at `Stage()`.
    JsonValue HoldAWholeCall(const std::string& device, std::string_view name);
    std::filesystem::path Stage() const { return _home / "stage.png"; }

    /// In a window whose sound goes to a file, with the trainee's tone as the microphone.
    void StartCall(const std::string& device);
    /// The same with this sound, single-channel at `Rate`, as the microphone.
    void StartCall(const std::string& device, const std::vector<float>& microphone);
    void OpenIntroduction(std::string_view name);
    /// The avatar service's own account of its calls.
    JsonValue Conversations();
    /// The call that the avatar service held last, once it has ended there and its far end has had time to see
    /// what the player closed.
    JsonValue LastConversation();
    std::string EndReason();
    /// The data channel closed, and DTLS with it, as the call ended at the player: before the far end would have
    /// closed them by itself.
    static void ExpectTheFarEndKnewAtOnce(const JsonValue& conversation);
    /// The persona's tone in what the mixer put out: its share of all the sound, and its level in the loudest tenth of
    /// a second. The share is over the whole call, since a backlog cut back joins the tone to itself a little further
    /// on and the tenth of a second around that join holds the tone out of phase with itself.
    std::pair<double, double> PersonaInTheMixer() const;
    /// Of the pixels looked at, every eighth across and down, how many are as `wanted` says: within `margin` of each
    /// edge left out.
    template <typename Wanted>
    static std::pair<int, int> PixelsLike(const Engine::Image& picture, Wanted wanted, double margin)
    {
        int found = 0;
        int looked = 0;
        const auto from = [&](int size) { return static_cast<int>(size * margin); };
        for (int y = from(picture.Height()); y < picture.Height() - from(picture.Height()); y += 8)
            for (int x = from(picture.Width()); x < picture.Width() - from(picture.Width()); x += 8, ++looked)
                found += wanted(picture.At(x, y));
        return {found, looked};
    }
};

/// Whether the avatar service can start its aiortc far end: some Python it looks for has aiortc.
bool HaveAiortc();

/// A role-play of the persona Dana whose call goes as `conversation` says.
void WriteRoleplay(const TempDirectory& content, const char* name, const char* id, std::string_view conversation);

/// The share of a block's energy at one frequency, and its root-mean-square level.
std::pair<double, double> ToneOf(std::span<const float> block, double frequency, int rate);

} // namespace ViviruZI::Testing
