#include "AiConversation/Conversation/ConversationTranscript.h"

#include <gmock/gmock.h>

namespace ViviruZI::AiConversation {
namespace {

// A far end that floods one turn: each fragment costs no more than the last, and the turn stops at its bound with the
// first fragment that would pass it, once. Were each fragment's cost to grow with the turn, this would take hours.
TEST(ConversationTranscriptTests, AFloodOfFragmentsStopsAtTheTurnsBound)
{
    ConversationTranscript transcript;
    const auto key = transcript.KeyFor("persona", "m1");
    std::size_t kept = 0;
    int firstDrops = 0;
    std::string last;
    for (int fragment = 0; fragment < 200'000; ++fragment) {
        const auto added = transcript.Add(transcript.KeyFor("persona", "m1"), "persona", " word");
        if (added.Turn) {
            ++kept;
            last = added.Turn->Text;
            EXPECT_EQ(added.Turn->Key, key);
        }
        firstDrops += added.FirstDropped;
    }
    EXPECT_EQ(kept, ConversationTranscript::MaxTurnBytes / 5);
    EXPECT_EQ(last.size(), kept * 5);
    EXPECT_EQ(firstDrops, 1);

    // The turn's end forgets it; the next message starts a new turn, which is kept again.
    transcript.Close(key);
    const auto next = transcript.KeyFor("persona", "m2");
    EXPECT_NE(next, key);
    EXPECT_EQ(transcript.Add(next, "persona", "Hello.").Turn->Text, "Hello.");
    EXPECT_EQ(transcript.KeyFor("persona", "m1"), "persona#3");
}

} // namespace
} // namespace ViviruZI::AiConversation
