/*
 * Checks how ReadAnswer turns an SDP offer and an answer to it into terms: which media are
 * accepted, which payload types are received, which number Opus gets, how long a sent packet may
 * be, and what was refused. The tests but the last pair the one fixed Offer with an answer text,
 * mostly built from an Answer whose defaults accept sound, pictures and channel, so that a table
 * row states only what differs. Summary flattens the main terms into one string for the first
 * table to compare. The last test has ReadDescription parse the Offer alone.
 */
#include "Engine/Rtc/Description/AnswerTerms.h"

#include "Core/Text/Strings.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

namespace ViviruZI::Engine {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// What the player offers: sound both ways, pictures to receive in two codecs, and the channel.
constexpr const char* Offer = "v=0\r\n"
                              "o=- 1 0 IN IP4 0.0.0.0\r\n"
                              "s=-\r\n"
                              "t=0 0\r\n"
                              "a=group:BUNDLE audio0 video1 application2\r\n"
                              "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\n"
                              "a=mid:audio0\r\n"
                              "a=sendrecv\r\n"
                              "a=rtpmap:111 OPUS/48000/2\r\n"
                              "m=video 9 UDP/TLS/RTP/SAVPF 96 97 98\r\n"
                              "a=mid:video1\r\n"
                              "a=recvonly\r\n"
                              "a=rtpmap:96 VP8/90000\r\n"
                              "a=rtpmap:97 RTX/90000\r\n"
                              "a=fmtp:97 apt=96\r\n"
                              "a=rtpmap:98 VP9/90000\r\n"
                              "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\n"
                              "a=mid:application2\r\n";

// Opus is in lower case here and in upper case in the Offer, and the tables expect the two to
// match, so codec names have to be compared without regard to case.
constexpr const char* SendrecvAudio =
    "m=audio 9 UDP/TLS/RTP/SAVPF 111\na=mid:audio0\na=sendrecv\na=rtpmap:111 opus/48000/2";

// The tables fill this with designated initializers, which C++20 takes only in declaration order
// and only for an aggregate: moving a member or adding a constructor stops the rows from
// compiling.
struct Answer {
    // These are the a=mid values of the sections below. A row that rejects a section usually takes
    // its mid out here too, as a far end would.
    std::string Bundle = "audio0 video1 application2";
    std::string Audio = SendrecvAudio;
    // Takes the offer's VP8 and its retransmission codec but not its VP9, which is why 98 stands
    // in no expected summary.
    std::string Video = "m=video 9 UDP/TLS/RTP/SAVPF 96 97\na=mid:video1\na=sendonly\na=rtpmap:96 VP8/90000\n"
                        "a=rtpmap:97 rtx/90000";
    std::string Channel = "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\na=mid:application2";
    /// Attribute lines of the session, before its first section.
    std::string Session;

