#include "Engine/Rtc/HandshakeFlights.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ViviruZI::Engine {
namespace {

using Datagram = std::vector<std::uint8_t>;

constexpr std::uint8_t ChangeCipherSpec = 20;
constexpr std::uint8_t Handshake = 22;
constexpr std::uint8_t ApplicationData = 23;

/// One record of DTLS 1.2 (RFC 6347 §4.1) with its body; `sequence` tells one sending of a record from another.
Datagram Record(std::uint8_t type, std::uint16_t epoch, std::uint8_t sequence, const Datagram& body)
{
    Datagram record{type, 0xFE, 0xFD,     std::uint8_t(epoch >> 8),       std::uint8_t(epoch),      0, 0, 0,
                    0,    0,    sequence, std::uint8_t(body.size() >> 8), std::uint8_t(body.size())};
    record.insert(record.end(), body.begin(), body.end());
    return record;
}

/// A handshake message of six bytes in the clear, of which the datagram holds three, from `offset` on.
Datagram Message(std::uint8_t type, std::uint16_t messageSequence, std::uint8_t sending = 0, std::uint8_t offset = 0)
{
    const auto high = std::uint8_t(messageSequence >> 8);
    const auto low = std::uint8_t(messageSequence);
    // Its type, length, sequence number, fragment offset and fragment length, and the fragment: half of the message.
    const Datagram message{type, 0, 0, 6, high, low, 0, 0, offset, 0, 0, 3, 1, 2, 3};
    return Record(Handshake, 0, sending, message);
}

/// A Finished under the session's first keys: nothing of it can be read.
Datagram Finished(std::uint8_t sending = 0)
{
    return Record(Handshake, 1, sending, Datagram(40, 0xAB));
}

Datagram Cipher(std::uint8_t sending = 0)
{
    return Record(ChangeCipherSpec, 0, sending, {1});
}

Datagram Both(Datagram first, const Datagram& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// The flights of a handshake in which we answer a far end that starts it: its ClientHello, our flight of five
/// messages, one packet each, its second flight, and our change of cipher and Finished. Each sending of a flight of
/// the far end's has records numbered anew, higher than before.
struct Handshake12 {
    HandshakeFlights Flights;
    std::vector<Datagram> Ours = {Message(2, 0), Message(11, 1), Message(12, 2), Message(13, 3), Message(14, 4)};
    std::vector<Datagram> OurLast = {Cipher(), Finished()};

    static Datagram Hello(std::uint8_t sending) { return Message(1, 0, sending); }
    static std::vector<Datagram> Theirs(std::uint8_t sending)
    {
        const std::uint8_t at = 10 + 4 * sending;
        return {Message(11, 1, at), Both(Message(16, 2, at + 1), Message(15, 3, at + 2)), Cipher(at + 3), Finished(at)};
    }

    void Send(const std::vector<Datagram>& datagrams)
    {
        for (const auto& datagram : datagrams)
            Flights.Sent(datagram);
    }

    std::vector<Datagram> Receive(const std::vector<Datagram>& datagrams)
    {
        std::vector<Datagram> again;
        for (const auto& datagram : datagrams)
            for (auto& each : Flights.Received(datagram))
                again.push_back(std::move(each));
        return again;
    }
};

TEST(HandshakeFlightsTests, AFarEndThatRepeatsItsFlightGetsOursAgainOncePerRepeat)
{
    Handshake12 handshake;
    EXPECT_TRUE(handshake.Receive({Handshake12::Hello(0), Handshake12::Hello(1)}).empty())
        << "nothing of ours to send again yet";
    handshake.Send(handshake.Ours);
    EXPECT_EQ(handshake.Receive({Handshake12::Hello(2)}), handshake.Ours);
    EXPECT_TRUE(handshake.Receive({Handshake12::Hello(2)}).empty()) << "the same datagram, doubled on the way";
    EXPECT_EQ(handshake.Receive({Handshake12::Hello(3)}), handshake.Ours);

    // Its next flight: until we answered it, a repeat of it asks nothing of us.
    EXPECT_TRUE(handshake.Receive(Handshake12::Theirs(0)).empty());
    EXPECT_TRUE(handshake.Receive(Handshake12::Theirs(1)).empty());
    handshake.Send(handshake.OurLast);
    // That flight held its Finished, and the stack answers a repeat of the Finished with our last flight itself.
    EXPECT_TRUE(handshake.Receive(Handshake12::Theirs(2)).empty());
    EXPECT_TRUE(handshake.Receive({Handshake12::Hello(9)}).empty()) << "a flight from before";
}

// A browser's hello may not fit one datagram: whichever part of a repeat of it comes first tells of the repeat, as
// the other may be lost.
TEST(HandshakeFlightsTests, AHelloInPartsIsRepeatedByWhicheverPartComesFirst)
{
    Handshake12 handshake;
    const auto hello = [](std::uint8_t sending) {
        return std::vector<Datagram>{Message(1, 0, 2 * sending, 0), Message(1, 0, 2 * sending + 1, 3)};
    };
    handshake.Receive(hello(0));
    handshake.Send(handshake.Ours);
    EXPECT_EQ(handshake.Receive(hello(1)), handshake.Ours) << "both parts";
    EXPECT_EQ(handshake.Receive({hello(2)[1]}), handshake.Ours) << "its first part lost";
    EXPECT_EQ(handshake.Receive({hello(3)[1], hello(3)[0]}), handshake.Ours) << "its parts the other way round";
    EXPECT_TRUE(handshake.Receive({hello(3)[0]}).empty()) << "a part doubled on the way";
}

// The stack repeats a flight itself when its timer runs out, in records numbered anew and not always packed as before:
// from the first part that it sends once more, what it sends stands for the flight in place of the first sending. A
// message that spans datagrams is one part after another, not a repeat.
TEST(HandshakeFlightsTests, TheStacksOwnRepeatTakesThePlaceOfTheFirstSending)
{
    HandshakeFlights flights;
    flights.Sent(Message(1, 0));
    flights.Received(Message(2, 0, 0));
    const std::vector<Datagram> ours{Message(11, 1, 1, 0), Message(11, 1, 2, 3),
                                     Both(Message(16, 2, 3), Message(15, 3, 4)), Cipher(5), Finished(0)};
    for (const auto& datagram : ours)
        flights.Sent(datagram);
    EXPECT_EQ(flights.Received(Message(2, 0, 1)), ours);
    const std::vector<Datagram> repeated{Both(Message(11, 1, 9, 0), Message(11, 1, 10, 3)), Message(16, 2, 11),
                                         Message(15, 3, 12), Cipher(13), Finished(1)};
    for (const auto& datagram : repeated)
        flights.Sent(datagram);
    EXPECT_EQ(flights.Received(Message(2, 0, 2)), repeated);
    flights.Sent(Cipher(14));
    EXPECT_EQ(flights.Received(Message(2, 0, 3)), std::vector<Datagram>{Cipher(14)})
        << "a repeat of the stack's still under way";
}

// We may start it too: a far end that repeats its answer to our hello did not get our second flight, Finished and all.
TEST(HandshakeFlightsTests, AsTheOneWhoStartsOurSecondFlightGoesAgainWhenTheFarEndRepeatsItsFirst)
{
    HandshakeFlights flights;
    flights.Sent(Message(1, 0));
    const std::vector<Datagram> theirs{Message(2, 0, 0), Message(11, 1, 1), Both(Message(13, 2, 2), Message(14, 3, 3))};
    for (const auto& datagram : theirs)
        EXPECT_TRUE(flights.Received(datagram).empty());
    const std::vector<Datagram> ours{Message(11, 1), Both(Message(16, 2), Message(15, 3)), Cipher(), Finished()};
    for (const auto& datagram : ours)
        flights.Sent(datagram);
    // A repeat that lost the whole of its first message cannot be told from the rest of the first sending: the stack's
    // timer is left to it.
    EXPECT_TRUE(flights.Received(Message(11, 1, 4)).empty());
    EXPECT_TRUE(flights.Received(Both(Message(13, 2, 5), Message(14, 3, 6))).empty());
    EXPECT_EQ(flights.Received(Message(2, 0, 7)), ours);
    EXPECT_TRUE(flights.Received(Message(11, 1, 8)).empty()) << "the rest of that repeat";
    // Its change of cipher and Finished end the handshake: nothing of ours is left to go again.
    EXPECT_TRUE(flights.Received(Both(Cipher(9), Finished(0))).empty());
    EXPECT_TRUE(flights.Received(Message(2, 0, 10)).empty());
}

TEST(HandshakeFlightsTests, WhatIsNoHandshakeOrIsCutShortChangesNothing)
{
    Handshake12 handshake;
    handshake.Receive({Handshake12::Hello(0)});
    handshake.Send(handshake.Ours);
    auto cut = Handshake12::Hello(1);
    cut.resize(cut.size() - 4);
    const std::vector<Datagram> others{Record(ApplicationData, 1, 5, Datagram(100, 7)),
                                       Datagram{Handshake, 0xFE},
                                       cut,
                                       {},
                                       Record(Handshake, 0, 1, {1, 0, 0, 0, 0})};
    for (const auto& datagram : others) {
        EXPECT_TRUE(handshake.Flights.Received(datagram).empty());
        handshake.Flights.Sent(datagram);
    }
    EXPECT_EQ(handshake.Receive({Handshake12::Hello(1)}), handshake.Ours);
}

} // namespace
} // namespace ViviruZI::Engine
