#include "Core/Files/Files.h"
#include "Engine/Audio/WavFile.h"
#include "Engine/Graphics/Image.h"
#include "journeys/Journey.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace ViviruZI::Testing {
namespace {

// The far end is a headless Chromium's own peer connection, which shares no code with the player. Its fake
// microphone plays a tone of 440 Hz while the persona speaks; the trainee's microphone plays one of 700 Hz.
constexpr int Rate = 48000;
constexpr double PersonaHertz = 440;
constexpr double TraineeHertz = 700;
/// What the page's analyser must hear of the trainee's tone at its loudest, in dB of full scale, and what the mixer
/// must put out of the persona's, as a root-mean-square level.
constexpr double TraineeFloorDecibels = -30;
constexpr double PersonaFloor = 0.05;
/// How soon after the call ended at the player the far end must know.
constexpr std::int64_t FarEndKnowsMilliseconds = 2000;

constexpr const char* HangsUp = "Browser call";
constexpr const char* Stays = "Browser call without end";
constexpr const char* NoIce = "Browser call without ICE";
constexpr const char* Silent = "A silent service";

void BrowserContent(const TempDirectory& content)
{
    const auto face = Engine::Image(192, 128, {90, 70, 60, 255}).EncodePng();
    const auto write = [&](const char* name, const char* id, const char* conversation) {
        content.Write(fmt::format("{}/face.png", id), face);
        content.Write(fmt::format("{}/scenario.json", id), fmt::format(R"({{
            "id": "{0}01", "draftId": "{0}", "name": "{1}", "kind": "ROLEPLAY", "imageUrl": "face.png",
            "primaryLocale": "EN", "locales": ["EN"], "directlyAccessible": true, "scenes": [],
            "roleplay": {{"personaName": "Dana", "briefing": "Dana's pallets are late. Own the problem.",
                          "maxDurationSeconds": 180, "conversation": {2}}}
        }})",
                                                                       id, name, conversation));
    };
    write(HangsUp, "21", R"({"farEnd": "browser", "waitForTraineeSeconds": 5,
        "persona": ["Hello, I am Dana. My pallets are late again.", "Thank you, that helps. Goodbye."]})");
    write(Stays, "22", R"({"farEnd": "browser", "hangUp": false, "waitForTraineeSeconds": 600})");
    write(NoIce, "23", R"({"farEnd": "browser", "withholdCandidates": true})");
    write(Silent, "24", R"({"silent": true})");
}

/// The avatar service's own account of its calls, over HTTPS that the local authority vouches for.
JsonValue AvatarConversations(const std::string& apiBase)
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    const auto url = apiBase.substr(0, apiBase.size() - 3) + "/admin/conversations";
    const auto authority = (LocalPlatform::Certificates() / "ca.pem").string();
    std::string body;
    const curl_write_callback append = [](char* data, std::size_t, std::size_t size, void* body) {
        static_cast<std::string*>(body)->append(data, size);
        return size;
    };
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_CAINFO, authority.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    if (const CURLcode result = curl_easy_perform(handle.get()); result != CURLE_OK)
        throw std::runtime_error(fmt::format("GET {} failed: {}", url, curl_easy_strerror(result)));
    return JsonValue::Parse(body);
}

/// The share of a block's energy at one frequency, and its root-mean-square level.
std::pair<double, double> ToneOf(std::span<const float> block, double frequency)
{
    double real = 0;
    double imaginary = 0;
    double energy = 0;
    for (size_t i = 0; i < block.size(); ++i) {
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / Rate;
        real += block[i] * std::cos(phase);
        imaginary += block[i] * std::sin(phase);
        energy += double(block[i]) * block[i];
    }
    if (energy <= 1e-9)
        return {0, 0};
    return {2 * (real * real + imaginary * imaginary) / (static_cast<double>(block.size()) * energy),
            std::sqrt(energy / static_cast<double>(block.size()))};
}

