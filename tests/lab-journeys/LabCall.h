#pragma once

#include "Core/Support/NetworkLab.h"
#include "Core/Support/TurnRelay.h"
#include "journeys/PeerCall.h"

#include <optional>
#include <string>
#include <tuple>

namespace ViviruZI::Testing {

/// How a call crosses the lab: the network, the relay in its router (if any), and the ICE servers that the session
/// hands the player.
struct Crossing {
    const char* Name;
    NetworkLab::Options Lab;
    std::optional<TurnRelay::Options> Relay;
    /// `iceServers` of the client configuration, as JSON text.
    std::string IceServers = "[]";
    /// What the wire does for the whole call, and which way ("up", "down" or "both").
    std::string Conditions;
    /// More of the conversation's script, as JSON text: how the far end behaves.
    std::string FarEnd = "{}";
    const char* Way = "both";
};

/// Its name, in place of its bytes, where a test names its parameter.
inline void PrintTo(const Crossing& crossing, std::ostream* out)
{
    *out << crossing.Name;
}

/// The lab, and the journey's thread inside its near namespace, from before the journey's platform starts to after it
/// ended: a base that comes before the journey's own, so that the platform and all it starts are in near.
class InTheLab {
protected:
    explicit InTheLab(const Crossing& crossing);

    std::optional<std::string> _unavailable;
    std::optional<NetworkLab> _lab;
    std::optional<TurnRelay> _relay;

private:
    std::optional<NetworkLab::Inside> _inside;
};

/// A role-play call whose far end (aiortc's, or Chromium's) answers from the far side of the lab, through the
/// crossing's network: the player, the local platform and the avatar service are in near, and only the media crosses.
class LabCall : protected InTheLab, public PeerCall {
protected:
    static constexpr const char* Name = "Dana across the lab";
    /// The grown picture, as the player logs its texture.
    static constexpr const char* GrownPicture = "400x300";
    /// Starts the role-play and follows its call up to the answer a step at a time, so that each wait of the script
    /// covers one step: on a busy machine a slow microphone, the session and the answer together outlast a single one.
    static constexpr const char* StartRoleplay =
        "click #roleplay-start\n wait-log [Anam] engine in\n wait-log [Anam] negotiated";

    LabCall(const Crossing& crossing, const std::string& farEnd, std::string_view moreScript = "{}");
    void SetUp() override;

    /// The persona's voice in what the mixer put out, block by block of 10 ms: the share of it that is holes, each a
    /// run of exact digital zeros of at most 300 ms between two blocks that sound (so not the pauses between lines).
    double HolesInThePersonasVoice() const;

    /// Whether the stage shows the far end's picture: the drawn face on its ground (aiortc), or the browser's green.
    bool StageShowsTheFarEndsPicture() const;

    std::string _farEnd;
};

/// The call across a crossing, with the far end that the parameter names ("aiortc" or "browser").
class CrossingCall : public LabCall, public ::testing::WithParamInterface<std::tuple<Crossing, const char*>> {
protected:
    CrossingCall() : LabCall(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<0>(GetParam()).FarEnd) {}
};

/// Both far ends, and the names of the tests that take them.
inline auto FarEnds()
{
    return ::testing::Values("aiortc", "browser");
}
std::string FarEndName(const ::testing::TestParamInfo<const char*>& info);
std::string CrossingName(const ::testing::TestParamInfo<std::tuple<Crossing, const char*>>& info);

} // namespace ViviruZI::Testing
