/*
 * Loads small sheets and templates into the panel and checks the styles, boxes, transitions and
 * error messages that come out. Resolved gives the style in force and is often read straight after
 * a change, while layout and transitions are read after a frame or a step in time. The last test
 * counts the work the panel does for a change, so that needless repeats show up.
 */
#include "PanelFixture.h"
#include "Toolkit/MarkupError.h"

namespace ViviruZI::Toolkit {
namespace {

using namespace testing;
using StyleTest = PanelFixture;

TEST_F(StyleTest, SelectorsMatchAndTheMostSpecificThenTheLatestWins)
{
    Show(R"(<Element class="page"><Element class="card"><Label name="title" class="a b"/></Element></Element>)");
    // Each losing rule sets 2px or 3px, so a wrong winner shows in the value. Auto means that no
    // rule matched.
    const std::pair<const char*, Length> cases[] = {
        {"* { width: 1px }", 1},
        {".a.b { width: 1px } .a.c { width: 2px }", 1},
        {".page Label { width: 1px } .page > Label { width: 2px }", 1},
        {".page > .card > .a { width: 1px } .card .page .a { width: 2px }", 1},
        {"Button, .b { width: 1px }", 1},
        {".a { width: 1px } Label { width: 2px }", 1},
        {"#title { width: 1px } .page .card Label.a.b { width: 2px }", 1},
        {".b { width: 2px } /* .a { width: 3px } */ .a { width: 1px }", 1},
        {".card { width: 2px } Button { width: 2px } .a:hover { width: 2px }", Auto},
    };
    for (const auto& [css, width] : cases) {
        const auto sheet = StyleSheet::Parse(css);
        Ui.Root()->AddStyleSheet(sheet);
        EXPECT_EQ(Get("#title")->Resolved().Width, width) << css;
        // A sheet left in place would compete with the rules of the next row.
        Ui.Root()->RemoveStyleSheet(sheet);
    }
}

TEST_F(StyleTest, InlineBeatsSpecificityWhichBeatsTheNearerSheetWhichBeatsTheDefaults)
{
    const auto view = Show(R"(<Button name="ok" class="a"/>)");
    const auto button = Get("#ok");
    view->AddStyleSheet(StyleSheet::Parse(".a { width: 1px; height: 1px }"));
    // The width stays 1 because equal selectors let the nearer sheet win. The height is 2 because
    // an id beats the nearer class. The padding shows that even the weakest selector beats the
    // defaults.
    Ui.AddStyles(".a { width: 2px } #ok { height: 2px } * { padding: 3px }");
    EXPECT_EQ(button->Resolved().Width, Length(1));
    EXPECT_EQ(button->Resolved().PaddingLeft, Length(3));

    button->Style().SetHeight(9);
    EXPECT_EQ(button->Resolved().Height, Length(9));
    // Without the inline value, the height falls back to the id rule.
    button->Style().Clear(Property::Height);
    EXPECT_EQ(button->Resolved().Height, Length(2));

    Ui.Root()->Add(button);
    EXPECT_EQ(button->Resolved().Width, Length(2)) << "the view's sheet stays behind";
}

TEST_F(StyleTest, TextStylesAndVariablesReachDescendantsAndFollowChanges)
{
    Ui.AddStyles(R"(:root { --gap: 4px; font-size: 20px; opacity: 0.5; --loop: var(--loop) }
                    .wide { --gap: 8px; font-size: 30px }
                    Label { margin: var(--gap) var(--none, 1px); width: var(--loop) })");
    const auto view = Show("<Element><Label/></Element>");
    const auto label = Get("Label");
    EXPECT_EQ(label->Resolved().FontSize, 20);
    EXPECT_EQ(label->Resolved().Opacity, 1);
    EXPECT_EQ(label->Resolved().MarginBottom, Length(4));
    EXPECT_EQ(label->Resolved().MarginLeft, Length(1));
    EXPECT_THAT(Logged.Warnings(), ElementsAre(HasSubstr("<text>:3")));

    view->AddClass("wide");
    EXPECT_EQ(label->Resolved().FontSize, 30);
    EXPECT_EQ(label->Resolved().MarginTop, Length(8));
    Ui.Root()->Style().SetVariable("--gap", "16px");
    EXPECT_EQ(label->Resolved().MarginTop, Length(16));
}

TEST_F(StyleTest, StatesRestyleTheElementAndItsDescendants)
{
    Ui.AddStyles(R"(Button { height: 50px } Button:hover Label { top: 1px } Button:active Label { left: 1px }
                    Button:focus Label { right: 1px } Label:disabled { bottom: 1px })");
    const auto view = Show("<Button><Label/></Button>");
    // The four values stand for hover, active, focus and disabled, in that order, as each state
    // sets a different edge of the label.
    const auto states = [label = Get("Label")] {
        const auto& style = label->Resolved();
        return std::array{style.Top != Auto, style.Left != Auto, style.Right != Auto, style.Bottom != Auto};
    };
    Ui.MoveTo({10, 25});
    EXPECT_THAT(states(), ElementsAre(true, false, false, false));
    // A press also gives the button the focus, which outlasts the release and the move away.
    Ui.Press({10, 25});
    EXPECT_THAT(states(), ElementsAre(true, true, true, false));
    Ui.Release();
    Ui.MoveTo({10, 300});
    EXPECT_THAT(states(), ElementsAre(false, false, true, false));
    // Disabling the view reaches the label through the button, and puts an end to the button's
    // focus style.
    view->SetEnabled(false);
    Ui.Frame();
    EXPECT_THAT(states(), ElementsAre(false, false, false, true));
}

TEST_F(StyleTest, BoxesDefaultToAStretchedShrinkingColumnOfBorderBoxes)
{
    // Border and padding count within the 200 by 100, which leaves 180 by 80 from (10, 10). The
    // children ask for 160 in height and shrink equally to 40 each.
    Show(R"(<Element style="width: 200px; height: 100px; padding: 8px; border: 2px solid red">
              <Element name="a" style="height: 80px"/><Element name="b" style="height: 80px"/>
            </Element>)");
    EXPECT_EQ(Get("#a")->Layout(), (Rect{10, 10, 180, 40}));
    EXPECT_EQ(Get("#b")->Layout(), (Rect{10, 50, 180, 40}));
    // The hidden box gives up its space, so the other gets its full 80.
    Get("#a")->SetDisplayed(false);
    Ui.Frame();
    EXPECT_EQ(Get("#b")->Layout(), (Rect{10, 10, 180, 80}));
}

TEST_F(StyleTest, TransitionsMoveTheLayoutRetargetInFlightAndSkipTheFirstStyling)
{
    Ui.AddStyles(".bar { width: 100px; transition: width 100ms linear } .long { width: 200px }");
    const auto bar = Ui.Root()->Add().WithClass("bar long");
    EXPECT_EQ(bar->Resolved().Width, Length(200));
    // The change comes before the first frame, so the width is 100 at once and not on its way from
    // 200.
    bar->RemoveClass("long");
    Ui.Frame();
    EXPECT_EQ(bar->Width(), 100);

    bar->AddClass("long");
    Ui.Frame();
    Ui.Advance(50ms);
    EXPECT_NEAR(bar->Width(), 150, 0.1);
    EXPECT_FALSE(Ui.GetPanel().IsAtRest(bar));

    // Starts from the width in flight: from 150 to 50 in 100 ms, it is 100 at half time. A restart
    // from 200 would give 125.
    bar->Style().SetWidth(50);
    Ui.Frame();
    Ui.Advance(50ms);
    EXPECT_NEAR(bar->Width(), 100, 0.1);
    Ui.Advance(50ms);
    EXPECT_EQ(bar->Width(), 50);
    EXPECT_TRUE(Ui.GetPanel().IsAtRest(bar));
}

TEST_F(StyleTest, ATransitionWaitsOutItsDelayAndFollowsItsEasing)
{
    const auto box = Ui.Root()->Add().WithStyle("opacity: 0; transition: opacity 100ms ease-out 40ms");
    // Put off to the next tick so that the box is first styled at 0; a change made at once would
    // belong to the first styling, which has no transition.
    box->NextTick([box] { box->Style().SetOpacity(1); });
    Ui.Frame();
    Ui.Advance(40ms);
    EXPECT_EQ(box->Resolved().Opacity, 0);
    // 90 ms in all less the delay of 40 is half of the duration. Ease-out is ahead there, at about
    // 0.685, where linear would give 0.5.
    Ui.Advance(50ms);
    EXPECT_NEAR(box->Resolved().Opacity, 0.685, 0.005);
}

TEST_F(StyleTest, FaultsInSheetsAndTemplatesNameTheirFileAndLine)
{
    // The comment in front spans two lines and the fault stands on the third, so the position is
    // right only if line breaks within comments are counted.
    for (const std::string fault :
         {"a { colour: red }", "a { width: wide }", "a:visited { }", "a > { }", "a { b }", "a { width: 1px",
          "@import \"none.css\";", "{ width: 1px }", "} a { }", "a { background-image: url(\"none.png\") }"}) {
        EXPECT_THAT([&] { StyleSheet::Parse("/* one\ntwo */ b { top: 0 }\n" + fault, "x.css"); },
                    ThrowsMessage<MarkupError>(StartsWith("x.css:3: ")))
            << fault;
    }
    for (const std::string fault : {"<Lable/>", "<Label txet='a'/>", "<Label style='top: up'/>", "<Label text=a/>",
                                    "<Toggle value='yes'/>", "<Style src='none.css'/>", "<Label>Hello</Label>"}) {
        EXPECT_THAT([&] { Template::Parse("<Layout>\n<Element/>\n" + fault + "\n</Layout>", "x.xml"); },
                    ThrowsMessage<MarkupError>(StartsWith("x.xml:3: ")))
            << fault;
    }
}

TEST_F(StyleTest, OnlyWhatHasChangedIsWorkedOnAgain)
{
    for (int row = 0; row < 10; ++row)
        Show(R"(<Label text="One"/><Label text="Two"/>)");
    auto& panel = Ui.GetPanel();
    const auto workAfter = [&](const std::function<void()>& change) {
        // Finishes the work still due from the setup, so that the counters reset below hold only
        // what the change causes.
        panel.Paint();
        panel.Work = {};
        change();
        Ui.Frame();
        panel.Paint();
        return panel.Work;
    };
    EXPECT_EQ(workAfter([&] { Ui.MoveTo({5, 5}); }), PanelWork());
    // The label already reads "One", so setting it again must cost nothing.
    EXPECT_EQ(workAfter([&] { Get<Label>("Label")->SetText("One"); }), PanelWork());
    EXPECT_EQ(workAfter([&] { Get("Label")->Style().SetOpacity(0.5f); }), (PanelWork{1, 0, 0, 1}));
    // Twenty labels are shown, so a bound of 13 rules out working through all of them for one new
    // text.
    EXPECT_THAT(workAfter([&] { Get<Label>("Label")->SetText("Six"); }), FieldsAre(0, Le(13), 1, 1));
}

} // namespace
} // namespace ViviruZI::Toolkit