    // An empty Bundle leaves out the whole group line instead of writing one without mids. Session
    // goes in as it stands, so a value that is not empty must end with its own line feed.
    std::string Text() const
    {
        // Line feeds alone, as some stacks write them, and white space at line ends.
        return fmt::format("v=0\no=- 2 0 IN IP4 0.0.0.0 \ns=-\nt=0 0\n{}{}{}\n{}\n{}\n", Session,
                           Bundle.empty() ? "" : "a=group:BUNDLE " + Bundle + "\n", Audio, Video, Channel);
    }
};

std::string AudioAnswered(std::string_view direction)
{
    return ReplaceAll(SendrecvAudio, "sendrecv", direction);
}

/// The terms in a line: the kinds accepted, whether sound is sent, the payload types received and Opus's.
std::string Summary(const AnswerTerms& terms)
{
    std::string summary;
    for (auto [accepted, kind] : {std::pair{terms.AudioAccepted, "audio "}, std::pair{terms.VideoAccepted, "video "},
                                  std::pair{terms.ChannelAccepted, "channel "}, std::pair{terms.SendAudio, "sends "}})
        if (accepted)
            summary += kind;
    // The bar is written even when nothing was accepted, so the kinds and the numbers cannot run
    // together. With the video rejected the result is "audio channel sends | 111 | opus 111".
    summary += "|";
    // Printed in the order that the terms hold them; the tables expect them ascending, as in "96
    // 97 109 111".
    for (int type : terms.ReceivedPayloadTypes)
        summary += fmt::format(" {}", type);
    if (terms.OpusPayloadType)
        summary += fmt::format(" | opus {}", *terms.OpusPayloadType);
    return summary;
}

struct Case {
    const char* Name;
    Answer Given;
    const char* Expected;
    /// A part of a refusal expected, or none when there is none.
    const char* Refusal = nullptr;
};

// With Opus answered on 109, both 109 and the offer's 111 are received, but only 109 is the number
// of Opus. Declining our sound (sendonly or inactive) takes away "sends" and neither the section
// nor 111, and counts as no refusal.
const Case Cases[] = {
    {"everything taken", {}, "audio video channel sends | 96 97 111 | opus 111"},
    {"video rejected",
     {.Bundle = "audio0 application2", .Video = "m=video 0 UDP/TLS/RTP/SAVPF 96\na=mid:video1\na=inactive"},
     "audio channel sends | 111 | opus 111",
     "rejects the video"},
    {"video left out of the bundle only",
     {.Bundle = "audio0 application2"},
     "audio channel sends | 111 | opus 111",
     "out of its bundle"},
    {"audio rejected",
     {.Bundle = "video1 application2", .Audio = "m=audio 0 UDP/TLS/RTP/SAVPF 111\na=mid:audio0"},
     "video channel | 96 97",
     "rejects the audio"},
    {"channel rejected",
     {.Channel = "m=application 0 UDP/DTLS/SCTP webrtc-datachannel"},
     "audio video sends | 96 97 111 | opus 111",
     "rejects the application"},
    {"Opus on another number",
     {.Audio = "m=audio 9 UDP/TLS/RTP/SAVPF 109\na=mid:audio0\na=sendrecv\na=rtpmap:109 opus/48000/2"},
     "audio video channel sends | 96 97 109 111 | opus 109"},
    {"audio sendonly", {.Audio = AudioAnswered("sendonly")}, "audio video channel | 96 97 111 | opus 111"},
    {"audio inactive", {.Audio = AudioAnswered("inactive")}, "audio video channel | 96 97 111 | opus 111"},
    {"audio recvonly", {.Audio = AudioAnswered("recvonly")}, "audio video channel sends | 96 97 111 | opus 111"},
    {"a video codec never offered",
     {.Video = "m=video 9 UDP/TLS/RTP/SAVPF 102\na=mid:video1\na=rtpmap:102 H264/90000"},
     "audio channel sends | 111 | opus 111",
     "video codec H264 (payload 102), which was never offered"},
    {"a retransmission codec alone",
     {.Video = "m=video 9 UDP/TLS/RTP/SAVPF 97\na=mid:video1\na=rtpmap:97 rtx/90000"},
     "audio channel sends | 111 | opus 111",
     "names no codec that was offered"},
    {"a section of another kind",
     {.Video = "m=audio 9 UDP/TLS/RTP/SAVPF 0\na=mid:video1\na=rtpmap:0 PCMU/8000"},
     "audio channel sends | 111 | opus 111",
     "puts audio where the offer has video"},
    {"no bundle at all", {.Bundle = ""}, "audio video channel sends | 96 97 111 | opus 111"},
};

TEST(AnswerTermsTests, EachAnswerIsTakenForWhatItAccepts)
{
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Name);
        auto terms = ReadAnswer(Offer, test.Given.Text());
        EXPECT_EQ(Summary(terms), test.Expected);
        // An expected refusal may stand among others, but where none is expected a single one
        // fails the row.
        if (test.Refusal)
            EXPECT_THAT(terms.Refusals, Contains(HasSubstr(test.Refusal)));
        else
            EXPECT_THAT(terms.Refusals, IsEmpty());
        // Refusing a section, even for a codec that was never offered, leaves the rest of the
        // answer usable.
        EXPECT_EQ(terms.Unusable, std::nullopt);
    }
}