class BrowserPeer : public Journey {
protected:
    BrowserPeer() : Journey(BrowserContent) { ExpectErrorsAbout("[Anam] reason=roleplay-audio"); }

    /// In a window whose sound goes to a file, with the trainee's tone as the microphone.
    void StartCall(const std::string& device)
    {
        std::vector<float> tone(static_cast<size_t>(120 * Rate));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.05f *
                      static_cast<float>(std::sin(2 * std::numbers::pi * TraineeHertz * static_cast<double>(i) / Rate));
        Engine::WavFile::WriteMono(_home / "trainee.wav", tone, Rate);
        StartWindowed(device, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (_home / "mixer.raw").string()},
                      {"--microphone", (_home / "trainee.wav").string()});
        SignIn();
    }

    void OpenIntroduction(std::string_view name)
    {
        OpenScenario(name);
        Do("wait text=AI roleplay\n click text=Start scenario\n click text=Allow microphone\n wait #roleplay-start");
    }

    /// The call that the avatar service held last, once it has ended there and its far end has had time to see
    /// what the player closed.
    JsonValue LastConversation()
    {
        const auto apiBase = Admin("avatar-service")["apiBase"].ToText();
        // Over HTTPS, and so the signalling over WSS.
        EXPECT_TRUE(apiBase.starts_with("https://")) << apiBase;
        WaitFor([&] {
            const auto conversations = AvatarConversations(apiBase);
            return !conversations.AsArray().empty() && conversations.AsArray().back()["ended"].AsBool();
        });
        Do("sleep 2.5");
        return AvatarConversations(apiBase).AsArray().back();
    }

    std::string EndReason()
    {
        std::string reason;
        WaitFor([&] {
            const auto attempts = Admin("roleplay-attempts");
            reason = attempts.AsArray().empty() ? "" : attempts.AsArray().back()["endReason"].ToText();
            return !reason.empty();
        });
        return reason;
    }

    /// The data channel closed, and DTLS with it, soon after the call ended at the player.
    static void ExpectTheFarEndKnewAtOnce(const JsonValue& conversation)
    {
        const auto ended = conversation["socketClosedAt"].AsInt64();
        ASSERT_TRUE(conversation["channelClosedAt"].IsInteger()) << conversation.Dump();
        EXPECT_LT(conversation["channelClosedAt"].AsInt64() - ended, FarEndKnowsMilliseconds) << conversation.Dump();
        EXPECT_TRUE(std::ranges::any_of(conversation["states"].AsArray(), [&](const JsonValue& state) {
            return state["state"].ToText() == "dtls closed" && state["at"].AsInt64() - ended < FarEndKnowsMilliseconds;
        })) << conversation.Dump();
    }

    /// The persona's tone in what the mixer put out: its share of all the sound, and its level in the loudest tenth of
    /// a second. The share is over the whole call, since a backlog cut back joins the tone to itself a little further
    /// on and the tenth of a second around that join holds the tone out of phase with itself.
    std::pair<double, double> PersonaInTheMixer() const
    {
        const auto bytes = Files::ReadAll(_home / "mixer.raw");
        std::vector<float> stereo(bytes.size() / sizeof(float));
        std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(float));
        double toneEnergy = 0;
        double energy = 0;
        double loudest = 0;
        std::vector<float> mono(Rate / 10);
        for (size_t at = 0; at + mono.size() * 2 <= stereo.size(); at += mono.size() * 2) {
            for (size_t i = 0; i < mono.size(); ++i)
                mono[i] = 0.5f * (stereo[at + 2 * i] + stereo[at + 2 * i + 1]);
            const auto [share, level] = ToneOf(mono, PersonaHertz);
            toneEnergy += share * level * level;
            energy += level * level;
            loudest = std::max(loudest, level);
        }
        return {energy > 0 ? toneEnergy / energy : 0, loudest};
    }
};

