/*
 * Puts a network from the lab, with an optional relay and impairment, under a role-play call, and
 * measures what the player then played and showed. The lab is set up by the first base class, so
 * it already exists when the call's script is written and can name the far namespace. A lab that
 * cannot be had does not throw: the reason is kept, the optionals stay empty, and `SetUp` turns it
 * into a skip. The two measurements read the mixer's raw output and the stage picture, so they
 * mean something only once the call has produced them.
 */
#include "lab-journeys/LabCall.h"

#include "Core/Files/Files.h"
#include "Engine/Graphics/Image.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ViviruZI::Testing {

InTheLab::InTheLab(const Crossing& crossing)
{
    _unavailable = crossing.Relay ? TurnRelay::Unavailable() : NetworkLab::Unavailable();
    // Stopping here leaves `_lab`, `_relay` and `_inside` empty, so whatever runs before the skip
    // has to cope without them.
    if (_unavailable)
        return;
    _lab.emplace(crossing.Lab);
    if (crossing.Relay)
        _relay.emplace(*_lab, *crossing.Relay);
    if (!crossing.Conditions.empty())
        _lab->Impair(crossing.Way, crossing.Conditions);
    // Entered last, once the network stands. As the last member it is also destroyed first, so the
    // thread leaves the namespace before the relay and the lab go.
    _inside.emplace(*_lab);
}

namespace {

std::string ScriptFor(const Crossing& crossing, const std::string& farEnd, const std::optional<NetworkLab>& lab,
                      std::string_view moreScript)
{
    auto script = JsonValue::Parse(PeerCall::WholeCall(farEnd)).AsObject();
    script.emplace_back("iceServers", JsonValue::Parse(crossing.IceServers));
    // The script is also written when the lab is unavailable, since construction comes before the
    // skip.
    if (lab)
        script.emplace_back("farEndNamespace", lab->Far());
    const auto more = JsonValue::Parse(moreScript);
    for (const auto& [key, value] : more.AsObject()) {
        // The object is a list of pairs, so appending alone would leave a key twice. With
        // {"hangUp": false} the default `hangUp` is removed before the new one goes in. As this
        // comes last, it can replace the ICE servers and the namespace too.
        std::erase_if(script, [&](const auto& member) { return member.first == key; });
        script.emplace_back(key, value);
    }
    return JsonValue(std::move(script)).Dump();
}

} // namespace

LabCall::LabCall(const Crossing& crossing, const std::string& farEnd, std::string_view moreScript)
    : InTheLab(crossing),
      PeerCall([&](const TempDirectory& content) {
          // `_lab` is ready because `InTheLab` is the earlier base. `_farEnd` is not yet
          // constructed at this point, hence the parameter.
          WriteRoleplay(content, Name, "71", ScriptFor(crossing, farEnd, _lab, moreScript));
      }),
      _farEnd(farEnd)
{
}

void LabCall::SetUp()
{
    if (_unavailable)
        GTEST_SKIP() << *_unavailable;
    if (_farEnd == "aiortc" && !HaveAiortc())
        GTEST_SKIP() << "No python3 with aiortc here: scripts/setup --tests installs it";
    if (_farEnd == "browser" && !NetworkLab::Has("chromium"))
        GTEST_SKIP() << "No chromium here: scripts/setup --tests installs it";
}

double LabCall::HolesInThePersonasVoice() const
{
    const auto bytes = Files::ReadAll(_home / "mixer.raw");
    std::vector<float> stereo(bytes.size() / sizeof(float));
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(float));
    // Frames in 10 ms. The samples are interleaved stereo, so a block spans twice as many floats;
    // at 48000 Hz that would be 480 frames and 960 floats. An incomplete block at the end is left
    // out.
    constexpr std::size_t Block = Rate / 100;
    constexpr int LongestHole = 30;
    // Each block: 1 sounds, 0 is digital zeros, -1 neither (quiet, or the edges of a sound).
    std::vector<int> blocks;
    for (std::size_t at = 0; at + 2 * Block <= stereo.size(); at += 2 * Block) {
        double energy = 0;
        bool zeros = true;
        for (std::size_t i = at; i < at + 2 * Block; ++i) {
            energy += double(stereo[i]) * stereo[i];
            zeros = zeros && stereo[i] == 0.0f;
        }
        // One sample other than zero is enough to keep a block from being a hole. Sounding means
        // that the RMS over both channels exceeds a quarter of `PersonaFloor`.
        blocks.push_back(zeros ? 0 : std::sqrt(energy / (2 * Block)) > PersonaFloor / 4 ? 1 : -1);
    }
    int sounding = 0;
    int holes = 0;
    for (std::size_t i = 0; i < blocks.size();) {
        if (blocks[i] == 1) {
            ++sounding;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < blocks.size() && blocks[end] == 0)
            ++end;
        // Both neighbours must sound: 1 1 0 0 1 has two hole blocks and three sounding ones, so
        // the result is 0.4, while 1 -1 0 0 1 has no hole.
        const bool between = i > 0 && blocks[i - 1] == 1 && end < blocks.size() && blocks[end] == 1;
        if (end > i && between && end - i <= LongestHole)
            holes += static_cast<int>(end - i);
        // A quiet block leaves `end` at `i`, so the step of at least one keeps the loop moving.
        i = std::max(end, i + 1);
    }
    // A recording without any sound gives 0 as well, so a low share alone does not prove that
    // there was a voice.
    return sounding + holes ? static_cast<double>(holes) / (sounding + holes) : 0;
}

bool LabCall::StageShowsTheFarEndsPicture() const
{
    const auto picture = Engine::Image::Load(Stage());
    if (!picture)
        return false;
    if (_farEnd == "browser") {
        const auto [green, looked] = PixelsLike(
            *picture,
            [](const Engine::Color32& pixel) { return pixel.G > 2 * pixel.R + 40 && pixel.G > 2 * pixel.B + 40; }, 0.3);
        // More than 80 % of the pixels looked at: of 1000, at least 801. With none looked at the
        // answer is false.
        return green > looked * 8 / 10;
    }
    const auto near = [](const Engine::Color32& pixel, int r, int g, int b) {
        return std::abs(pixel.R - r) < 25 && std::abs(pixel.G - g) < 25 && std::abs(pixel.B - b) < 25;
    };
    const auto [skin, looked] = PixelsLike(*picture, [&](const auto& pixel) { return near(pixel, 232, 190, 160); }, 0);
    const auto [ground, _] = PixelsLike(*picture, [&](const auto& pixel) { return near(pixel, 38, 52, 74); }, 0);
    // Both colours are needed, each on more than a twenty-fifth of the pixels: of 1000, at least
    // 41. A picture of the bare ground does not pass.
    return skin > looked / 25 && ground > looked / 25;
}

std::string FarEndName(const ::testing::TestParamInfo<const char*>& info)
{
    return info.param[0] == 'a' ? "Aiortc" : "Browser";
}

std::string CrossingName(const ::testing::TestParamInfo<std::tuple<Crossing, const char*>>& info)
{
    // GoogleTest takes only letters, digits and underscores in these names, so a crossing's `Name`
    // must keep to them.
    return std::string(std::get<0>(info.param).Name) + "With" +
           FarEndName(::testing::TestParamInfo<const char*>(std::get<1>(info.param), info.index));
}

} // namespace ViviruZI::Testing
