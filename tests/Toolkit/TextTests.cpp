/*
 * Checks how labels turn strings into lines and glyphs: wrapping, cutting, script direction, tags,
 * indents and links. ShowText puts a label in the panel and runs a frame; the tests then read its
 * height, its plain text, or the lines and glyphs that BlockOf takes from it.
 */
#include "Core/Text/Strings.h"
#include "PanelFixture.h"
#include "Toolkit/Elements/ElementParts.h"

#include <functional>

namespace ViviruZI::Toolkit {
namespace {

using namespace testing;

struct TextTest : PanelFixture {
    Ref<Label> ShowText(const std::string& text, std::string_view style = "")
    {
        // A fixed line height lets the tests count lines by height, and flex-start keeps the label
        // from being stretched across the panel.
        return Ui.Show(Make<Label>(text).WithStyle("align-self: flex-start; line-height: 20px").WithStyle(style));
    }

    // Places the text with the style and content box the label has now, so a frame must have run
    // since the last change for the lines to match what is shown.
    static const TextBlock& BlockOf(const Ref<Label>& label)
    {
        return label->Parts().Text->Place(label->Resolved(), label->ContentBox()).Block;
    }

    const std::string Sentence = "A customer walks in looking a bit flustered and clearly in a rush";
};

TEST_F(TextTest, TextWrapsAtItsWidthAndMeasuresAsItIsLaidOut)
{
    const auto label = ShowText(Sentence);
    EXPECT_EQ(label->Layout().Size(), label->MeasureText(Sentence));
    EXPECT_EQ(label->Height(), 20);

    label->Style().SetWidth(160).SetPadding(5);
    Ui.Frame();
    // The padding of 5 on both sides leaves 160 - 10 = 150 px for the text and adds 10 to the
    // height. A height of 70 is thus three lines of 20 plus padding.
    EXPECT_EQ(label->Height(), label->MeasureText(Sentence, 150).y + 10);
    EXPECT_GE(label->Height(), 70);
    EXPECT_LE(label->MeasureText(std::string(80, 'W'), 150).x, 150) << "a long word breaks";
    EXPECT_EQ(ShowText(Sentence, "width: 150px; white-space: nowrap")->Height(), 20);
}

TEST_F(TextTest, ALabelIsShapedOncePerChangeOfItsTextOrItsRoom)
{
    // As a transcript's bubble holds a turn: as wide as its text, up to a bound.
    const auto bubble = Ui.Show(Make<Element>().WithStyle("align-self: flex-start; max-width: 300px; padding: 8px"));
    const auto label = bubble->Add<Label>();
    const std::string Paragraph = Sentence + ". " + Sentence + ". " + Sentence + ".";
    // The steps share one label and build on each other. "Hello" already fits at 200 px, so the
    // wider bubble after it must cost no shaping, while the narrower one before it had to wrap its
    // paragraph again.
    const struct {
        const char* Change;
        std::function<void()> Make;
        std::uint64_t Shapings;
    } steps[] = {
        {"a text that wraps", [&] { label->SetText(Paragraph); }, 1},
        {"nothing", [] {}, 0},
        {"the text grown", [&] { label->SetText(Paragraph + " " + Sentence); }, 1},
        {"a narrower bubble", [&] { bubble->Style().SetMaxWidth(200); }, 1},
        {"a text that fits", [&] { label->SetText("Hello"); }, 1},
        {"a wider bubble", [&] { bubble->Style().SetMaxWidth(400); }, 0},
        {"a text cut to two lines", [&] { label->SetText(Paragraph), label->Style().Parse("line-clamp: 2"); }, 1},
    };
    for (const auto& [change, make, shapings] : steps) {
        // The counter is not reset between steps, so the difference is what counts. It spans the
        // change, the frame and the paint, which together may shape the text once at most.
        const auto before = TextBlock::Shaped().Texts;
        make();
        Ui.Frame();
        Ui.GetPanel().Paint();
        EXPECT_EQ(TextBlock::Shaped().Texts - before, shapings) << "after " << change;
    }
    EXPECT_EQ(BlockOf(label).Lines.size(), 2u);
}

TEST_F(TextTest, WhatDoesNotFitEndsInAnEllipsis)
{
    // Glyph ids belong to the font, so the ellipsis is looked up by showing one alone rather than
    // written as a number.
    const auto ellipsis = BlockOf(ShowText("…")).Lines[0].Glyphs[0].Id;
    // Lines are 20 px high, so 45 px hold two whole lines. "One" fits in 120 px, yet under nowrap
    // it ends in an ellipsis because "Two" is dropped. A line break at the very end adds no line
    // and so causes no cut.
    const std::tuple<std::string, const char*, size_t, bool> cases[] = {
        {Sentence, "white-space: nowrap; text-overflow: ellipsis", 1, true},
        {Sentence, "line-clamp: 2", 2, true},
        {Sentence, "height: 45px; text-overflow: ellipsis", 2, true},
        {"One\nTwo\nThree", "line-clamp: 2", 2, true},
        {"One\nTwo", "white-space: nowrap; text-overflow: ellipsis", 1, true},
        {"One\nTwo", "line-clamp: 2", 2, false},
        {"One\nTwo\n", "line-clamp: 2", 2, false},
    };
    for (const auto& [text, style, lines, isCut] : cases) {
        SCOPED_TRACE(text + " | " + style);
        const auto& block = BlockOf(ShowText(text, std::string("width: 120px;") + style));
        ASSERT_EQ(block.Lines.size(), lines);
        EXPECT_EQ(block.Lines.back().Glyphs.back().Id == ellipsis, isCut);
        EXPECT_LE(block.Size.x, 120.1);
    }
}

TEST_F(TextTest, EveryScriptFindsAFontAndRunsItsOwnWay)
{
    constexpr std::uint32_t MissingGlyph = 0x10000000;
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"שלום עולם", "", true},
        {"مرحبا بالعالم", "", true},
        {"สวัสดีชาวโลก", "", false},
        {"こんにちは世界", "", false},
        {"Hello!", "direction: rtl", true},
        {"\uF00C\uF00D", "font-family: icons", false},
    };
    for (const auto& [text, style, startsOnTheRight] : cases) {
        const auto& glyphs = BlockOf(ShowText(text, style)).Lines.at(0).Glyphs;
        EXPECT_THAT(glyphs, Each(Field(&TextBlock::Glyph::Id, AllOf(Gt(0u), Lt(MissingGlyph))))) << text;
        // Source is compared at both ends of the line: a later character standing first means the
        // text runs from the right. In "Hello!" under rtl only the mark moves, giving "!Hello", so
        // the first glyph comes from index 5 and the last from index 4.
        EXPECT_EQ(glyphs.front().Source > glyphs.back().Source, startsOnTheRight) << text;
    }
}

