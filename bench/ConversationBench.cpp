// A role-play call on loopback against the local platform's avatar service: how long from the start of the session to
// the persona's first audible word, and how long a click takes from mouth to ear each way. The limit is a plain pair
// of peer connections in this same run, which carry the same click with nothing of ours around them. The same clicks
// go to a far end that is a headless browser's peer connection, against a plain pair of that browser's own peers.

#include "AiConversation/AnamSession.h"
#include "Application/Support/ConversationCall.h"
#include "Core/Async/MainLoop.h"
#include "Core/Log.h"
#include "Core/Support/TempDirectory.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/WavFile.h"
#include "Engine/Rtc/PeerConnection.h"
#include "Measures.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace ViviruZI {
namespace {

/// Each call's clicks reach a browser 15 ms sooner or later than another call's, as the two ends' audio clocks happen
/// to meet, and so do those of the browser's own pair: three rounds read 1.1 to 1.35 of the pair on one commit.
constexpr int Rounds = 5;
constexpr int Rate = 48000;
/// The trainee's clicks in the microphone: the first this many seconds in, the rest about one a second, far enough
/// apart that each is heard before the next. Five rounds give a median up to 50 of them, where one a round swung by
/// 25 %. A click waits up to 20 ms for the rest of its codec frame: a whole second apart, every click of a call would
/// fall at the same place in its frame and take the same wait, and 2.2 ms more sets the ten all over a frame.
constexpr double ClickInMicrophone = 5;
constexpr int ClicksInMicrophone = 10;
constexpr double ClicksApart = 1.0022;

/// Wall-clock times at which loud sound set off in the speaker's output.
struct EarOnsets {
    std::mutex Lock;
    std::vector<std::int64_t> Times; // guarded by Lock
    /// Whether the speaker has been quiet since the last onset. The codec smears a little of a click into the block
    /// before its peak, which is neither quiet nor loud, and leaves this as it was.
    bool Armed = true;        // the audio thread's
    double FirstAudible = -1; // guarded by Lock; milliseconds of the wall clock
};

struct Round {
    double FirstWord = 0;
    /// For each of the trainee's clicks that the far end heard.
    std::vector<double> ToService;
    double ToTrainee = 0;
};

/// A call whose far end is our own stack, or ("browser") a headless browser's peer connection; for the browser, also
/// the clicks of its own plain pair of peers, measured by the same service.
Round MeasureCall(const std::filesystem::path& microphone, const std::string& farEnd,
                  std::vector<double>* browserPair = nullptr)
{
    Testing::ConversationCall call(
        fmt::format(R"({{"persona": ["Hi.", "Bye."], "waitForTraineeSeconds": 600, "hangUp": false,
                        "clickAtSeconds": 3, "farEnd": "{}"}})",
                    farEnd),
        microphone);
    auto attempt = call.Start();
    auto ear = std::make_shared<EarOnsets>();
    auto tap = Engine::AudioMixer::Instance().AddTap([ear](std::span<const float> block) {
        float peak = 0;
        double squares = 0;
        for (float sample : block) {
            peak = std::max(peak, std::abs(sample));
            squares += double(sample) * sample;
        }
        std::lock_guard lock(ear->Lock);
        if (ear->FirstAudible < 0 && std::sqrt(squares / static_cast<double>(block.size())) > 0.01)
            ear->FirstAudible = static_cast<double>(WallMilliseconds());
        if (peak > 0.5 && ear->Armed) {
            ear->Times.push_back(WallMilliseconds());
            ear->Armed = false;
        } else if (peak < 0.05) {
            ear->Armed = true;
        }
    });
    auto& session = call.NewSession(attempt);
    session.SetVolume(1);
    const auto started = WallMilliseconds();
    session.Begin();
    call.RunUntil([&] {
        std::lock_guard lock(ear->Lock);
        return ear->FirstAudible > 0;
    });
    call.RunFor(std::chrono::milliseconds(
        static_cast<int>((ClickInMicrophone + (ClicksInMicrophone - 1) * ClicksApart) * 1000) + 1500));
    auto conversation = call.AvatarService("/admin/conversations")[0];
    session.Leave();
    if (browserPair) {
        const auto pair = call.AvatarService("/admin/browser-pair");
        if (!pair["delays"].IsArray())
            throw std::runtime_error("the browser's plain pair could not be measured: " + pair.Dump());
        if (pair["delays"].AsArray().empty())
            throw std::runtime_error("the browser's plain pair heard no click");
        for (const auto& delay : pair["delays"].AsArray())
            browserPair->push_back(delay.AsDouble());
    }

    Round round;
    std::lock_guard lock(ear->Lock);
    round.FirstWord = ear->FirstAudible - static_cast<double>(started);
    // Each click is matched with the first onset after it and before the next; one that was not heard has none.
    const auto& onsets = conversation["traineeOnsets"].AsArray();
    for (int click = 0; click < ClicksInMicrophone; ++click) {
        const auto spoken = static_cast<double>(started) + (ClickInMicrophone + click * ClicksApart) * 1000;
        const auto heard = std::ranges::find_if(onsets, [&](const JsonValue& onset) {
            const auto at = static_cast<double>(onset.AsInt64());
            return at > spoken - 100 && at < spoken + ClicksApart * 1000 - 100;
        });
        if (heard != onsets.end())
            round.ToService.push_back(static_cast<double>(heard->AsInt64()) - spoken);
    }
    const auto clickSent = conversation["clickSentAt"].AsInt64();
    for (auto onset : ear->Times)
        if (onset >= clickSent) {
            round.ToTrainee = static_cast<double>(onset - clickSent);
            break;
        }
    return round;
}