class BrowserPeerOn : public BrowserPeer, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrowserPeerOn, AWholeCallWithABrowserAtTheFarEnd)
{
    StartCall(GetParam());
    OpenIntroduction(HangsUp);
    const auto stage = _home / "stage.png";
    Do(fmt::format(R"(click #roleplay-start
                      wait-log [Anam] first audible sound
                      wait-log [Anam] video texture #
                      sleep 1
                      screenshot {}
                      wait-log [Anam] the persona asked to hang up
                      wait-log [roleplay] score panel up)",
                   stage.string()));
    EXPECT_EQ(EndReason(), "PERSONA_ENDED");
    const auto conversation = LastConversation();
    EXPECT_EQ(conversation["farEnd"].ToText(), "browser");
    EXPECT_FALSE(conversation["candidateBeforeOffer"].AsBool());
    EXPECT_GT(conversation["inboundAudio"]["packets"].AsInt(), 100) << conversation.Dump();
    // Sound stamped by when it was handed over rather than by its own length overlaps, and the browser drops it.
    EXPECT_LE(conversation["inboundAudio"]["discarded"].AsInt(), conversation["inboundAudio"]["packets"].AsInt() / 50)
        << conversation.Dump();
    EXPECT_NEAR(conversation["traineeTone"]["hertz"].AsDouble(), TraineeHertz, 15) << conversation.Dump();
    EXPECT_GT(conversation["traineeTone"]["decibels"].AsDouble(), TraineeFloorDecibels) << conversation.Dump();
    ExpectTheFarEndKnewAtOnce(conversation);

    const auto [share, level] = PersonaInTheMixer();
    EXPECT_GT(share, 0.8);
    EXPECT_GT(level, PersonaFloor);

    // The browser's fake camera draws on green: the middle of the view is its picture, on the stage.
    const auto picture = Engine::Image::Load(stage);
    ASSERT_TRUE(picture);
    int green = 0;
    int looked = 0;
    for (int y = picture->Height() * 3 / 10; y < picture->Height() * 7 / 10; y += 8)
        for (int x = picture->Width() * 3 / 10; x < picture->Width() * 7 / 10; x += 8, ++looked) {
            const auto pixel = picture->At(x, y);
            green += pixel.G > 2 * pixel.R + 40 && pixel.G > 2 * pixel.B + 40;
        }
    EXPECT_GT(green, looked * 8 / 10) << green << " of " << looked;
}

INSTANTIATE_TEST_SUITE_P(On, BrowserPeerOn, ::testing::Values("tablet", "quest"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(BrowserPeer, TheTraineeLeavesAndTheBrowserLearnsAtOnce)
{
    StartCall("tablet");
    OpenIntroduction(Stays);
    Do(R"(click #roleplay-start
          wait-log [Anam] first audible sound
          click #roleplay-close
          wait-log [roleplay] score panel up)");
    EXPECT_EQ(EndReason(), "TRAINEE_LEFT");
    ExpectTheFarEndKnewAtOnce(LastConversation());
}

TEST_F(BrowserPeer, AFarEndThatNeverAnswersIceEndsTheCall)
{
    ExpectErrorsAbout("[Anam] the connection never came up");
    StartCall("tablet");
    OpenIntroduction(NoIce);
    Do(R"(click #roleplay-start
          wait-log [Anam] negotiated
          sleep 15
          wait-log [Anam] the connection never came up
          wait-log [roleplay] score panel up)");
    EXPECT_EQ(EndReason(), "CONNECTION_LOST");
}

/// It takes the socket and the offer and then says nothing: the call ends at the session's bound, not the cap's.
TEST_F(BrowserPeer, ASilentServiceEndsTheCallAtItsBound)
{
    ExpectErrorsAbout("[Anam] the avatar service never answered the offer (20 s)");
    StartCall("tablet");
    OpenIntroduction(Silent);
    Do(R"(click #roleplay-start
          wait-log [Anam] the socket opened
          sleep 15
          wait-log [Anam] the avatar service never answered the offer (20 s)
          wait-log [roleplay] score panel up)");
    EXPECT_EQ(EndReason(), "CONNECTION_LOST");
}

} // namespace
} // namespace ViviruZI::Testing
