// The role-play call across the network lab, against a pair of the browser's own peers across the same network in
// the same run, measured in the same way: the share of the persona's voice lost, its drop-outs, and the way from mouth
// to ear at 5, 10 and 20 % loss each way, the same with 100 ms ± 80 ms of jitter, the time from the answer to the media
// on a direct route (over IPv4 and over IPv6) and through a TURN relay, the rate that the trainee's voice takes on the
// wire, and the seconds of the trainee's voice that the far end missed over a change of network: the trainee's
// addresses replaced, the far end's replaced, and an address back within 5 s. The far end of the call is the browser,
// in the lab's far namespace, whose voice is its fake microphone's tone; the player's side of the call runs in near.
// Needs root.

#include "Application/Support/ConversationCall.h"
#include "Core/Log.h"
#include "Core/Support/NetworkLab.h"
#include "Core/Support/TurnRelay.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/WavFile.h"
#include "Measures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <numbers>
#include <thread>
#include <tuple>

namespace ViviruZI {
namespace {

using Testing::NetworkLab;
using Testing::TurnRelay;

constexpr int Rate = 48000;
constexpr double ToneHertz = 440;
/// A stretch of the voice, and the time measured on each side.
constexpr int MeasuredSeconds = 15;

/// A 10 ms block of what the speaker put out: its level, and whether it was the voice (the tone takes most of it, well
/// above the quiet of a closed gate), as the browser's side weighs each block (browser-peer/across.js).
struct Block {
    double Level = 0;
    bool Voice = false;
};

std::vector<Block> BlocksOf(const std::vector<float>& stereo)
{
    constexpr std::size_t Frames = Rate / 100;
    std::vector<Block> blocks;
    std::vector<float> mono(Frames);
    for (std::size_t at = 0; at + 2 * Frames <= stereo.size(); at += 2 * Frames) {
        for (std::size_t i = 0; i < Frames; ++i)
            mono[i] = 0.5f * (stereo[at + 2 * i] + stereo[at + 2 * i + 1]);
        double real = 0;
        double imaginary = 0;
        double energy = 0;
        for (std::size_t i = 0; i < Frames; ++i) {
            const double phase = 2 * std::numbers::pi * ToneHertz * static_cast<double>(i) / Rate;
            real += mono[i] * std::cos(phase);
            imaginary += mono[i] * std::sin(phase);
            energy += double(mono[i]) * mono[i];
        }
        const double share = energy > 1e-9 ? 2 * (real * real + imaginary * imaginary) / (Frames * energy) : 0;
        const double level = std::sqrt(energy / Frames);
        blocks.push_back({level, level > 0.02 && share > 0.5});
    }
    return blocks;
}

/// Of the blocks of the voice, the share that were not the voice (quiet, or not its tone) within a stretch of it, in
/// runs of at most 300 ms.
double LostShare(const std::vector<Block>& blocks)
{
    constexpr std::size_t LongestGap = 30;
    std::size_t voice = 0;
    std::size_t lost = 0;
    for (std::size_t i = 0; i < blocks.size();) {
        if (blocks[i].Voice) {
            ++voice;
            ++i;
            continue;
        }
        auto end = i;
        while (end < blocks.size() && !blocks[end].Voice)
            ++end;
        if (i > 0 && end < blocks.size() && end - i <= LongestGap)
            lost += end - i;
        i = std::max(end, i + 1);
    }
    return voice + lost ? static_cast<double>(lost) / static_cast<double>(voice + lost) : 0;
}

struct DropOuts {
    double Share = -1;
    int Runs = -1;
};

/// Of the blocks from the first of the voice to its last, those whose level fell below a tenth of the voice's (its
/// median over the blocks that were the voice), and the runs of them: each run is a hole that the trainee hears,
/// however little of the voice the other measure finds lost.
DropOuts DropOutsOf(const std::vector<Block>& blocks)
{
    const auto voice = [](const Block& block) { return block.Voice; };
    const auto first = std::ranges::find_if(blocks, voice);
    if (first == blocks.end())
        return {};
    const auto from = static_cast<std::size_t>(first - blocks.begin());
    const auto to = blocks.size() - static_cast<std::size_t>(
                                        std::ranges::find_if(blocks.rbegin(), blocks.rend(), voice) - blocks.rbegin());
    std::vector<double> voiced;
    for (const auto& block : blocks)
        if (block.Voice)
            voiced.push_back(block.Level);
    const double floor = Median(voiced) / 10;
    DropOuts found{0, 0};
    int below = 0;
    for (auto i = from; i < to; ++i) {
        if (blocks[i].Level >= floor)
            continue;
        ++below;
        if (i == from || blocks[i - 1].Level >= floor)
            ++found.Runs;
    }
    found.Share = static_cast<double>(below) / static_cast<double>(to - from);
    return found;
}

/// The trainee's microphone: the browser's own tone, at its level, for the whole call.
std::filesystem::path TraineeTone(const Testing::TempDirectory& folder)
{
    std::vector<float> tone(static_cast<std::size_t>(120 * Rate));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * ToneHertz * static_cast<double>(i) / Rate));
    const auto file = folder.Path() / "tone.wav";
    Engine::WavFile::WriteMono(file, tone, Rate);
    return file;
}