// Inside a bundle a payload type stands for one codec (RFC 8843 §9.1): one that stands for two in what we would
// receive, by the answer's numbers or by the offer's that the far end may still send on, makes the answer unusable.
TEST(AnswerTermsTests, AnAnswerWhosePayloadTypesClashInsideTheBundleCannotBeUsed)
{
    const std::string opusOn96 = "m=audio 9 UDP/TLS/RTP/SAVPF 96\na=mid:audio0\na=sendrecv\na=rtpmap:96 opus/48000/2";
    // In the second row the answer's own numbers, 96 and 100, do not clash: 96 does so only
    // because the offer gave it to VP8. In the third, VP9 moves from the offer's 98 to 111, so it
    // has to be recognised by name and not by number.
    const struct {
        const char* Name;
        Answer Given;
        const char* Clash;
    } cases[] = {
        {"Opus on the number that both give VP8",
         {.Audio = opusOn96},
         "96 stands for both OPUS (audio) and VP8 (video)"},
        {"Opus on the offer's VP8 number, VP8 renumbered",
         {.Audio = opusOn96, .Video = "m=video 9 UDP/TLS/RTP/SAVPF 100\na=mid:video1\na=rtpmap:100 VP8/90000"},
         "96 stands for both OPUS (audio) and VP8 (video)"},
        {"VP9 on the offer's Opus number",
         {.Video = "m=video 9 UDP/TLS/RTP/SAVPF 111\na=mid:video1\na=rtpmap:111 VP9/90000"},
         "111 stands for both OPUS (audio) and VP9 (video)"},
        {"the clashing section rejected",
         {.Bundle = "audio0 application2",
          .Audio = opusOn96,
          .Video = "m=video 0 UDP/TLS/RTP/SAVPF 96\na=mid:video1\na=inactive"},
         nullptr},
        {"no bundle, so no shared numbers", {.Bundle = "", .Audio = opusOn96}, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const auto terms = ReadAnswer(Offer, test.Given.Text());
        if (test.Clash) {
            // ASSERT and not EXPECT, since the next line dereferences the optional; a failure here
            // ends the test, and the later rows do not run.
            ASSERT_TRUE(terms.Unusable);
            EXPECT_THAT(*terms.Unusable, HasSubstr(test.Clash));
        } else {
            EXPECT_EQ(terms.Unusable, std::nullopt);
            // Keeps these rows from passing just because the sound was dropped along with the
            // clash.
            EXPECT_TRUE(terms.AudioAccepted);
        }
    }
}

TEST(AnswerTermsTests, AnAnswerThatRejectsEverythingOrIsNoDescriptionAcceptsNothing)
{
    Answer none;
    none.Bundle.clear();
    none.Audio = "m=audio 0 UDP/TLS/RTP/SAVPF 111";
    none.Video = "m=video 0 UDP/TLS/RTP/SAVPF 96";
    none.Channel = "m=application 0 UDP/DTLS/SCTP webrtc-datachannel";
    // Besides the answer that puts port 0 everywhere, an empty text and one with malformed m=
    // lines must give terms too, not an exception.
    for (const auto& answer : {none.Text(), std::string(), std::string("not a description\nm=\nm=audio x y z")}) {
        SCOPED_TRACE(answer);
        auto terms = ReadAnswer(Offer, answer);
        EXPECT_FALSE(terms.AnyAccepted());
        EXPECT_FALSE(terms.SendAudio);
        EXPECT_THAT(terms.ReceivedPayloadTypes, IsEmpty());
        // One refusal for each section of the Offer, also when the answer has no section to match
        // it.
        EXPECT_EQ(terms.Refusals.size(), 3u);
    }
}

// A far end may take no packets of our voice longer than its a=maxptime, and asks for its a=ptime (RFC 4566 §6).
TEST(AnswerTermsTests, TheLongestPacketOfOurVoiceIsWhatTheAnswerTakes)
{
    // A std::string, because the rows append attribute lines with +, which two C strings do not
    // allow.
    const std::string audio = SendrecvAudio;
    // A maxptime wins over a ptime, even a longer one over a shorter: 20 and 60 give 60. Values
    // that are no number, or zero, count as absent. 2.5 comes down to 2, which is still reported
    // although it brings a refusal.
    const struct {
        const char* Name;
        Answer Given;
        std::optional<int> Longest;
        bool Refused = false;
    } cases[] = {
        {"neither", {}, std::nullopt},
        {"a most", {.Audio = audio + "\na=maxptime:40"}, 40},
        {"a length asked for alone", {.Audio = audio + "\na=ptime:20"}, 20},
        {"both, the most holds", {.Audio = audio + "\na=ptime:20\na=maxptime:60"}, 60},
        {"the session's", {.Audio = audio, .Session = "a=maxptime:40\n"}, 40},
        {"the section's over the session's", {.Audio = audio + "\na=maxptime:60", .Session = "a=maxptime:20\n"}, 60},
        {"the video's is not the sound's",
         {.Video = "m=video 9 UDP/TLS/RTP/SAVPF 96\na=mid:video1\na=rtpmap:96 VP8/90000\na=maxptime:20"},
         std::nullopt},
        {"no number", {.Audio = audio + "\na=maxptime:soon\na=ptime:0"}, std::nullopt},
        {"shorter than anything we send", {.Audio = audio + "\na=maxptime:2.5"}, 2, true},
        {"of a rejected section",
         {.Bundle = "video1 application2", .Audio = "m=audio 0 UDP/TLS/RTP/SAVPF 111\na=mid:audio0\na=maxptime:20"},
         std::nullopt,
         true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const auto terms = ReadAnswer(Offer, test.Given.Text());
        EXPECT_EQ(terms.LongestSentPacketMs, test.Longest);
        // Compares both ways, so a row not marked Refused also fails on an unexpected refusal.
        EXPECT_EQ(terms.Refusals.empty(), !test.Refused);
    }
}

TEST(AnswerTermsTests, ADescriptionIsReadSectionBySection)
{
    auto description = ReadDescription(Offer);
    EXPECT_THAT(*description.Bundle, ElementsAre("audio0", "video1", "application2"));
    ASSERT_EQ(description.Sections.size(), 3u);
    const auto& video = description.Sections[1];
    EXPECT_EQ(video.Kind, "video");
    EXPECT_EQ(video.Port, 9);
    EXPECT_EQ(video.Mid, "video1");
    EXPECT_EQ(video.Direction, "recvonly");
    // RTX counts as a codec of its own here, next to VP8 and VP9, and they keep the order of their
    // lines.
    ASSERT_EQ(video.Codecs.size(), 3u);
    EXPECT_EQ(video.Codecs[2].PayloadType, 98);
    EXPECT_EQ(video.Codecs[2].Name, "VP9");
    // The Offer gives this section no direction line, so this is the default that SDP sets.
    EXPECT_EQ(description.Sections[2].Direction, "sendrecv");
    // Its m= line ends in a name, not in payload types, and that name must not be taken for a
    // codec.
    EXPECT_THAT(description.Sections[2].Codecs, IsEmpty());
}

} // namespace
} // namespace ViviruZI::Engine