TEST_F(TextTest, TagsAreReadAndAnythingElseStandsAsWritten)
{
    // Tags may close out of order, in either case or not at all. Escaped text must come back whole
    // even when it contains the closing noparse tag itself.
    const std::pair<std::string, std::string> read[] = {
        {"<b>a<I>b</b>c</i><br>d", "abc\nd"},
        {"<color=#ff0000><size=80%>never closed", "never closed"},
        {"<noparse><b></noparse>!", "<b>!"},
        {"<NOPARSE><b></NOPARSE>!", "<b>!"},
        {EscapeRichText("</noparse><b>1 < 2"), "</noparse><b>1 < 2"},
    };
    for (const auto& [markup, plain] : read)
        EXPECT_EQ(ShowText(markup)->PlainText(), plain);
    // Unknown or unfinished tags, and tags whose value is out of range or not a number, stay
    // visible as characters. Entities are not decoded either.
    for (const char* text : {"1 < 2 > 0 &amp;", "</b>", "<b", "<>", "<script>", "<color=nonsense>", "<size=-1>",
                             "<size=1e9>", "<line-height=nan%>", "<indent=nan>"})
        EXPECT_EQ(ShowText(text)->PlainText(), text);
}

TEST_F(TextTest, HostileTextIsLaidOutAndPainted)
{
    std::string nested;
    for (int depth = 0; depth < 200; ++depth)
        nested += "<size=400%><indent=400><u>x";
    // The length of 13 is given because the literal holds a zero byte, where a plain C string
    // would end. If the nested sizes multiplied without a bound, 200 levels of 400% would reach
    // 4^200, beyond what a float can hold, hence the check for a finite height.
    for (const auto& text :
         {nested, std::string("a\xFF\xC3<b>\0\xE2\x80</b>", 13), std::string("\u202E\u0301\r\n\t")}) {
        const auto label = ShowText(text, "width: 30px; flex-shrink: 0");
        Ui.GetPanel().Paint();
        EXPECT_TRUE(label->Height() > 0 && std::isfinite(label->Height()));
        label->Detach();
    }
}

TEST_F(TextTest, AnEndlessTextShowsItsStartAndAnEllipsis)
{
    std::string description;
    while (description.size() < 1'000'000)
        description += "<b>" + Sentence + "</b>\n";
    const struct {
        std::string Text;
        const char* Style;
    } cases[] = {
        {std::string(10'000'000, 'W'), "width: 400px; white-space: nowrap"},
        {description, "width: 400px"},
        {std::string(10'000, 'x'), "width: 400px"},
    };
    for (const auto& [text, style] : cases) {
        const auto label = ShowText(text, style);
        // Counted in code points, since the ellipsis alone takes three bytes in UTF-8. A cut text
        // is MostCharacters long plus the ellipsis; one within the limit must not gain an
        // ellipsis.
        const auto shown = ToCodePoints(label->PlainText());
        ASSERT_LE(shown.size(), MostCharacters + 1);
        EXPECT_EQ(shown.back() == U'…', shown.size() > MostCharacters) << shown.size();
        Ui.GetPanel().Paint();
        EXPECT_GT(label->Height(), 0);
        // Taken out so that the next text is laid out without this one beside it.
        label->Detach();
    }
}

TEST_F(TextTest, AHangingIndentLinesUpUnderItsFirstWord)
{
    // The tag follows "1.", so the sentence starts at 40 on the first line, and the wrapped line
    // must start there too instead of at 0.
    const auto& lines = BlockOf(ShowText("1.<indent=40>" + Sentence, "width: 200px")).Lines;
    ASSERT_GT(lines.size(), 1u);
    EXPECT_NEAR(lines[0].Glyphs[3].X, 40, 0.1);
    EXPECT_NEAR(lines[1].Glyphs[0].X, 40, 0.1);
}

TEST_F(TextTest, OnlyAClickOnTheLinkItselfReportsItsAddress)
{
    const auto label = ShowText(R"(Please read <LINK="https://example.org/?a=b">the terms</LINK>)");
    label->OnLinkClicked([&](const std::string& link) { Heard.push_back(link); });
    // The first tap lands on "Please", outside the link; the second lands 5 px before the end, on
    // the link's last word. Both are at half the height of a 20 px line.
    Ui.TapAt({5, 10});
    Ui.TapAt({label->Width() - 5, 10});
    EXPECT_THAT(Heard, ElementsAre("https://example.org/?a=b"));
}

} // namespace
} // namespace ViviruZI::Toolkit