/// Wall-clock times of what the speaker put out: its first audible block, and each click (a peak above the tone).
struct Ear {
    std::mutex Lock;
    std::int64_t FirstAudible = -1;
    std::vector<std::int64_t> Clicks;
};

struct CallFigures {
    double Lost = -1;
    DropOuts Holes;
    double MouthToEar = -1;
    double AnswerToMedia = -1;
    double TraineeKilobits = -1;
};

std::string Encoded(std::string_view text)
{
    std::string encoded;
    for (unsigned char c : text)
        encoded += std::isalnum(c) || c == '-' || c == '_' || c == '.' ? std::string(1, static_cast<char>(c))
                                                                       : fmt::format("%{:02X}", c);
    return encoded;
}

/// One call with the browser in far: the persona's voice steady (a tone from the start) or, for the trainee's rate,
/// a greeting and then silence, so that the player's microphone is open.
CallFigures Call(const NetworkLab& lab, const std::filesystem::path& microphone, const JsonArray& iceServers,
                 bool steady)
{
    const NetworkLab::Inside inside(lab);
    JsonObject script{{"farEnd", "browser"},    {"farEndNamespace", lab.Far()}, {"steadyVoice", steady},
                      {"greetAfterSeconds", 0}, {"persona", JsonArray{"Hi."}},  {"waitForTraineeSeconds", 600},
                      {"hangUp", false},        {"iceServers", iceServers}};
    if (steady)
        script.emplace_back("clickAtSeconds", 6);
    Testing::ConversationCall call(JsonValue(std::move(script)).Dump(), microphone);
    auto attempt = call.Start();
    auto ear = std::make_shared<Ear>();
    auto tap = Engine::AudioMixer::Instance().AddTap([ear](std::span<const float> block) {
        float peak = 0;
        double squares = 0;
        for (float sample : block) {
            peak = std::max(peak, std::abs(sample));
            squares += double(sample) * sample;
        }
        const auto now = WallMilliseconds();
        std::lock_guard lock(ear->Lock);
        if (ear->FirstAudible < 0 && std::sqrt(squares / static_cast<double>(block.size())) > 0.01)
            ear->FirstAudible = now;
        if (peak > 0.5 && (ear->Clicks.empty() || now - ear->Clicks.back() > 500))
            ear->Clicks.push_back(now);
    });
    auto& session = call.NewSession(attempt);
    session.SetVolume(1);
    session.Begin();
    call.RunUntil([&] {
        std::lock_guard lock(ear->Lock);
        return ear->FirstAudible > 0;
    });
    CallFigures figures;
    if (!steady) {
        // The greeting is over by then, and the microphone open.
        call.RunFor(std::chrono::seconds(4));
        const auto before = call.AvatarService("/admin/conversations").AsArray().back();
        const auto from = WallMilliseconds();
        call.RunFor(std::chrono::seconds(MeasuredSeconds));
        const auto after = call.AvatarService("/admin/conversations").AsArray().back();
        const auto bytes = after["inboundAudio"]["bytes"].AsInt64() - before["inboundAudio"]["bytes"].AsInt64();
        figures.TraineeKilobits = 8.0 * static_cast<double>(bytes) / static_cast<double>(WallMilliseconds() - from);
        session.Leave();
        return figures;
    }
    const auto heardFrom = call.SpeakerOutput().size();
    call.RunFor(std::chrono::seconds(MeasuredSeconds));
    const auto conversation = call.AvatarService("/admin/conversations").AsArray().back();
    session.Leave();
    const auto& output = call.SpeakerOutput();
    const auto blocks = BlocksOf(std::vector<float>(output.begin() + static_cast<long>(heardFrom), output.end()));
    figures.Lost = LostShare(blocks);
    figures.Holes = DropOutsOf(blocks);
    std::lock_guard lock(ear->Lock);
    if (conversation["answeredAt"].IsInteger())
        figures.AnswerToMedia = static_cast<double>(ear->FirstAudible - conversation["answeredAt"].AsInt64());
    if (conversation["clickSentAt"].IsInteger())
        for (auto click : ear->Clicks)
            if (click >= conversation["clickSentAt"].AsInt64()) {
                figures.MouthToEar = static_cast<double>(click - conversation["clickSentAt"].AsInt64());
                break;
            }
    return figures;
}

