/*
 * Runs a conversation for tests against a local platform and its avatar service, with a headless
 * engine on the test's own loop, and offers measures for comparing the recorded sound with what
 * was spoken. Requests and waits all go through RunUntil, which steps the engine while it waits,
 * so engine and network work progress inside what looks like a blocking call. The usual order is
 * to construct, start an attempt, open a session on it and run until a condition holds. The sound
 * helpers work in samples and reduce 48 kHz signals to lower rates to keep the search short.
 */
#include "Application/Support/ConversationCall.h"

#include "Core/Async/Task.h"
#include "Core/Async/Waits.h"
#include "Core/Files/Files.h"
#include "Data/Roleplay/RoleplayAttempt.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <thread>

namespace ViviruZI::Testing {
namespace {

/// Averages of `factor` samples.
std::vector<float> Decimated(const std::vector<float>& signal, size_t factor, bool magnitude)
{
    // The integer division drops an incomplete last group: 1000 samples by 480 give 2 values, and
    // the last 40 samples are ignored. With magnitude the result is a loudness envelope; without
    // it, opposite samples cancel and the waveform is kept at a lower rate.
    std::vector<float> out(signal.size() / factor);
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (size_t j = 0; j < factor; ++j)
            sum += magnitude ? std::abs(signal[i * factor + j]) : signal[i * factor + j];
        out[i] = sum / static_cast<float>(factor);
    }
    return out;
}

// Gives the normalised likeness from -1 to 1, independent of loudness. Reference samples that fall
// outside the signal are left out of both energies, so a short overlap can score high; callers
// must limit the lag. Silence on either side gives 0 instead of a division by zero.
double Correlation(const std::vector<float>& signal, const std::vector<float>& reference, long lag)
{
    double cross = 0;
    double signalEnergy = 0;
    double referenceEnergy = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        long at = lag + static_cast<long>(i);
        if (at < 0 || at >= static_cast<long>(signal.size()))
            continue;
        cross += double(signal[static_cast<size_t>(at)]) * reference[i];
        signalEnergy += double(signal[static_cast<size_t>(at)]) * signal[static_cast<size_t>(at)];
        referenceEnergy += double(reference[i]) * reference[i];
    }
    return signalEnergy > 0 && referenceEnergy > 0 ? cross / std::sqrt(signalEnergy * referenceEnergy) : 0;
}

} // namespace

ConversationCall::ConversationCall(const std::string& script, const std::filesystem::path& microphone,
                                   const std::string& roleplay)
{
    // A script replaces the "conversation" part of the role-play; an empty one leaves the
    // role-play as given.
    auto details = JsonValue::Parse(roleplay);
    if (!script.empty())
        details.Set("conversation", JsonValue::Parse(script));
    _folder.Write(
        "talk/scenario.json",
        JsonValue(
            JsonObject{
                {"id", "5"}, {"name", "Talk"}, {"kind", "ROLEPLAY"}, {"roleplay", details}, {"scenes", JsonArray{}}})
            .Dump());
    // Over HTTPS and WSS, as a real call goes: the platform and its avatar service both present certificates that the
    // player must verify.
    _platform = std::make_unique<LocalPlatform>(_folder.Path(), LocalPlatform::Certificates());
    _apiBase = JsonValue::Parse(_platform->Get("avatar-service"))["apiBase"].ToText();
    if (_apiBase.empty())
        throw std::runtime_error("the local platform started no avatar service: is nuvaro-avatar-service built?");
    _accessToken = JsonValue::Parse(_platform->Post("tokens", R"({"userId": "1"})"))["accessToken"].ToText();

    Engine::RuntimeOptions options;
    options.Headless = true;
    options.DataRoot = _folder.Path() / "data";
    options.InternalRoot = _folder.Path() / "internal";
    options.Microphone = microphone;
    _runtime = std::make_unique<Engine::Runtime>(_loop, options);
    // The tap holds its own copies of the buffer and lock pointers instead of this object. Each
    // block is appended under the lock, so a reader holding the same lock does not meet a buffer
    // that is being moved.
    _tap =
        Engine::AudioMixer::Instance().AddTap([speaker = _speaker, lock = _speakerLock](std::span<const float> block) {
            std::lock_guard held(*lock);
            speaker->insert(speaker->end(), block.begin(), block.end());
        });
}

ConversationCall::~ConversationCall()
{
    // The tap goes first so that no more sound is collected, then the engine, and last the work
    // still pending on its loop, all while the platform and the other members exist.
    _tap.Reset();
    _runtime.reset();
    _loop.DestroyPendingWork();
}

