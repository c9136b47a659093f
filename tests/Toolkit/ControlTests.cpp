/*
 * Drives scroll views, text fields, toggles, sliders and dropdowns with simulated fingers, wheel
 * and keys on a test panel. Change and click handlers write what they receive to the fixture's
 * Heard list, so a test checks both the control's state and which changes were reported, in order.
 */
#include "PanelFixture.h"
#include "Toolkit/Controls/Dropdown.h"
#include "Toolkit/Controls/Slider.h"
#include "Toolkit/Controls/Toggle.h"

namespace ViviruZI::Toolkit {
namespace {

using namespace testing;
using Engine::Key;

struct ControlTest : PanelFixture {
    /// 200 pixels onto a button of 1,000.
    Ref<ScrollView> ShowList()
    {
        // The content is 800 pixels taller than the view, so 800 is the furthest offset.
        Show(R"(<ScrollView style="height: 200px"><Button style="height: 1000px"/></ScrollView>)");
        Get<Button>("Button")->OnClick(Note("click"));
        return Get<ScrollView>("ScrollView");
    }

    Ref<TextField> ShowField(const std::string& attributes)
    {
        const auto field = Show("<TextField " + attributes + "/>")->Get<TextField>("TextField");
        field->OnValueChanged([this](const std::string& value) { Heard.push_back(value); });
        field->Focus();
        return field;
    }
};

TEST_F(ControlTest, AFingerScrollsAndFlingsWithoutClickingAndStopsAtTheEnd)
{
    const auto list = ShowList();
    // Four pixels of travel still make a click. Of the 100 pixels dragged next, 8 are used up
    // before the list moves, which leaves 92.
    Ui.Drag({50, 100}, {50, 96});
    EXPECT_THAT(TakeHeard(), ElementsAre("click"));
    EXPECT_EQ(list->Offset(), 0);

    Ui.Drag({50, 190}, {50, 90});
    EXPECT_NEAR(list->Offset(), 92, 0.1);
    Ui.Advance(3s);
    EXPECT_THAT(list->Offset(), AllOf(Gt(200), Lt(400)));
    Ui.Drag({50, 190}, {50, -400});
    Ui.Advance(1s);
    EXPECT_EQ(list->Offset(), 800);
    EXPECT_THAT(Heard, IsEmpty());
}

TEST_F(ControlTest, TheOffsetFollowsTheWheelAndTheContent)
{
    const auto list = ShowList();
    Ui.GetPanel().SendWheel(AimAt({50, 50}), {0, 3});
    EXPECT_EQ(list->Offset(), 60);

    const auto last = list->Add().WithStyle("height: 100px");
    // Held to 1,100 - 200 = 900, which puts the added row's lower edge at the view's. Once the row
    // is detached, the next frame brings the offset back to 800.
    list->SetOffset(5000);
    Ui.Frame();
    EXPECT_EQ(last->PanelBounds().Bottom(), 200);
    last->Detach();
    Ui.Frame();
    EXPECT_EQ(list->Offset(), 800);
    list->ScrollTo(Get("Button"));
    EXPECT_EQ(list->Offset(), 0);
}

TEST_F(ControlTest, ADragMovesOnlyOneOfTwoNestedScrollViews)
{
    const auto outer = ShowList();
    for (const auto axis : {ScrollAxis::Vertical, ScrollAxis::Horizontal}) {
        const auto inner = Make<ScrollView>(axis).WithStyle("height: 150px");
        inner->Add().WithStyle("width: 2000px; height: 2000px");
        outer->Insert(0, inner);
        outer->SetOffset(0);
        Ui.Frame();
        Ui.Press({100, 140});
        // The first move runs along the inner view's own axis and settles who takes the drag. The
        // 100 pixels of vertical travel that follow must not move the outer view, even when the
        // inner one scrolls sideways.
        Ui.MoveTo(axis == ScrollAxis::Vertical ? Vec2(100, 120) : Vec2(80, 140));
        Ui.MoveTo({80, 20});
        Ui.Release();
        EXPECT_GT(inner->Offset(), 0);
        EXPECT_EQ(outer->Offset(), 0);
    }
}

TEST_F(ControlTest, AFieldEditsAtTheCaretAndReplacesItsSelection)
{
    const auto field = ShowField("placeholder='Name'");
    EXPECT_EQ(Get<Label>(".text-field__text--placeholder")->Text(), "Name");
    // Left puts the caret before the last character, so Backspace takes the whole é. The line
    // break typed over the selection is dropped. The second Delete finds nothing after the caret
    // and reports no change.
    Ui.Type("<b>é世");
    Ui.PressKey(Key::Left);
    Ui.PressKey(Key::Backspace);
    Ui.PressKey(Key::Home, {.Shift = true});
    EXPECT_EQ(field->SelectedText(), "<b>");
    Ui.Type("a\nb");
    Ui.PressKey(Key::Delete);
    Ui.PressKey(Key::Delete);
    EXPECT_THAT(Heard, ElementsAre("<b>é世", "<b>世", "ab世", "ab"));

    Ui.Drag({1, 16}, {400, 16});
    EXPECT_EQ(field->SelectedText(), "ab");
}

TEST_F(ControlTest, AFieldFiltersBeforeItLimitsAndAReadOnlyOneTakesValuesOnlyFromCode)
{
    const auto field = ShowField("max-length='4'");
    field->SetFilter([](char32_t c) { return c != U'-'; });
    // Filtered first, the text is 12345 and is cut to 1234; cut first, it would be 1-2- and leave
    // 12. Values set from code are filtered too, so 9-9 becomes 99.
    Ui.Type("1-2-3-4-5");
    Ui.Type("6");
    field->SetReadOnly(true);
    Ui.PressKey(Key::Backspace);
    field->SetValue("9-9");
    field->SetValueWithoutNotify("8");
    Ui.Type("7");
    EXPECT_THAT(Heard, ElementsAre("1234", "99"));
    EXPECT_EQ(field->Value(), "8");
}

TEST_F(ControlTest, TogglesSlidersAndDropdownsReportWhatThePointerChooses)
{
    Show(R"(<Toggle/><Slider low="10" high="20" style="width: 116px"/><Dropdown choices="A, B, C"/>)");
    Get<Toggle>("Toggle")->OnValueChanged([&](bool on) { Heard.push_back(fmt::format("{}", on)); });
    Get<Slider>("Slider")->OnValueChanged([&](float value) { Heard.push_back(fmt::format("{}", value)); });
    Get<Dropdown>("Dropdown")->OnIndexChanged([&](int index) { Heard.push_back(fmt::format("{}", index)); });
    Ui.Tap("Toggle");
    // 58 is the middle of the 116 pixel slider, so the value is 10 + 10 / 2 = 15. The move far
    // past the right end is held at 20.
    Ui.Press({58, 42});
    Ui.MoveTo({700, 500});
    Ui.Release();
    Ui.Tap("Dropdown");
    Ui.Tap(Ui.Root()->FindAll(".dropdown__choice").at(2));
    EXPECT_THAT(Heard, ElementsAre("true", "15", "20", "2"));
    EXPECT_FALSE(Ui.Root()->Find(".dropdown__list"));

    // By the keys: the list opens on the current choice, the arrows move through it and Escape closes it.
    Ui.Tap("Dropdown");
    Ui.PressKey(Key::Up);
    Ui.PressKey(Key::Space);
    EXPECT_THAT(Heard, ElementsAre("true", "15", "20", "2", "1"));
    Ui.Tap("Dropdown");
    Ui.PressKey(Key::Escape);
    Ui.Frame();
    EXPECT_FALSE(Ui.Root()->Find(".dropdown__list"));
    EXPECT_TRUE(Get<Dropdown>("Dropdown")->HasFocus()) << "the focus is back on the dropdown";
}

} // namespace
} // namespace ViviruZI::Toolkit