/// A figure of the browser's side, which a pair on a loaded machine may not have had: -1 where it is missing.
double Figure(const JsonValue& value)
{
    return value.IsNumber() ? value.AsDouble() : -1;
}

/// The browser's own pair across the same lab, from the avatar service of a call that is only there to serve it.
CallFigures Pair(const NetworkLab& lab, const JsonArray& iceServers)
{
    const NetworkLab::Inside inside(lab);
    Testing::ConversationCall service;
    const auto measured = service.AvatarService(fmt::format("/admin/pair-across?namespace={}&seconds={}&iceServers={}",
                                                            Encoded(lab.Far()), MeasuredSeconds + 3,
                                                            Encoded(JsonValue(iceServers).Dump())));
    if (!measured["near"].IsObject())
        throw std::runtime_error("the browser's pair across the lab failed: " + measured.Dump());
    const auto& near = measured["near"];
    const auto& far = measured["far"];
    CallFigures figures;
    figures.Lost = Figure(near["lost"]);
    figures.Holes = {Figure(near["dropOuts"]), static_cast<int>(Figure(near["dropOutRuns"]))};
    // From when the far side made its answer, as a call's is taken from when its far end made its own: both then
    // count the answer's way to the offerer and its setting there.
    const auto& answered = far["answerMadeAt"].IsInteger() ? far["answerMadeAt"] : near["answeredAt"];
    if (answered.IsInteger() && near["firstVoiceAt"].IsInteger())
        figures.AnswerToMedia = static_cast<double>(near["firstVoiceAt"].AsInt64() - answered.AsInt64());
    std::vector<double> delays;
    for (const auto& clicked : far["clickedAt"].AsArray())
        for (const auto& onset : near["onsets"].AsArray())
            if (onset.AsInt64() >= clicked.AsInt64()) {
                if (onset.AsInt64() - clicked.AsInt64() < 1000)
                    delays.push_back(static_cast<double>(onset.AsInt64() - clicked.AsInt64()));
                break;
            }
    figures.MouthToEar = Median(delays);
    // From the fourth second on, as the call's is taken once its greeting is over.
    const auto& bytes = far["bytes"].AsArray();
    if (bytes.size() > 5 && bytes[3].AsArray()[1].IsInteger() && bytes.back().AsArray()[1].IsInteger()) {
        const auto& first = bytes[3].AsArray();
        const auto& last = bytes.back().AsArray();
        figures.TraineeKilobits = 8.0 * static_cast<double>(last[1].AsInt64() - first[1].AsInt64()) /
                                  static_cast<double>(last[0].AsInt64() - first[0].AsInt64());
    }
    return figures;
}

/// What changes under a call that is up, made in the middle of it. `wait` lets the call go on meanwhile.
struct Change {
    const char* Name;
    const char* What;
    void (*Make)(const NetworkLab& lab, const std::function<void(std::chrono::milliseconds)>& wait);
};

constexpr Change Changes[] = {
    {"move-near", "the trainee's addresses are replaced", [](const NetworkLab& lab, const auto&) { lab.MoveNear(); }},
    {"move-far", "the far end's address is replaced", [](const NetworkLab& lab, const auto&) { lab.MoveFar(); }},
    {"back-near", "an address is back within 5 s",
     [](const NetworkLab& lab, const auto& wait) {
         lab.DropNear();
         wait(std::chrono::seconds(3));
         lab.ReturnNear();
     }},
};

/// Of the voice before the change, and after it.
constexpr auto BeforeChange = std::chrono::seconds(4);
constexpr auto AfterChange = std::chrono::seconds(20);

