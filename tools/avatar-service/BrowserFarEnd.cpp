/*
 * Turns the events that a browser page reports about its call into the figures that describe the
 * call. `OnOwnEvent` sorts an event by its `ev` and keeps its numbers in the fields, and
 * `Describe` writes them out beside those of `PeerFarEnd`. Some fields hold the newest report, the
 * tone holds the loudest one, and the lists grow with the reports. An event of another kind
 * changes nothing here.
 */
#include "BrowserFarEnd.h"

namespace ViviruZI::AvatarService {

BrowserFarEnd::BrowserFarEnd(std::shared_ptr<BrowserPeer> browser, std::string id)
    : PeerFarEnd(std::move(browser), std::move(id), "browser peer")
{
}

void BrowserFarEnd::OnOwnEvent(const JsonValue& event)
{
    auto kind = event["ev"].ToText();
    if (kind == "tone") {
        // Silence has no level at all: the page writes it as null.
        if (double decibels = event["decibels"].IsNumber() ? event["decibels"].AsDouble() : -1000;
            decibels > _toneDecibels) {
            // The level and the frequency are replaced together, so they belong to the same
            // report: after -30 and then -50 decibels, the first pair stays.
            _toneDecibels = decibels;
            _toneHertz = event["frequency"].AsDouble();
        }
    } else if (kind == "heard") {
        _heardLevel = JsonObject{{"rms", event["rms"].AsDouble()},
                                 {"peak", event["peak"].AsDouble()},
                                 {"clipped", event["clipped"].AsInt64()}};
    } else if (kind == "inbound") {
        const auto packets = event["packets"].AsInt64();
        const auto bytes = event["bytes"].AsInt64();
        const auto lost = event["lost"].IsInteger() ? event["lost"].AsInt64() : 0;
        // The reports carry running totals, so an entry is the step since the last one: 50 packets
        // and then 101 give entries of 50 and 51. The totals below may be replaced only after this
        // subtraction.
        _inboundSeconds.emplace_back(JsonObject{
            {"packets", packets - _inboundPackets}, {"lost", lost - _inboundLost}, {"bytes", bytes - _inboundBytes}});
        _inboundPackets = packets;
        _inboundBytes = bytes;
        _inboundLost = lost;
        // Packets that came too late for their place in the sound, or too early: the browser never plays them.
        _inboundDiscarded = event["discarded"].IsInteger() ? event["discarded"].AsInt64() : 0;
        // A report without arrivals leaves the earlier ones in place.
        if (event["arrivals"].IsObject())
            _arrivals = event["arrivals"];
        if (event["jitterBufferMs"].IsNumber())
            _jitterBufferMs.push_back(event["jitterBufferMs"].AsDouble());
    } else if (kind == "feedback") {
        _feedback = JsonObject{{"pli", event["pli"].AsInt64()},
                               {"nack", event["nack"].AsInt64()},
                               {"retransmitted", event["retransmitted"].AsInt64()}};
    }
}

void BrowserFarEnd::Describe(JsonObject& description) const
{
    description.emplace_back("farEnd", "browser");
    PeerFarEnd::Describe(description);
    description.emplace_back("traineeTone", JsonObject{{"hertz", _toneHertz}, {"decibels", _toneDecibels}});
    description.emplace_back("traineeLevel", _heardLevel);
    description.emplace_back("inboundAudio",
                             JsonObject{{"packets", _inboundPackets},
                                        {"bytes", _inboundBytes},
                                        {"lost", _inboundLost},
                                        {"seconds", _inboundSeconds},
                                        {"discarded", _inboundDiscarded},
                                        {"arrivals", _arrivals},
                                        {"jitterBufferMs", JsonArray(_jitterBufferMs.begin(), _jitterBufferMs.end())}});
    description.emplace_back("feedback", _feedback);
}

} // namespace ViviruZI::AvatarService
