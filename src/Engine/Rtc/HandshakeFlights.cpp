#include "Engine/Rtc/HandshakeFlights.h"

#include <algorithm>

namespace ViviruZI::Engine {
namespace {

constexpr std::uint8_t ChangeCipherSpec = 20;
constexpr std::uint8_t HandshakeRecord = 22;
/// A record's type, version, epoch, sequence number and length; a handshake message's type, length, message sequence
/// number, fragment offset and fragment length.
constexpr size_t RecordHeader = 13;
constexpr size_t MessageHeader = 12;

std::uint64_t BigEndian(std::span<const std::uint8_t> bytes)
{
    std::uint64_t value = 0;
    for (auto byte : bytes)
        value = value << 8 | byte;
    return value;
}

} // namespace

HandshakeFlights::Content HandshakeFlights::Read(std::span<const std::uint8_t> datagram)
{
    Content content;
    for (size_t at = 0; at + RecordHeader <= datagram.size();) {
        const auto type = datagram[at];
        const auto epoch = BigEndian(datagram.subspan(at + 3, 2));
        const auto length = BigEndian(datagram.subspan(at + 11, 2));
        const auto body = at + RecordHeader;
        if (body + length > datagram.size())
            break;
        if (type == ChangeCipherSpec) {
            content.Handshake = true;
            content.ChangesCipher = true;
        } else if (type == HandshakeRecord) {
            if (epoch != 0) {
                content.Handshake = true;
                ++content.Encrypted;
            } else {
                // A record may hold several messages, or fragments of them.
                for (size_t message = body; message + MessageHeader <= body + length;) {
                    const auto sequence = static_cast<int>(BigEndian(datagram.subspan(message + 4, 2)));
                    if (content.Lowest < 0 || sequence < content.Lowest)
                        content.Lowest = sequence;
                    content.Highest = std::max(content.Highest, sequence);
                    content.Fragments.push_back({sequence, BigEndian(datagram.subspan(message + 6, 3)),
                                                 BigEndian(datagram.subspan(at + 5, 6))});
                    content.Handshake = true;
                    message += MessageHeader + BigEndian(datagram.subspan(message + 9, 3));
                }
            }
        }
        at = body + length;
    }
    return content;
}

bool HandshakeFlights::Parts::Repeated(const Content& content)
{
    bool repeated = (content.ChangesCipher && ChangesCipher) || (content.Encrypted > 0 && Encrypted);
    for (const auto& fragment : content.Fragments)
        repeated = !Fragments.emplace(fragment.Message, fragment.Offset).second || repeated;
    ChangesCipher = ChangesCipher || content.ChangesCipher;
    Encrypted = Encrypted || content.Encrypted > 0;
    return repeated;
}

void HandshakeFlights::Sent(std::span<const std::uint8_t> datagram)
{
    const auto content = Read(datagram);
    if (!content.Handshake)
        return;
    std::lock_guard lock(_lock);
    // The stack may pack its own repeat of the flight otherwise than the first sending, and a message may span
    // datagrams: only a part sent once more starts the repeat.
    if (_answered || _oursSent.Repeated(content)) {
        _ours.clear();
        _oursSent = {};
        _oursSent.Repeated(content);
    }
    _answered = false;
    _ours.emplace_back(datagram.begin(), datagram.end());
}

std::vector<HandshakeFlights::Datagram> HandshakeFlights::Received(std::span<const std::uint8_t> datagram)
{
    const auto content = Read(datagram);
    if (!content.Handshake)
        return {};
    std::lock_guard lock(_lock);
    if (content.Highest > _highest) {
        // Something new of the far end's: the start of its next flight, or more of the one it is sending.
        if (!_answered || _flightFirst < 0) {
            _flightFirst = std::max(content.Lowest, _highest + 1);
            _firstMessage.clear();
        }
        _highest = content.Highest;
        _answered = true;
    }
    // A part of its latest flight's first message once more: the whole flight comes again, and what else comes of
    // this sending does not ask for an answer a second time. Whichever part comes first tells, as one may be lost.
    bool repeated = false;
    for (const auto& fragment : content.Fragments) {
        if (fragment.Message != _flightFirst)
            continue;
        if (const auto [seen, added] = _firstMessage.try_emplace(fragment.Offset, fragment.Record);
            !added && fragment.Record > seen->second) {
            repeated = true;
            _firstMessage = {{fragment.Offset, fragment.Record}};
        }
    }
    if (content.Encrypted > 0 && !_finished) {
        _answered = true;
        _finished = true;
    }
    // Before we answered its latest flight there is nothing of ours that it missed; after its Finished, the stack
    // answers a repeat itself.
    if (!repeated || _answered || _finished)
        return {};
    return _ours;
}

} // namespace ViviruZI::Engine