/// The seconds of the voice that a receiver missed, from its sequence numbers (browser-peer/arrivals.js); -1 where it
/// was never heard again after the change made at `changedAt`.
double Missed(const JsonValue& arrivals, std::int64_t changedAt)
{
    if (!arrivals["firstAt"].IsInteger() || arrivals["firstAt"].AsInt64() >= changedAt)
        throw std::runtime_error("the far end heard nothing of the voice before the change: " + arrivals.Dump());
    // A last packet a while before it was counted: the path never came back, and a gap that never closed counts no
    // packet.
    if (arrivals["at"].AsInt64() - arrivals["lastAt"].AsInt64() > 1500)
        return -1;
    return arrivals["missedSeconds"].AsDouble();
}

/// Our call with the browser as its far end across a change of the lab: the trainee's tone goes out all the while.
double MissedByCall(const NetworkLab& lab, const std::filesystem::path& microphone, const Change& change)
{
    const NetworkLab::Inside inside(lab);
    const JsonObject script{{"farEnd", "browser"},         {"farEndNamespace", lab.Far()}, {"greetAfterSeconds", 0},
                            {"persona", JsonArray{"Hi."}}, {"waitForTraineeSeconds", 600}, {"hangUp", false}};
    Testing::ConversationCall call(JsonValue(script).Dump(), microphone);
    auto attempt = call.Start();
    std::atomic<bool> audible = false;
    auto tap = Engine::AudioMixer::Instance().AddTap([&audible](std::span<const float> block) {
        double squares = 0;
        for (float sample : block)
            squares += double(sample) * sample;
        if (std::sqrt(squares / static_cast<double>(block.size())) > 0.01)
            audible = true;
    });
    auto& session = call.NewSession(attempt);
    session.Begin();
    call.RunUntil([&] { return audible.load(); });
    call.RunFor(BeforeChange);
    const auto changedAt = WallMilliseconds();
    change.Make(lab, [&](std::chrono::milliseconds duration) { call.RunFor(duration); });
    call.RunFor(AfterChange);
    const auto conversation = call.AvatarService("/admin/conversations").AsArray().back();
    session.Leave();
    return Missed(conversation["inboundAudio"]["arrivals"], changedAt);
}

/// The browser's own pair across the same change: what its far side missed of its near side's voice.
double MissedByPair(const NetworkLab& lab, const Change& change)
{
    // The pair starts its browsers' pages, connects and carries the voice well within this.
    constexpr auto Settled = std::chrono::seconds(10);
    const NetworkLab::Inside inside(lab);
    Testing::ConversationCall service;
    // The service is asked on this thread, which draws the window; the change comes from another meanwhile.
    std::atomic<std::int64_t> changedAt = 0;
    std::exception_ptr failed;
    std::thread changing([&] {
        try {
            std::this_thread::sleep_for(Settled);
            changedAt = WallMilliseconds();
            change.Make(lab, [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); });
        } catch (...) {
            failed = std::current_exception();
        }
    });
    JsonValue measured;
    try {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Settled + AfterChange).count();
        measured = service.AvatarService(
            fmt::format("/admin/pair-across?namespace={}&seconds={}", Encoded(lab.Far()), seconds),
            std::chrono::seconds(90));
    } catch (...) {
        changing.join();
        throw;
    }
    changing.join();
    if (failed)
        std::rethrow_exception(failed);
    if (!measured["far"].IsObject())
        throw std::runtime_error("the browser's pair across the lab failed: " + measured.Dump());
    return Missed(measured["far"]["arrivals"], changedAt);
}