// Sends the request with the access token and steps the engine until the answer is there. Errors
// in the answer become an exception, so callers can read the returned data without checking for
// them.
JsonValue ConversationCall::GraphQL(const std::string& document, JsonValue variables)
{
    HttpRequest call{.Url = _platform->ApiUrl(),
                     .Method = HttpMethod::Post,
                     .Body = JsonValue(JsonObject{{"query", document}, {"variables", std::move(variables)}}).Dump(),
                     .Headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + _accessToken}}};
    auto task = _http->Send(call);
    RunUntil([&] { return task.IsCompleted(); });
    auto answer = JsonValue::Parse(task.Get().Body);
    if (!answer["errors"].IsNull())
        throw std::runtime_error("the platform refused: " + answer["errors"].Dump());
    return answer["data"];
}

ConversationCall::Attempt ConversationCall::Start()
{
    auto data = GraphQL("mutation Start($scenarioId: ID!, $startedAt: String!) { startRoleplayAttempt(scenarioId: "
                        "$scenarioId, startedAt: $startedAt, clientGreeting: true) { attempt { id } sessionToken "
                        "maxDurationSeconds openingLine } }",
                        JsonObject{{"scenarioId", "5"}, {"startedAt", "2026-03-05T14:07:09+01:00"}});
    const auto& start = data["startRoleplayAttempt"];
    // A missing or non-integer maximum duration becomes 0.
    return {start["attempt"]["id"].ToText(), start["sessionToken"].ToText(),
            start["maxDurationSeconds"].IsInteger() ? start["maxDurationSeconds"].AsInt() : 0,
            start["openingLine"].ToText()};
}

// Reports the ending and then returns the reason that the platform recorded, read back from its
// list, so a test compares what was stored and not what was sent. The result is empty if the
// attempt is not listed.
std::string ConversationCall::EndOnPlatform(const Attempt& attempt, AiConversation::ConversationEnding ending)
{
    auto reason = ParseEnum<Data::RoleplayEndReason>(AiConversation::NameOf(ending));
    GraphQL("mutation End($attemptId: ID!, $reason: RoleplayEndReason!) { endRoleplayAttempt(attemptId: $attemptId, "
            "reason: $reason) { attempt { id } } }",
            JsonObject{{"attemptId", attempt.Id}, {"reason", WireName(*reason)}});
    const auto attempts = JsonValue::Parse(_platform->Get("roleplay-attempts"));
    for (const auto& recorded : attempts.AsArray())
        if (recorded["id"].ToText() == attempt.Id)
            return recorded["endReason"].ToText();
    return {};
}

// The session belongs to a new engine node and is returned configured but not begun, which lets
// the caller subscribe to its events before calling Begin.
AiConversation::AnamSession& ConversationCall::NewSession(const Attempt& attempt)
{
    auto& session = Engine::Node::Create("Conversation").Add<AiConversation::AnamSession>();
    session.ApiBase = _apiBase;
    session.ConfigureSession(attempt.SessionToken, attempt.MaxDurationSeconds, attempt.OpeningLine);
    return session;
}

void ConversationCall::RunUntil(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    // The condition is checked before the first step, so one that already holds returns without
    // running a frame. Otherwise each round steps the engine once and then waits up to 4
    // milliseconds for posted work, which keeps the loop from spinning. The limit is measured in
    // real time and ends in an exception.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            throw std::runtime_error("What the test waits for did not happen");
        _runtime->Step();
        _loop.WaitForPost(std::chrono::milliseconds(4));
    }
}

void ConversationCall::RunFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // The limit is a backstop for RunUntil; a duration above 600 seconds would run into it and
    // throw.
    RunUntil([&] { return std::chrono::steady_clock::now() >= end; }, std::chrono::seconds(600));
}

JsonValue ConversationCall::AvatarService(const std::string& path, std::chrono::seconds timeout) const
{
    // Cuts the last three characters off the API base to get the address that the path is appended
    // to, so the path must bring its own leading slash.
    auto origin = _apiBase.substr(0, _apiBase.size() - 3);
    HttpRequest call{.Url = origin + path, .TimeoutSeconds = timeout};
    auto transport = std::make_shared<HttpTransport>();
    auto task = transport->Send(call);
    // Waiting steps the engine, which changes this object, although asking the service is const
    // for callers.
    const_cast<ConversationCall*>(this)->RunUntil([&] { return task.IsCompleted(); });
    return JsonValue::Parse(task.Get().Body);
}

// Returns the samples mixed to one channel, or an empty vector if the file cannot be loaded.
std::vector<float> ReadWav(const std::filesystem::path& file)
{
    auto clip = Engine::AudioClip::Load(file);
    return clip ? MonoOf(clip->Samples()) : std::vector<float>{};
}