/// Waits on the real clock.
template <typename T>
T AwaitOn(MainLoop& loop, Task<T> task)
{
    while (!task.IsCompleted()) {
        loop.AdvanceFrame();
        loop.WaitForPost(2ms);
    }
    return task.Get();
}

void AwaitOn(MainLoop& loop, Task<> task)
{
    while (!task.IsCompleted()) {
        loop.AdvanceFrame();
        loop.WaitForPost(2ms);
    }
    task.Get();
}

/// The same click over two bare peer connections: pushed in 20 ms blocks, heard when the far end has it.
double MeasurePlainPair()
{
    MainLoop loop;
    auto caller = Engine::PeerConnection::Create({});
    auto callee = Engine::PeerConnection::Create({});
    Subscriptions wiring;
    wiring += caller->LocalCandidate.Subscribe(
        [&](Engine::IceCandidate candidate) { callee->AddRemoteCandidate(candidate); });
    wiring += callee->LocalCandidate.Subscribe(
        [&](Engine::IceCandidate candidate) { caller->AddRemoteCandidate(candidate); });
    std::shared_ptr<Engine::RemoteTrack> heard;
    wiring += callee->TrackAdded.Subscribe([&](std::shared_ptr<Engine::RemoteTrack> track) { heard = track; });
    auto mouth = caller->AddAudioTrack();
    auto offer = AwaitOn(loop, caller->CreateOffer());
    AwaitOn(loop, caller->SetLocalDescription(Engine::SdpType::Offer, offer));
    AwaitOn(loop, callee->SetRemoteDescription(Engine::SdpType::Offer, offer));
    auto back = callee->AddAudioTrack(0);
    auto answer = AwaitOn(loop, callee->CreateAnswer());
    AwaitOn(loop, callee->SetLocalDescription(Engine::SdpType::Answer, answer));
    AwaitOn(loop, caller->SetRemoteDescription(Engine::SdpType::Answer, answer));

    std::vector<float> block(Rate / 50);
    std::vector<float> taken(4096);
    std::optional<std::int64_t> clickAt;
    const auto start = Clock::Now();
    for (long sent = 0;; ++sent) {
        auto due = start + sent * 20ms;
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(due.time_since_epoch()));
        std::ranges::fill(block, 0.0f);
        if (!clickAt && sent == 150) {
            std::fill_n(block.begin(), 96, 0.9f);
            clickAt = WallMilliseconds();
        }
        mouth->Push(block, Rate);
        back->Push(std::vector<float>(block.size()), Rate);
        loop.AdvanceFrame();
        if (!heard)
            continue;
        for (auto count = heard->Audio->Take(taken); count > 0; count = heard->Audio->Take(taken))
            if (clickAt && std::any_of(taken.begin(), taken.begin() + static_cast<long>(count),
                                       [](float sample) { return std::abs(sample) > 0.5f; }))
                return static_cast<double>(WallMilliseconds() - *clickAt);
        if (sent > 600)
            throw std::runtime_error("the click never arrived over the plain pair");
    }
}