bool Run(const std::string& only)
{
    const auto wanted = [&](std::string_view name) { return only.empty() || only == name; };
    const auto why = TurnRelay::Unavailable();
    if (why) {
        fmt::print("network lab unavailable: {}\n", *why);
        return false;
    }
    const Testing::TempDirectory files;
    const auto microphone = TraineeTone(files);
    constexpr struct {
        const char* Name;
        int Percent;
    } losses[] = {{"loss", 5}, {"loss10", 10}, {"loss20", 20}};
    for (const auto& [name, percent] : losses) {
        if (!wanted(name))
            continue;
        NetworkLab lab({.Seed = static_cast<std::uint32_t>(percent)});
        lab.Impair("both", fmt::format("loss={:.2f}", percent / 100.0));
        const auto ours = Call(lab, microphone, {}, true);
        const auto pair = Pair(lab, {});
        fmt::print("at {} % loss: voice lost {:.4f}, browser pair {:.4f}\n", percent, ours.Lost, pair.Lost);
        fmt::print("at {} % loss: drop-outs {:.4f} in {} runs, browser pair {:.4f} in {} runs\n", percent,
                   ours.Holes.Share, ours.Holes.Runs, pair.Holes.Share, pair.Holes.Runs);
        fmt::print("at {} % loss: answer to media {:.0f} ms, browser pair {:.0f} ms\n", percent, ours.AnswerToMedia,
                   pair.AnswerToMedia);
        fmt::print("at {} % loss: mouth to ear {:.0f} ms, browser pair {:.0f} ms\n", percent, ours.MouthToEar,
                   pair.MouthToEar);
    }
    if (wanted("jitter")) {
        NetworkLab lab({.Seed = 80});
        lab.Impair("both", "delay=100 jitter=80 order=any");
        const auto ours = Call(lab, microphone, {}, true);
        const auto pair = Pair(lab, {});
        fmt::print("at 100 ms ± 80 ms: voice lost {:.4f}, browser pair {:.4f}\n", ours.Lost, pair.Lost);
        fmt::print("at 100 ms ± 80 ms: mouth to ear {:.0f} ms, browser pair {:.0f} ms\n", ours.MouthToEar,
                   pair.MouthToEar);
    }
    for (const auto& [name, family, route] : {std::tuple{"direct", NetworkLab::Family::Ipv4, "a direct route"},
                                              std::tuple{"direct6", NetworkLab::Family::Ipv6, "a direct IPv6 route"}}) {
        if (!wanted(name))
            continue;
        NetworkLab lab({.Families = family});
        const auto ours = Call(lab, microphone, {}, true);
        const auto pair = Pair(lab, {});
        fmt::print("on {}: answer to media {:.0f} ms, browser pair {:.0f} ms\n", route, ours.AnswerToMedia,
                   pair.AnswerToMedia);
    }
    if (wanted("relay")) {
        NetworkLab lab({.Between = NetworkLab::Route::None, .Families = NetworkLab::Family::Ipv4});
        const TurnRelay relay(lab);
        const JsonArray servers{JsonObject{{"urls", JsonArray{"turn:10.77.1.1:3478?transport=udp"}},
                                           {"username", "trainee"},
                                           {"credential", "relay-password"}}};
        const auto ours = Call(lab, microphone, servers, true);
        const auto rate = Call(lab, microphone, servers, false);
        const auto pair = Pair(lab, servers);
        fmt::print("through a TURN relay: answer to media {:.0f} ms, browser pair {:.0f} ms\n", ours.AnswerToMedia,
                   pair.AnswerToMedia);
        fmt::print("the trainee's voice on the wire: {:.1f} kbit/s, browser pair {:.1f} kbit/s\n", rate.TraineeKilobits,
                   pair.TraineeKilobits);
    }
    for (const auto& change : Changes) {
        // Each of ours and the pair's on a lab of its own, as each changes it for good.
        if (wanted(change.Name)) {
            NetworkLab lab({.Families = NetworkLab::Family::Ipv4});
            fmt::print("when {}: voice missed {:.2f} s\n", change.What, MissedByCall(lab, microphone, change));
        }
        if (wanted(std::string("pair-") + change.Name)) {
            NetworkLab lab({.Families = NetworkLab::Family::Ipv4});
            fmt::print("when {}: browser pair missed {:.2f} s\n", change.What, MissedByPair(lab, change));
        }
    }
    return true;
}

} // namespace
} // namespace ViviruZI

/// With a name (loss, loss10, loss20, jitter, direct, direct6, relay, or a change: move-near, move-far, back-near, and
/// the browser pair's pair-move-near, pair-move-far, pair-back-near), only that network. Each is best measured in a
/// process of its own, since the threads that the media stack keeps after a call stay in the namespace that they were
/// started in.
int main(int argc, char** argv)
{
    ViviruZI::Log::SetConsoleEnabled(false);
    setenv("SSL_CERT_FILE", (ViviruZI::Testing::LocalPlatform::Certificates() / "ca.pem").c_str(), 1);
    try {
        return ViviruZI::Run(argc > 1 ? argv[1] : "") ? 0 : 1;
    } catch (const std::exception& error) {
        fmt::print("network call benchmark failed: {}\n", error.what());
        return 1;
    }
}
