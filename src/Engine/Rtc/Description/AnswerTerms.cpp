/*
 * Parses session descriptions and works out from an offer and its answer what a call may carry.
 * ReadDescription goes line by line: an m= line opens a section, and the a= lines after it fill
 * the section opened last, while those before the first one count for the session. ReadAnswer
 * parses both texts, pairs their sections by position and gathers accepted kinds, payload types
 * and refusals. Nothing is kept between calls.
 */
#include "Engine/Rtc/Description/AnswerTerms.h"

#include "Core/Text/Strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace ViviruZI::Engine {

namespace {

// Takes the whole text as a decimal number or gives none: "96" is 96, while "96x", an empty text
// and a number too large for an int are none.
std::optional<int> ToNumber(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// The words of a line after its prefix, split at runs of spaces.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    for (auto& word : Split(text, ' '))
        if (!word.empty())
            words.push_back(std::move(word));
    return words;
}

/// Codecs that travel beside a section's media and never carry it by themselves.
bool IsSupplementary(std::string_view name)
{
    // In capitals because ReadDescription stores the names so, and the comparison is exact.
    static constexpr std::string_view names[] = {"RTX", "RED", "ULPFEC", "FLEXFEC-03", "TELEPHONE-EVENT", "CN"};
    return std::ranges::find(names, name) != std::end(names);
}

// Compares names alone, since an answer may give the same codec another number.
bool Offers(const SdpSection& section, std::string_view name)
{
    return std::ranges::any_of(section.Codecs, [&](const SdpSection::Codec& codec) { return codec.Name == name; });
}

// Whether the section's m= line lists this number, for whatever codec.
bool Names(const SdpSection& section, int payloadType)
{
    return std::ranges::any_of(section.Codecs,
                               [&](const SdpSection::Codec& codec) { return codec.PayloadType == payloadType; });
}

// Tested against an attribute's name, as a direction stands alone, without a colon and value.
bool IsDirection(std::string_view value)
{
    return value == "sendrecv" || value == "sendonly" || value == "recvonly" || value == "inactive";
}

} // namespace