// Returns the best likeness and the lag in samples of the original signal. For a reference that
// starts at sample 48000, the envelopes find step 100, the fine search looks around 100 * 80 =
// 8000, and 8000 * 6 gives 48000 again. The lag is therefore always a multiple of 6.
std::pair<double, long> BestCorrelation(const std::vector<float>& signal, const std::vector<float>& reference)
{
    // The lag roughly, from the envelopes at 100 Hz, then exactly at 8 kHz around it.
    auto signalEnvelope = Decimated(signal, 480, true);
    auto referenceEnvelope = Decimated(reference, 480, true);
    long coarse = 0;
    double coarseBest = -1;
    // Only lags at which the whole reference lies within the signal: a sliver of overlap proves nothing.
    for (long lag = 0; lag + static_cast<long>(referenceEnvelope.size()) <= static_cast<long>(signalEnvelope.size());
         ++lag) {
        double value = Correlation(signalEnvelope, referenceEnvelope, lag);
        if (value > coarseBest) {
            coarseBest = value;
            coarse = lag;
        }
    }
    auto signalFine = Decimated(signal, 6, false);
    auto referenceFine = Decimated(reference, 6, false);
    double best = -1;
    long bestLag = 0;
    // Searches 160 fine steps, or 20 milliseconds, to both sides, which covers two envelope steps
    // of error. The lower end is held at 0, so a signal that starts inside the reference is not
    // matched.
    for (long lag = std::max(0L, coarse * 80 - 160); lag <= coarse * 80 + 160; ++lag) {
        double value = Correlation(signalFine, referenceFine, lag);
        if (value > best) {
            best = value;
            bestLag = lag;
        }
    }
    return {best, bestLag * 6};
}

// Tells which part of the reference arrived, piece by piece, so that gaps or shifts in the signal
// do not spoil the whole comparison. At 48 kHz a piece is a quarter of a second and the slack half
// a second. An incomplete last piece is not counted.
double ShareOfPiecesCarried(const std::vector<float>& signal, const std::vector<float>& reference)
{
    constexpr long Piece = 12000;
    constexpr long Slack = 24000;
    // A piece whose loudest sample stays below a tenth of the reference's is a pause between words.
    const float quiet = 0.1f * std::ranges::max(reference, {}, [](float sample) { return std::abs(sample); });
    // Where the reference began, as the last piece found tells; until one is found, the whole signal is searched.
    std::optional<long> lag;
    int spoken = 0;
    int carried = 0;
    for (long at = 0; at + Piece <= static_cast<long>(reference.size()); at += Piece) {
        const std::vector<float> piece(reference.begin() + at, reference.begin() + at + Piece);
        if (std::ranges::max(piece, {}, [](float sample) { return std::abs(sample); }) < quiet)
            continue;
        ++spoken;
        const long size = static_cast<long>(signal.size());
        // With a lag of 48000 and a piece at 24000, the window runs from 48000 to 108000: the
        // expected place with the slack on both sides, clamped to the signal.
        const long from = lag ? std::clamp(*lag + at - Slack, 0L, size) : 0;
        const long to = lag ? std::clamp(*lag + at + Piece + Slack, from, size) : size;
        // A window shorter than the piece cannot hold it. The piece has been counted as spoken by
        // now, so it lowers the share.
        if (to - from < Piece)
            continue;
        const auto [likeness, found] =
            BestCorrelation(std::vector<float>(signal.begin() + from, signal.begin() + to), piece);
        if (likeness > 0.5) {
            ++carried;
            // Turns the place within the window into a lag of the whole reference. Found at 24600
            // in a window from 48000, the piece at 24000 gives 48600, and the next search follows
            // that drift.
            lag = from + found - at;
        }
    }
    return spoken > 0 ? static_cast<double>(carried) / spoken : 0;
}

// Correlates the block with a cosine and a sine, so the phase of the tone does not matter, and
// relates the result to the block's energy. A pure 5000 Hz sine over 960 samples at 48 kHz makes
// 100 whole periods: the sine sum and the energy are both 480, and 2 * 480 * 480 / (960 * 480) is
// 1.
double ToneShare(std::span<const float> block, double frequency, int sampleRate)
{
    double real = 0;
    double imaginary = 0;
    double energy = 0;
    for (size_t i = 0; i < block.size(); ++i) {
        double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
        real += block[i] * std::cos(phase);
        imaginary += block[i] * std::sin(phase);
        energy += double(block[i]) * block[i];
    }
    // A nearly silent block has no meaningful share and would divide by almost nothing.
    if (energy <= 1e-9)
        return 0;
    return 2 * (real * real + imaginary * imaginary) / (static_cast<double>(block.size()) * energy);
}

} // namespace ViviruZI::Testing
