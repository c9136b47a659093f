/*
 * Runs one measurement between two browser peers and carries their signalling from one to the
 * other. Measure registers a handler on each side, starts both, waits out the measuring time, asks
 * for the results and collects them. Each handler forwards descriptions and candidates to the
 * opposite peer and completes its own side's result, which the collecting loop then awaits.
 */
#include "PairAcross.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"

#include <stdexcept>

namespace ViviruZI::AvatarService {
namespace {

/// What the two peers say beyond this is lost: a pair that has not connected by then has failed.
constexpr Duration Slack = 30s;

} // namespace

PairAcross::PairAcross(std::shared_ptr<BrowserPeer> near, std::shared_ptr<BrowserPeer> far, std::string id)
    : _near(std::move(near)), _far(std::move(far)), _id(std::move(id))
{
}

Task<JsonValue> PairAcross::Measure(JsonValue request)
{
    // Keeps this object alive across the waits, so it must be owned by a shared_ptr.
    auto self = shared_from_this();
    const auto nearId = _id + "-near";
    const auto farId = _id + "-far";
    const TaskCompletionSource<JsonValue> nearResult;
    const TaskCompletionSource<JsonValue> farResult;
    // Each side's description and candidates go to the other; a result or an error ends its side.
    const auto wire = [](const std::shared_ptr<BrowserPeer>& to, const std::string& toId,
                         const TaskCompletionSource<JsonValue>& result) {
        // Captured by value, since the handler runs long after this call has returned.
        return [to, toId, result](const JsonValue& event) {
            const auto kind = event["ev"].ToText();
            if (kind == "across-description")
                to->Send(toId, {{"op", "across-description"}, {"type", event["type"]}, {"sdp", event["sdp"]}});
            else if (kind == "across-candidate")
                to->Send(toId, {{"op", "across-candidate"},
                                {"candidate", event["candidate"]},
                                {"sdpMid", event["sdpMid"]},
                                {"sdpMLineIndex", event["sdpMLineIndex"]}});
            else if (kind == "across-result")
                result.TrySetResult(JsonValue(event["measured"]));
            else if (kind == "error")
                result.TrySetException(std::make_exception_ptr(std::runtime_error(event["message"].ToText())));
        };
    };
    // Both handlers are in place before either peer is started, so that no early event is missed.
    // The far peer is started first because it has to answer the near one's offer.
    _near->Listen(nearId, wire(_far, farId, nearResult));
    _far->Listen(farId, wire(_near, nearId, farResult));
    _far->Send(farId, {{"op", "across"}, {"role", "far"}});
    _near->Send(nearId, {{"op", "across"},
                         {"role", "near"},
                         {"iceServers", request["iceServers"].IsArray() ? request["iceServers"] : JsonArray{}},
                         {"iceTransportPolicy", request["iceTransportPolicy"].IsString() ? request["iceTransportPolicy"]
                                                                                         : JsonValue("all")}});
    // Without a number the measurement lasts 15 seconds.
    const auto seconds = request["seconds"].IsNumber() ? request["seconds"].AsDouble() : 15.0;
    co_await Delay(FromSeconds(seconds));
    _near->Send(nearId, {{"op", "across-result"}});
    _far->Send(farId, {{"op", "across-result"}});
    // A failure is noted instead of thrown, so that both peers are still closed below. If both
    // sides fail, the far one's message replaces the near one's.
    std::string failure;
    JsonObject measured;
    for (const auto& [side, result] : {std::pair{"near", nearResult}, std::pair{"far", farResult}}) {
        // The sides are awaited in turn, each with its own slack: with 15 seconds of measuring,
        // two mute peers are given up on after about 75.
        if (!co_await CompletesWithin(result.GetTask(), Slack)) {
            failure = std::string("the ") + side + " peer gave no result";
            continue;
        }
        try {
            measured.emplace_back(side, co_await result.GetTask());
        } catch (const std::exception& error) {
            failure = std::string("the ") + side + " peer failed: " + error.what();
        }
    }
    for (const auto& [peer, id] : {std::pair{_near, nearId}, std::pair{_far, farId}}) {
        peer->Send(id, {{"op", "close"}});
        peer->Forget(id);
    }
    // Comes after the clean-up on purpose; one failed side makes the whole measurement fail, even
    // if the other gave its figures.
    if (!failure.empty())
        throw std::runtime_error(failure);
    co_return JsonValue(std::move(measured));
}

} // namespace ViviruZI::AvatarService