SdpDescription ReadDescription(std::string_view sdp)
{
    SdpDescription description;
    // Session lengths come before the sections they apply to, so they wait here until the end,
    // when each section without its own takes them.
    std::optional<int> sessionMax;
    std::optional<int> sessionPacket;
    for (const auto& raw : Split(sdp, '\n')) {
        auto line = Trim(raw);
        if (line.starts_with("m=")) {
            auto words = Words(std::string_view(line).substr(2));
            SdpSection section;
            if (!words.empty())
                section.Kind = words[0];
            // The port may carry a count: "5000/2" gives 5000. One that cannot be read becomes 0,
            // which ReadAnswer takes for a rejected section.
            if (words.size() > 1)
                section.Port = ToNumber(Split(words[1], '/')[0]).value_or(0);
            // Kind, port and protocol come first, so formats begin at the fourth word: "m=audio 9
            // UDP/TLS/RTP/SAVPF 111 0" yields codecs 111 and 0, nameless until an rtpmap names
            // them. A format that is no number, such as "webrtc-datachannel", yields no codec.
            for (size_t at = 3; at < words.size(); ++at)
                if (auto type = ToNumber(words[at]))
                    section.Codecs.push_back({*type, {}});
            description.Sections.push_back(std::move(section));
            continue;
        }
        if (!line.starts_with("a="))
            continue;
        auto attribute = std::string_view(line).substr(2);
        auto colon = attribute.find(':');
        auto name = attribute.substr(0, colon);
        auto value = colon == std::string_view::npos ? std::string_view() : attribute.substr(colon + 1);
        if (name == "maxptime" || name == "ptime") {
            // A length that is no whole number of milliseconds, such as 2.5, is below anything we send.
            auto length = ToNumber(Trim(value));
            if (!length) {
                const auto number = Trim(value);
                if (const auto point = number.find('.'); point != std::string::npos)
                    length = ToNumber(std::string_view(number).substr(0, point));
            }
            // "2.5" was cut to 2 and stays, but "0.5" was cut to 0 and is passed over here, as if
            // the line were absent.
            if (!length || *length <= 0)
                continue;
            if (description.Sections.empty())
                (name == "maxptime" ? sessionMax : sessionPacket) = length;
            else
                (name == "maxptime" ? description.Sections.back().MaxPacketMs : description.Sections.back().PacketMs) =
                    length;
            continue;
        }
        if (description.Sections.empty()) {
            // A group of another kind leaves Bundle unset, so a BUNDLE line after it still counts.
            // "BUNDLE 0 1" gives the mids "0" and "1"; "BUNDLE" alone gives an empty list, which
            // is still a bundle, but one without members.
            if (name == "group" && !description.Bundle) {
                auto words = Words(value);
                if (!words.empty() && words[0] == "BUNDLE")
                    description.Bundle.emplace(words.begin() + 1, words.end());
            }
            continue;
        }
        auto& section = description.Sections.back();
        if (name == "mid")
            section.Mid = Trim(value);
        else if (IsDirection(name))
            section.Direction = std::string(name);
        else if (name == "rtpmap") {
            // "111 opus/48000/2" names codec 111 "OPUS". Only codecs that the m= line listed can
            // be named; an rtpmap for another number changes nothing.
            auto words = Words(value);
            auto type = words.size() >= 2 ? ToNumber(words[0]) : std::nullopt;
            for (auto& codec : section.Codecs)
                if (type && codec.PayloadType == *type)
                    codec.Name = ToUpper(Split(words[1], '/')[0]);
        }
    }
    for (auto& section : description.Sections) {
        if (!section.MaxPacketMs)
            section.MaxPacketMs = sessionMax;
        if (!section.PacketMs)
            section.PacketMs = sessionPacket;
    }
    return description;
}

