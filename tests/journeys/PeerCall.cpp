/*
 * Drives a role-play call from the player's window and checks it from both ends. The trainee's
 * side is a generated tone written to a file that the player takes as its microphone; the
 * persona's side is read back from the file into which SDL writes the mixed sound. What the far
 * end heard and when its connection closed come from the avatar service's admin route, fetched
 * with libcurl. A call has to be started, introduced and ended in that order before its account
 * and the mixer's file are worth judging.
 */
#include "journeys/PeerCall.h"

#include "Core/Files/Files.h"
#include "Engine/Audio/WavFile.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

namespace ViviruZI::Testing {

// Correlates the block with a cosine and a sine of the frequency, which finds the tone whatever
// its phase. A pure sine of amplitude A over N samples gives a squared sum of (A·N/2)² and an
// energy of A²·N/2, so the share comes to 1 and the level to A/√2. This is exact for whole
// periods: a tenth of a second at 48000 Hz holds 44 of the 440 Hz tone.
std::pair<double, double> ToneOf(std::span<const float> block, double frequency, int rate)
{
    double real = 0;
    double imaginary = 0;
    double energy = 0;
    for (size_t i = 0; i < block.size(); ++i) {
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        real += block[i] * std::cos(phase);
        imaginary += block[i] * std::sin(phase);
        energy += double(block[i]) * block[i];
    }
    // Silence, or an empty block, would otherwise divide by zero.
    if (energy <= 1e-9)
        return {0, 0};
    return {2 * (real * real + imaginary * imaginary) / (static_cast<double>(block.size()) * energy),
            std::sqrt(energy / static_cast<double>(block.size()))};
}

PeerCall::PeerCall(const std::function<void(const TempDirectory&)>& content) : Journey(content)
{
    // Each call's audio report is logged at error level, so a call that goes well writes this line
    // too.
    ExpectErrorsAbout("[Anam] reason=roleplay-audio");
}

bool HaveAiortc()
{
    // The `python3` on the path may be another one than the system's, so both are tried; the shell
    // gives 0 if either can import the module.
    return std::system("python3 -c 'import aiortc' >/dev/null 2>&1 || /usr/bin/python3 -c 'import aiortc' "
                       ">/dev/null 2>&1") == 0;
}

void WriteRoleplay(const TempDirectory& content, const char* name, const char* id, std::string_view conversation)
{
    content.Write(fmt::format("{}/face.png", id), Engine::Image(192, 128, {90, 70, 60, 255}).EncodePng());
    // Doubled braces are literal ones to fmt. The id is the draft's with 01 behind it, "11"
    // becoming "1101", and `conversation` goes in unquoted, so it must be JSON already.
    content.Write(fmt::format("{}/scenario.json", id), fmt::format(R"({{
            "id": "{0}01", "draftId": "{0}", "name": "{1}", "kind": "ROLEPLAY", "imageUrl": "face.png",
            "primaryLocale": "EN", "locales": ["EN"], "directlyAccessible": true, "scenes": [],
            "roleplay": {{"personaName": "Dana", "briefing": "Dana's pallets are late. Own the problem.",
                          "maxDurationSeconds": 180, "conversation": {2}}}
        }})",
                                                                   id, name, conversation));
}

void PeerCall::StartCall(const std::string& device)
{
    // Two minutes of tone. An amplitude of 0.05 peaks at -26 dB of full scale and has a
    // root-mean-square level of -29 dB, little above `TraineeFloorDecibels`, so a loss of a few
    // decibels on the way shows.
    std::vector<float> tone(static_cast<size_t>(120 * Rate));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] =
            0.05f * static_cast<float>(std::sin(2 * std::numbers::pi * TraineeHertz * static_cast<double>(i) / Rate));
    StartCall(device, tone);
}

void PeerCall::StartCall(const std::string& device, const std::vector<float>& microphone)
{
    Engine::WavFile::WriteMono(_home / "trainee.wav", microphone, Rate);
    // SDL's disk driver writes the mixed sound to this file instead of a device, and
    // `PersonaInTheMixer` reads it from there.
    StartWindowed(device, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (_home / "mixer.raw").string()},
                  {"--microphone", (_home / "trainee.wav").string()});
    SignIn();
}

void PeerCall::OpenIntroduction(std::string_view name)
{
    OpenScenario(name);
    // The script waits for the microphone question, so this is for a player that has not been
    // granted the microphone yet.
    Do("wait text=AI roleplay\n click text=Start scenario\n click text=Allow microphone\n wait #roleplay-start");
}

namespace {

// The persona's lines in `WholeCall` and the transcript that `HoldAWholeCall` waits for are these
// same strings, so the two cannot drift apart.
constexpr const char* Greeting = "Hello, I am Dana. My pallets are late again.";
constexpr const char* Goodbye = "Thank you, that helps. Goodbye.";

} // namespace

std::string PeerCall::WholeCall(std::string_view farEnd)
{
    return JsonValue(JsonObject{{"farEnd", std::string(farEnd)},
                                {"waitForTraineeSeconds", 5},
                                {"persona", JsonArray{Greeting, Goodbye}}})
        .Dump();
}

