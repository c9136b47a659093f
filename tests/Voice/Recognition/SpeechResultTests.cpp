/*
 * Covers the recogniser's pure functions, which need no speech library, model or main loop.
 * Library JSON goes into the two parse functions, expected phrases into the grammar builder and
 * float frames into the microphone conversion. Bad or empty input has to come back as an empty
 * value, not as an exception.
 */
#include "Voice/Recognition/MicrophoneSource.h"
#include "Voice/Recognition/SpeechResult.h"
#include "Voice/Recognition/VoskSpeechRecognizer.h"

#include <gmock/gmock.h>

namespace ViviruZI::Voice {
namespace {

using testing::ElementsAre;

TEST(SpeechResultTest, ReadsTheLibrarysResults)
{
    const auto withAlternatives = ParseFinalResult(
        R"({"alternatives": [{"text": "  the exit ", "confidence": 0.92}, {"text": "the exits", "confidence": 0.5}]})");
    EXPECT_EQ(withAlternatives.Text, "the exit");
    EXPECT_FLOAT_EQ(withAlternatives.Confidence, 0.92f);
    EXPECT_THAT(withAlternatives.Alternatives,
                ElementsAre(SpeechAlternative{"the exit", 0.92f}, SpeechAlternative{"the exits", 0.5f}));

    const auto plain = ParseFinalResult(R"({"text": " open the door "})");
    EXPECT_EQ(plain.Text, "open the door");
    EXPECT_EQ(plain.Confidence, 0);
    EXPECT_TRUE(plain.Alternatives.empty());

    EXPECT_THAT(ParseFinalResult(R"({"alternatives": [{"text": "yes"}]})").Alternatives,
                ElementsAre(SpeechAlternative{"yes", 0}));
    // Broken JSON, a root that is no object, a number in place of text and an empty list all count
    // as having heard nothing.
    for (const auto* empty : {"", "not json", "[]", R"({"text": ""})", R"({"text": 3})", R"({"alternatives": []})"})
        EXPECT_TRUE(ParseFinalResult(empty).IsEmpty()) << empty;

    EXPECT_EQ(ParsePartialResult(R"({"partial": " where is "})"), "where is");
    for (const auto* empty : {"", "{", R"({"partial": ""})", R"({"text": "x"})"})
        EXPECT_EQ(ParsePartialResult(empty), "") << empty;
}

TEST(SpeechResultTest, BuildsAGrammarOfThePhrasesThatAreNotBlank)
{
    // Phrases are trimmed, lowered and stripped of quotes, and "[unk]" joins them only when a
    // phrase is left.
    EXPECT_EQ(VoskSpeechRecognizer::BuildGrammar({"Yes", "  No ", "", "Say \"Cheese\""}),
              R"(["yes","no","say cheese","[unk]"])");
    EXPECT_EQ(VoskSpeechRecognizer::BuildGrammar({}), std::nullopt);
    EXPECT_EQ(VoskSpeechRecognizer::BuildGrammar({" ", "\t"}), std::nullopt);
}

TEST(MicrophoneSourceTest, AveragesClampsAndScalesToSixteenBits)
{
    std::vector<int16_t> samples;
    // Pairs are averaged before the clamp: (3 + 1) / 2 = 2 becomes 1, so 32767.
    EXPECT_TRUE(MicrophoneSource::Convert(std::vector<float>{1, 1, -1, -1, 0.5f, -0.5f, 3, 1, -2, -4}, 2, 0, samples));
    EXPECT_THAT(samples, ElementsAre(32767, -32767, 0, 32767, -32767));

    EXPECT_TRUE(MicrophoneSource::Convert(std::vector<float>{0.25f, -0.25f}, 1, 0, samples));
    // The fraction is cut towards zero: 0.25 * 32767 = 8191.75 gives 8191. The earlier samples are
    // replaced, not appended to.
    EXPECT_THAT(samples, ElementsAre(8191, -8191));

    const std::vector<float> quiet(160, 0.01f);
    EXPECT_FALSE(MicrophoneSource::Convert(quiet, 1, 0.05f, samples));
    EXPECT_TRUE(MicrophoneSource::Convert(quiet, 1, 0, samples));
    EXPECT_TRUE(MicrophoneSource::Convert(std::vector<float>(160, 0.1f), 1, 0.05f, samples));
}

} // namespace
} // namespace ViviruZI::Voice