// Each failed check adds a line to Refusals and moves on to the next section, so one refused
// section does not cost the others. Sections that the answer has beyond the offer's are not looked
// at.
AnswerTerms ReadAnswer(std::string_view offer, std::string_view answer)
{
    const auto offered = ReadDescription(offer);
    const auto answered = ReadDescription(answer);
    AnswerTerms terms;
    // What each payload type received over the bundle stands for: the codec's name and the section's kind.
    std::map<int, std::pair<std::string, std::string>> bundled;
    // The first codec seen under a number keeps it. OPUS on 111 in two sections is no clash, but
    // OPUS on 96 and then VP8 on 96 sets Unusable, which keeps the first clash only. The kinds
    // serve the message, not the comparison.
    const auto stands = [&](int type, const std::string& name, const std::string& kind) {
        const auto [known, added] = bundled.try_emplace(type, name, kind);
        if (!added && known->second.first != name && !terms.Unusable)
            terms.Unusable = fmt::format("payload type {} stands for both {} ({}) and {} ({}) in one bundle", type,
                                         known->second.first, known->second.second, name, kind);
    };
    for (size_t index = 0; index < offered.Sections.size(); ++index) {
        const auto& ours = offered.Sections[index];
        if (index >= answered.Sections.size()) {
            terms.Refusals.push_back(fmt::format("the answer leaves out the {} section", ours.Kind));
            continue;
        }
        const auto& theirs = answered.Sections[index];
        if (theirs.Kind != ours.Kind) {
            terms.Refusals.push_back(fmt::format("the answer puts {} where the offer has {}", theirs.Kind, ours.Kind));
            continue;
        }
        if (theirs.Port == 0) {
            terms.Refusals.push_back(fmt::format("the answer rejects the {} section", ours.Kind));
            continue;
        }
        // Comes after the port check, so that a rejected section, whose mid is normally absent
        // from the bundle, is reported as rejected. Without a bundle in the answer this does not
        // apply.
        if (answered.Bundle && std::ranges::find(*answered.Bundle, theirs.Mid) == answered.Bundle->end()) {
            terms.Refusals.push_back(fmt::format("the answer leaves the {} section out of its bundle", ours.Kind));
            continue;
        }
        // The data channel's section carries no RTP, so it adds no payload types and needs no
        // codec check.
        if (ours.Kind == "application") {
            terms.ChannelAccepted = true;
            continue;
        }
        // Held back until the section proves to have a media codec, so that a refused one leaves
        // no numbers in `terms`.
        std::vector<std::pair<int, std::string>> types;
        std::map<int, int> aliases;
        bool media = false;
        for (const auto& codec : theirs.Codecs) {
            if (!Offers(ours, codec.Name)) {
                terms.Refusals.push_back(fmt::format("the answer names the {} codec {} (payload {}), which was never "
                                                     "offered",
                                                     ours.Kind, codec.Name.empty() ? "?" : codec.Name,
                                                     codec.PayloadType));
                continue;
            }
            types.emplace_back(codec.PayloadType, codec.Name);
            // The offer's numbers are those we said we receive on (RFC 3264 §5.1): a far end that answers with
            // others may still send on ours. Not so for a codec that names another by its number, nor for a number
            // that the answer gives to something else.
            for (const auto& offered : ours.Codecs)
                if (offered.Name == codec.Name && !IsSupplementary(codec.Name) && !Names(theirs, offered.PayloadType)) {
                    // If the offer has OPUS as 111 and the answer as 96, both numbers are received
                    // and 111 is noted as an alias of 96. If the answer's section lists 111 too,
                    // for this codec or another, no alias is made.
                    types.emplace_back(offered.PayloadType, codec.Name);
                    aliases.emplace(offered.PayloadType, codec.PayloadType);
                }
            // An answer that keeps only TELEPHONE-EVENT, for example, leaves this false, and the
            // section is refused below.
            media = media || !IsSupplementary(codec.Name);
            if (codec.Name == "OPUS" && !terms.OpusPayloadType)
                terms.OpusPayloadType = codec.PayloadType;
        }
        if (!media) {
            terms.Refusals.push_back(
                fmt::format("the {} is refused: the answer names no codec that was offered", ours.Kind));
            if (ours.Kind == "audio")
                terms.OpusPayloadType.reset();
            continue;
        }
        // Only a bundle puts the sections on one transport, where a number must mean one codec.
        // The offer's numbers added above are checked along with the answer's.
        for (const auto& [type, name] : types) {
            terms.ReceivedPayloadTypes.insert(type);
            if (answered.Bundle)
                stands(type, name, ours.Kind);
        }
        terms.OfferedNumbers.merge(aliases);
        if (ours.Kind == "audio") {
            terms.AudioAccepted = true;
            // Directions are told from the far end's side: "recvonly" means that it takes our
            // sound. A section that names none counts as "sendrecv".
            terms.SendAudio = theirs.Direction == "sendrecv" || theirs.Direction == "recvonly";
            // A maxptime of 60 beside a ptime of 20 gives 60; a ptime of 20 alone gives 20.
            terms.LongestSentPacketMs = theirs.MaxPacketMs ? theirs.MaxPacketMs : theirs.PacketMs;
            // The sound stays accepted here: the line only records that the wish is not met, and
            // the length asked for, such as 5, stays in `terms`.
            if (terms.LongestSentPacketMs && *terms.LongestSentPacketMs < 10)
                terms.Refusals.push_back(fmt::format("the answer takes sound packets of at most {} ms: they go in "
                                                     "10 ms, the shortest that we send",
                                                     *terms.LongestSentPacketMs));
        } else if (ours.Kind == "video") {
            terms.VideoAccepted = true;
        }
    }
    return terms;
}

} // namespace ViviruZI::Engine