bool Run()
{
    const Testing::TempDirectory files;
    std::vector<float> wav(static_cast<size_t>((ClickInMicrophone + ClicksInMicrophone * ClicksApart + 3) * Rate));
    for (int click = 0; click < ClicksInMicrophone; ++click)
        std::fill_n(wav.begin() + static_cast<long>((ClickInMicrophone + click * ClicksApart) * Rate), 96, 0.9f);
    const auto microphone = files.Path() / "click.wav";
    Engine::WavFile::WriteMono(microphone, wav, Rate);

    std::vector<double> firstWords;
    std::vector<double> toService;
    std::vector<double> toTrainee;
    std::vector<double> plain;
    std::vector<double> toBrowser;
    std::vector<double> fromBrowser;
    std::vector<double> browserPairs;
    for (int round = 1; round <= Rounds; ++round) {
        std::vector<double> browserPair;
        auto browser = MeasureCall(microphone, "browser", &browserPair);
        // A click that the far end never heard has no delay, and is left out.
        toBrowser.insert(toBrowser.end(), browser.ToService.begin(), browser.ToService.end());
        if (browser.ToTrainee > 0)
            fromBrowser.push_back(browser.ToTrainee);
        browserPairs.insert(browserPairs.end(), browserPair.begin(), browserPair.end());
        fmt::print("browser round {}: trainee to browser {:.0f} ms ({} of {} clicks), browser to trainee {:.0f} ms, "
                   "browser pair {:.0f} ms ({} clicks)\n",
                   round, Median(browser.ToService), browser.ToService.size(), ClicksInMicrophone, browser.ToTrainee,
                   Median(browserPair), browserPair.size());
        auto measured = MeasureCall(microphone, "stack");
        firstWords.push_back(measured.FirstWord);
        toService.insert(toService.end(), measured.ToService.begin(), measured.ToService.end());
        toTrainee.push_back(measured.ToTrainee);
        plain.push_back(MeasurePlainPair());
        fmt::print("round {}: first word {:.0f} ms, trainee to service {:.0f} ms, service to trainee {:.0f} ms, plain "
                   "pair {:.0f} ms\n",
                   round, measured.FirstWord, Median(measured.ToService), measured.ToTrainee, plain.back());
    }
    fmt::print("first audible word: {:.0f} ms after the session started\n", Median(firstWords));
    fmt::print("mouth to ear: trainee to service {:.0f} ms, service to trainee {:.0f} ms, plain pair {:.0f} ms\n",
               Median(toService), Median(toTrainee), Median(plain));
    fmt::print("mouth to ear with a browser: trainee to browser {:.0f} ms, browser to trainee {:.0f} ms, browser pair "
               "{:.0f} ms\n",
               Median(toBrowser), Median(fromBrowser), Median(browserPairs));
    fmt::print("clicks: trainee to browser {}, browser pair {}\n", toBrowser.size(), browserPairs.size());
    return true;
}

} // namespace
} // namespace ViviruZI

int main()
{
    ViviruZI::Log::SetConsoleEnabled(false);
    // The avatar service's stand-in is reached over HTTPS, signed by the local authority.
    setenv("SSL_CERT_FILE", (ViviruZI::Testing::LocalPlatform::Certificates() / "ca.pem").c_str(), 1);
    return ViviruZI::Run() ? 0 : 1;
}