JsonValue PeerCall::HoldAWholeCall(const std::string& device, std::string_view name)
{
    StartCall(device);
    OpenIntroduction(name);
    // The role-play must have been written with `WholeCall`, or these texts and the hang-up never
    // come. The screenshot waits until sound and video have both begun.
    Do(fmt::format(R"(click #roleplay-start
                      wait-log [Anam] first audible sound
                      wait-log [Anam] video texture #
                      sleep 1
                      screenshot {}
                      wait text={}
                      wait text={}
                      wait-log [Anam] the persona asked to hang up
                      wait-log [roleplay] score panel up)",
                   Stage().string(), Greeting, Goodbye));
    EXPECT_EQ(EndReason(), "PERSONA_ENDED");
    auto conversation = LastConversation();
    EXPECT_FALSE(conversation["candidateBeforeOffer"].AsBool());
    EXPECT_GT(conversation["inboundAudio"]["packets"].AsInt(), 100) << conversation.Dump();
    EXPECT_NEAR(conversation["traineeTone"]["hertz"].AsDouble(), TraineeHertz, 15) << conversation.Dump();
    EXPECT_GT(conversation["traineeTone"]["decibels"].AsDouble(), TraineeFloorDecibels) << conversation.Dump();
    ExpectTheFarEndKnewAtOnce(conversation);
    const auto [share, level] = PersonaInTheMixer();
    EXPECT_GT(share, 0.8);
    EXPECT_GT(level, PersonaFloor);
    return conversation;
}

JsonValue PeerCall::Conversations()
{
    const auto apiBase = Admin("avatar-service")["apiBase"].ToText();
    // Over HTTPS, and so the signalling over WSS.
    EXPECT_TRUE(apiBase.starts_with("https://")) << apiBase;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    // The admin path replaces the last three characters of `apiBase`, so this address depends on
    // the length of that ending.
    const auto url = apiBase.substr(0, apiBase.size() - 3) + "/admin/conversations";
    const auto authority = (LocalPlatform::Certificates() / "ca.pem").string();
    std::string body;
    // The type is spelled out because `curl_easy_setopt` is variadic and would not turn a lambda
    // into a function pointer. Returning anything but `size` would make libcurl abort the
    // transfer.
    const curl_write_callback append = [](char* data, std::size_t, std::size_t size, void* body) {
        static_cast<std::string*>(body)->append(data, size);
        return size;
    };
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    // The local service's certificate is checked against the tests' own authority, which the
    // system's store need not know.
    curl_easy_setopt(handle.get(), CURLOPT_CAINFO, authority.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    if (const CURLcode result = curl_easy_perform(handle.get()); result != CURLE_OK)
        throw std::runtime_error(fmt::format("GET {} failed: {}", url, curl_easy_strerror(result)));
    return JsonValue::Parse(body);
}

JsonValue PeerCall::LastConversation()
{
    WaitFor([&] {
        const auto conversations = Conversations();
        return !conversations.AsArray().empty() && conversations.AsArray().back()["ended"].AsBool();
    });
    // The far end goes on recording how its connection closes after the call counts as ended, so
    // the account is fetched afresh after a pause.
    Do("sleep 2.5");
    return Conversations().AsArray().back();
}

std::string PeerCall::EndReason()
{
    std::string reason;
    WaitFor([&] {
        const auto attempts = Admin("roleplay-attempts");
        // An attempt still running gives an empty reason, which keeps the wait going.
        reason = attempts.AsArray().empty() ? "" : attempts.AsArray().back()["endReason"].ToText();
        return !reason.empty();
    });
    return reason;
}

void PeerCall::ExpectTheFarEndKnewAtOnce(const JsonValue& conversation)
{
    // Once the call has ended here, the far end lingers a few seconds and then closes by itself: what it learned before
    // then, the player told it. The teardown resets the channel and waits a second for the far end to answer before it
    // ends DTLS; a far end too slow for that, as aiortc is on a loaded machine, learns of the end from the
    // close_notify.
    const auto closedItself = conversation["closedItselfAt"].IsInteger() ? conversation["closedItselfAt"].AsInt64()
                                                                         : std::numeric_limits<std::int64_t>::max();
    // The channel's closing only has to be on record; the time is compared for DTLS alone. Without
    // a `closedItselfAt` the limit is the largest integer, so a recorded DTLS closing counts as
    // early enough.
    ASSERT_TRUE(conversation["channelClosedAt"].IsInteger()) << conversation.Dump();
    EXPECT_TRUE(std::ranges::any_of(conversation["states"].AsArray(), [&](const JsonValue& state) {
        return state["state"].ToText() == "dtls closed" && state["at"].AsInt64() < closedItself;
    })) << conversation.Dump();
}

std::pair<double, double> PeerCall::PersonaInTheMixer() const
{
    const auto bytes = Files::ReadAll(_home / "mixer.raw");
    std::vector<float> stereo(bytes.size() / sizeof(float));
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(float));
    double toneEnergy = 0;
    double energy = 0;
    double loudest = 0;
    std::vector<float> mono(Rate / 10);
    // The file is read as interleaved stereo floats. Each step takes 4800 frames, 9600 floats, and
    // leaves out an incomplete block at the end.
    for (size_t at = 0; at + mono.size() * 2 <= stereo.size(); at += mono.size() * 2) {
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = 0.5f * (stereo[at + 2 * i] + stereo[at + 2 * i + 1]);
        const auto [share, level] = ToneOf(mono, PersonaHertz, Rate);
        // Weighting by power keeps silent blocks from diluting the share: pure tone at level 0.2
        // and other sound at level 0.1 give 0.04 / 0.05, or 0.8.
        toneEnergy += share * level * level;
        energy += level * level;
        loudest = std::max(loudest, level);
    }
    return {energy > 0 ? toneEnergy / energy : 0, loudest};
}

} // namespace ViviruZI::Testing
