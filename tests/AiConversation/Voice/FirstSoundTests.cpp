/*
 * Drives FirstSound through its three uses: sound levels heard against a floor, the time of a
 * first fragment against that of the media, and the words collected so far. What counts as first
 * is remembered in the object, so each new sequence starts with a fresh one.
 */
#include "AiConversation/Voice/FirstSound.h"

#include <gtest/gtest.h>

namespace ViviruZI::AiConversation {
namespace {

TEST(FirstSoundTests, TheStirAndTheAudibleSoundAreEachHeardOnceAndASoundAboveTheFloorIsBothAtOnce)
{
    FirstSound quietFirst;
    // Zero is no stir; 0.001 is one, though below the floor of 0.01, and only 0.5 is above the
    // floor.
    EXPECT_FALSE(quietFirst.Listen(0, 0.01f).Stirred);
    auto heard = quietFirst.Listen(0.001f, 0.01f);
    EXPECT_TRUE(heard.Stirred);
    EXPECT_FALSE(heard.Audible);
    EXPECT_FALSE(quietFirst.Listen(0.002f, 0.01f).Stirred);
    heard = quietFirst.Listen(0.5f, 0.01f);
    EXPECT_FALSE(heard.Stirred);
    EXPECT_TRUE(heard.Audible);
    EXPECT_TRUE(quietFirst.WasAudible());
    EXPECT_FALSE(quietFirst.Listen(0.5f, 0.01f).Audible);

    FirstSound loudFirst;
    heard = loudFirst.Listen(0.5f, 0.01f);
    EXPECT_TRUE(heard.Stirred);
    EXPECT_TRUE(heard.Audible);
}

TEST(FirstSoundTests, OnlyThePersonasFirstFragmentIsTimedAgainstTheMedia)
{
    const auto mediaUp = *DateTime::Parse("2026-03-01T10:00:00Z");
    FirstSound early;
    // Positive means the words came ahead of the media: 10:00:00 less 09:59:59.750 is 250 ms.
    EXPECT_EQ(early.WordsBeforeTheMedia(*DateTime::Parse("2026-03-01T09:59:59.750Z"), mediaUp), Duration(250ms));
    EXPECT_EQ(early.WordsBeforeTheMedia(*DateTime::Parse("2026-03-01T09:59:59Z"), mediaUp), std::nullopt);

    FirstSound late;
    EXPECT_EQ(late.WordsBeforeTheMedia(*DateTime::Parse("2026-03-01T10:00:00.400Z"), mediaUp), Duration(-400ms));

    FirstSound untimed;
    // A fragment without a time still uses up the one measurement, so the timed one after it gives
    // nothing.
    EXPECT_EQ(untimed.WordsBeforeTheMedia(std::nullopt, mediaUp), std::nullopt);
    EXPECT_EQ(untimed.WordsBeforeTheMedia(mediaUp, mediaUp), std::nullopt) << "only the first fragment counts";
}

// What the persona had said is kept whole while it is a few turns' worth, and a flood adds no more once it is past.
TEST(FirstSoundTests, ThePersonasWordsAreKeptUpToTheirBound)
{
    FirstSound sound;
    sound.Said("Hello,");
    sound.Said(" I am Dana.");
    EXPECT_EQ(sound.WordsSoFar(), "Hello, I am Dana.");
    const std::string block(1000, 'a');
    for (int fragment = 0; fragment < 100; ++fragment)
        sound.Said(block);
    // The fragment that crosses the bound may overshoot it, so the limit allowed here is one block
    // more.
    EXPECT_LT(sound.WordsSoFar().size(), FirstSound::MaxWordsBytes + block.size());
}

} // namespace
} // namespace ViviruZI::AiConversation
