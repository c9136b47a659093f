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

/// A handshake message in the clear, whole in one fragment, with a few bytes of body.
Datagram Message(std::uint8_t type, std::uint16_t messageSequence, std::uint8_t sending = 0)
{
    const Datagram message{
        type, 0, 0, 3, std::uint8_t(messageSequence >> 8), std::uint8_t(messageSequence), 0, 0, 0, 0, 0, 3, 1, 2, 3};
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
/// messages, one packet each, its second flight, and our change of cipher and Finished.
struct Handshake12 {
    HandshakeFlights Flights;
    const Datagram Hello = Message(1, 0);
    std::vector<Datagram> Ours = {Message(2, 0), Message(11, 1), Message(12, 2), Message(13, 3), Message(14, 4)};
    std::vector<Datagram> Theirs = {Message(11, 1), Both(Message(16, 2), Message(15, 3)), Cipher(), Finished()};
    std::vector<Datagram> OurLast = {Cipher(), Finished()};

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

TEST(HandshakeFlightsTests, AFarEndThatRepeatsItsFlightGetsOursAgainOnce)
{
    Handshake12 handshake;
    EXPECT_TRUE(handshake.Receive({handshake.Hello, handshake.Hello}).empty()) << "nothing of ours to send again yet";
    handshake.Send(handshake.Ours);
    EXPECT_EQ(handshake.Receive({handshake.Hello}), handshake.Ours);
    // What we sent again passes by on its way out as well, and is not kept twice.
    handshake.Send(handshake.Ours);
    EXPECT_EQ(handshake.Receive({handshake.Hello}), handshake.Ours);

    // Its next flight: until we answered it, a repeat of it asks nothing of us.
    EXPECT_TRUE(handshake.Receive(handshake.Theirs).empty());
    EXPECT_TRUE(handshake.Receive(handshake.Theirs).empty());
    handshake.Send(handshake.OurLast);
    // Its whole flight again: ours goes again for its first packet, and for its Finished, which the stack answers in
    // the same way.
    EXPECT_EQ(handshake.Receive(handshake.Theirs).size(), 2 * handshake.OurLast.size());
    EXPECT_EQ(handshake.Receive({handshake.Theirs[1]}), std::vector<Datagram>{}) << "a part from the middle of it";
    EXPECT_EQ(handshake.Receive({handshake.Hello}), std::vector<Datagram>{}) << "a flight from before";
}

// The stack repeats a flight itself when its timer runs out, in records numbered anew: what it sent then stands for the
// flight in place of the first sending, not beside it.
TEST(HandshakeFlightsTests, TheStacksOwnRepeatTakesThePlaceOfTheFirstSending)
{
    Handshake12 handshake;
    handshake.Receive({handshake.Hello});
    handshake.Send(handshake.Ours);
    std::vector<Datagram> repeated;
    for (std::uint16_t at = 0; at < 5; ++at)
        repeated.push_back(Message(handshake.Ours[at][13], at, 9));
    handshake.Send(repeated);
    EXPECT_EQ(handshake.Receive({handshake.Hello}), repeated);

    handshake.Receive(handshake.Theirs);
    handshake.Send(handshake.OurLast);
    const std::vector<Datagram> lastRepeated{Cipher(9), Finished(9)};
    handshake.Send(lastRepeated);
    EXPECT_EQ(handshake.Receive({handshake.Theirs[0]}), lastRepeated);
}

// We may start it too: a far end that repeats its answer to our hello did not get our second flight.
TEST(HandshakeFlightsTests, AsTheOneWhoStartsOurSecondFlightGoesAgainWhenTheFarEndRepeatsItsFirst)
{
    HandshakeFlights flights;
    flights.Sent(Message(1, 0));
    const std::vector<Datagram> theirs{Message(2, 0), Message(11, 1), Both(Message(13, 2), Message(14, 3))};
    for (const auto& datagram : theirs)
        EXPECT_TRUE(flights.Received(datagram).empty());
    const std::vector<Datagram> ours{Message(11, 1), Both(Message(16, 2), Message(15, 3)), Cipher(), Finished()};
    for (const auto& datagram : ours)
        flights.Sent(datagram);
    EXPECT_EQ(flights.Received(theirs[0]), ours);
    EXPECT_TRUE(flights.Received(theirs[2]).empty());
}

TEST(HandshakeFlightsTests, WhatIsNoHandshakeOrIsCutShortChangesNothing)
{
    Handshake12 handshake;
    handshake.Receive({handshake.Hello});
    handshake.Send(handshake.Ours);
    auto cut = handshake.Hello;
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
    EXPECT_EQ(handshake.Receive({handshake.Hello}), handshake.Ours);
}

} // namespace
} // namespace ViviruZI::Engine
