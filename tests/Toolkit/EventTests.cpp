/*
 * Runs a small tree of a card and a button through simulated pointer, key and clock input and
 * checks which handlers run, in what order and for which element. Handlers append words to Heard,
 * and TakeHeard empties that list where a test goes on to another stage. The tests step the panel
 * by frames or by time, so that layout, focus, scheduled work and the end of unowned elements
 * catch up. The fixture's destructor fails a test that leaves logged errors behind.
 */
#include "PanelFixture.h"

namespace ViviruZI::Toolkit {
namespace {

using namespace testing;

/// A button of 100 by 50 in the corner of a card of 300 by 200.
struct EventTest : PanelFixture {
    // Has to stay the first member, since the lookups below search the tree that it shows.
    Ref<> View = Show(R"(<Element name="card" style="width: 300px; height: 200px">
                           <Button name="ok" style="width: 100px; height: 50px"/>
                         </Element>)");
    Ref<> Card = Get("#card");
    Ref<Button> Ok = Get<Button>("#ok");

    Ref<> Pick(float x, float y)
    {
        // The frame brings the layout up to date with changes made just before, which the pick has
        // to see.
        Ui.Frame();
        return Ui.GetPanel().Pick({x, y});
    }
};

TEST_F(EventTest, EventsTrickleDownAndBubbleUntilTheyAreStopped)
{
    // The bubbling handler is registered before the trickling one, so the expected order can't
    // come from the order of registration.
    for (const auto& element : {Card, Ref<>(Ok)}) {
        element->On<PointerDownEvent>(Note("up " + element->Name()));
        element->On<PointerDownEvent>(Note("down " + element->Name()), Phase::TrickleDown);
    }
    Ui.Tap(Ok);
    EXPECT_THAT(TakeHeard(), ElementsAre("down card", "down ok", "up ok", "up card"));
    {
        // The listener ends with this handle, so the tap after the block is heard by all four
        // handlers again. Stopping on the card still lets the card's own "down" handler run.
        const auto stop =
            Card->Listen<PointerDownEvent>([](UiEvent& event) { event.StopPropagation(); }, Phase::TrickleDown);
        Ui.Tap(Ok);
        EXPECT_THAT(TakeHeard(), ElementsAre("down card"));
    }
    Ui.Tap(Ok);
    EXPECT_THAT(Heard, SizeIs(4));
}

TEST_F(EventTest, EnterAndLeaveComeOncePerElement)
{
    for (const auto& element : {Card, Ref<>(Ok)}) {
        element->On<PointerEnterEvent>(Note("enter " + element->Name()));
        element->On<PointerLeaveEvent>(Note("leave " + element->Name()));
    }
    // 10 and 20 lie on the button, so the second move adds nothing. 200 is on the card alone and
    // leaves the button; 500 is outside both and leaves the card.
    for (const float x : {10.0f, 20.0f, 200.0f, 500.0f})
        Ui.MoveTo({x, 10});
    EXPECT_THAT(Heard, ElementsAre("enter card", "enter ok", "leave ok", "leave card"));
}

TEST_F(EventTest, AButtonFiresOnceForEachSelectionAndNeverForAnAbandonedOne)
{
    Ok->OnClick(Note("ok"));
    Card->AddManipulator<Clickable>(Note("card"));
    Ui.Tap(Ok);
    Ui.PressKey(Engine::Key::Enter);
    Ok->Send(SubmitEvent{});
    Ok->Send(ClickEvent{});
    Ok->Send(ClickEvent{});
    EXPECT_THAT(TakeHeard(), ElementsAre("ok", "ok", "ok", "ok"));

    // Three ways to abandon a click follow: release outside, let the pointer exit before the
    // release, and disable an ancestor of the button.
    Ui.Drag({10, 10}, {500, 10});
    Ui.Press({10, 10});
    Ui.GetPanel().SendPointer({.Action = PointerInput::Actions::Exit});
    Ui.Release();
    View->SetEnabled(false);
    Ui.Tap(Ok);
    Ok->Send(SubmitEvent{});
    EXPECT_THAT(Heard, IsEmpty());
}

TEST_F(EventTest, APressThatSlidesOffAButtonDoesNotFireTheCardAroundIt)
{
    Card->AddManipulator<Clickable>(Note("card"));
    // The press begins on the button at x 10 and ends at x 200, where only the card is. The card
    // must not take it for a click of its own.
    Ui.Drag({10, 10}, {200, 10});
    EXPECT_THAT(Heard, IsEmpty());
    Ui.TapAt({200, 10});
    EXPECT_THAT(Heard, ElementsAre("card"));
}

TEST_F(EventTest, AnAncestorSeesTheMovesOfAPressedButtonAndTakingThePointerCancelsTheClick)
{
    Ok->OnClick(Note("click"));
    Ok->On<PointerCaptureLostEvent>(Note("lost"));
    Card->On<PointerUpEvent>(Note("up"));
    Card->On<PointerMoveEvent>([&](const PointerMoveEvent& move) { Heard.push_back("move " + move.Target->Name()); });
    Ui.Press({10, 10});
    // The point is outside the card, yet the pressed button holds the pointer: the move targets
    // the button and bubbles to the card.
    Ui.MoveTo({700, 500});
    // Taking the pointer tells the button of its loss. The next move targets the card although it
    // is over the button, and the release makes no click.
    Card->CapturePointer(0);
    Ui.MoveTo({10, 10});
    Ui.Release();
    EXPECT_THAT(Heard, ElementsAre("move ok", "lost", "move card", "up"));
    EXPECT_THAT(Ui.GetPanel().Captures(), IsEmpty());
}

TEST_F(EventTest, PickingFollowsVisibilityClipsAndTransformsButNotOpacity)
{
    struct Case {
        const char *OfCard, *OfButton;
        Vec2 At;
        Ref<> Expected;
    };
    // Transforms turn about the centre, here (50, 25). A quarter turn makes the button cover x 25
    // to 75 and y -25 to 75, so (50, 70) hits. Turning 60 degrees about y halves the width, again
    // to x 25 to 75: 30 hits and 20 misses. With a radius of 40, (3, 3) is about 52 from the
    // corner's centre at (40, 40), so the button is clipped there while the card is still picked.
    const Case cases[] = {
        {"opacity: 0", "", {10, 10}, Ok},
        {"", "visibility: hidden", {10, 10}, Card},
        {"visibility: hidden", "visibility: visible", {10, 10}, Ok},
        {"display: none", "", {10, 10}, nullptr},
        {"", "translate: 400px", {410, 10}, Ok},
        {"overflow: hidden", "translate: 400px", {410, 10}, nullptr},
        {"overflow: hidden; border-radius: 40px", "", {3, 3}, Card},
        {"", "scale: 0", {50, 25}, Card},
        {"", "rotate: 90deg", {50, 70}, Ok},
        {"", "rotate: y 60deg", {30, 25}, Ok},
        {"", "rotate: y 60deg", {20, 25}, Card},
    };
    for (const auto& [ofCard, ofButton, at, expected] : cases) {
        // Clearing keeps a row free of the styles of the row before, but drops the sizes too, so
        // they are set again before the row's own text.
        Card->Style().Clear(Property::All).SetSize(300, 200).Parse(ofCard);
        Ok->Style().Clear(Property::All).SetSize(100, 50).Parse(ofButton);
        EXPECT_EQ(Pick(at.x, at.y), expected) << ofCard << " | " << ofButton;
    }
}

TEST_F(EventTest, ThePointerPassesThroughIgnoredElementsAndOutsideCustomShapes)
{
    // Narrows the base test instead of replacing it, so the bounds still hold. On a width of 100
    // it accepts x below 50.
    struct LeftHalf : Element {
        bool ContainsPoint(Vec2 local) const override { return Element::ContainsPoint(local) && local.x < Width() / 2; }
    };
    const auto cover = Card->Add<LeftHalf>().WithStyle("position: absolute; width: 100px; height: 50px");
    // Only the card itself is passed through; its children can still be picked.
    Card->SetPickable(false);
    EXPECT_EQ(Pick(40, 10), cover);
    EXPECT_EQ(Pick(60, 10), Ok);
    EXPECT_FALSE(Pick(200, 10));
    cover->SendToBack();
    EXPECT_EQ(Pick(40, 10), Ok);
}

TEST_F(EventTest, TabSkipsWhatCannotBeUsedAndFocusLeavesWhatIsHidden)
{
    const auto more = Show(R"(<Button enabled="false"/><Button style="display: none"/><TextField name="last"/>)");
    Ui.PressKey(Engine::Key::Tab);
    EXPECT_TRUE(Ok->HasFocus());
    // Goes past the disabled and the undisplayed button to the text field.
    Ui.PressKey(Engine::Key::Tab);
    EXPECT_TRUE(Get("#last")->HasFocus());
    more->On<FocusOutEvent>(Note("out"));
    more->SetDisplayed(false);
    Ui.Frame();
    EXPECT_TRUE(Ok->HasFocus()) << "the keys are in use: the control that had the focus before has it again";
    EXPECT_THAT(Heard, ElementsAre("out"));
}

TEST_F(EventTest, LayoutRepeatsWithinTheFrameUntilItIsStableButNotForEver)
{
    // The width of 400 gives the button a width of 200, and only that gives it a height of 100.
    // One call has to repeat the layout until both handlers have had their effect.
    Card->On<GeometryChangedEvent>([&](const GeometryChangedEvent& now) { Ok->Style().SetWidth(now.New.Width / 2); });
    Ok->On<GeometryChangedEvent>([&] { Ok->Style().SetHeight(Ok->Width() / 2); });
    Card->Style().SetWidth(400);
    Ui.GetPanel().UpdateLayout();
    EXPECT_EQ(Ok->Layout(), (Rect{0, 0, 200, 100}));

    // Each layout now asks for a wider card, so it never settles. The bounds show that it was
    // repeated, and that the repeats were cut off.
    Card->On<GeometryChangedEvent>([&] { Card->Style().SetWidth(Card->Width() + 1); });
    Card->Style().SetWidth(100);
    Ui.Frame();
    EXPECT_THAT(Card->Width(), AllOf(Gt(100), Lt(200)));
}

TEST_F(EventTest, HandlersThatComeGoOrThrowDuringDispatchDisturbNothing)
{
    // Captured by reference, because the first handler must remove a handler whose id is known
    // only after both are registered. Neither the removed nor the added one runs in the dispatch
    // under way.
    HandlerId second = 0;
    Ok->On<PointerUpEvent>([&] {
        Ok->Off(second);
        Ok->On<PointerUpEvent>(Note("added"));
    });
    second = Ok->On<PointerUpEvent>(Note("removed"));
    Ok->On<PointerDownEvent>([] { throw std::runtime_error("broken"); });
    Ok->OnClick(Note("click"));
    Ui.Tap(Ok);
    EXPECT_THAT(Heard, ElementsAre("click"));
    EXPECT_THAT(Logged.Errors(), ElementsAre(HasSubstr("broken")));
    // The error was expected; left in the log, it would fail the test in the fixture's destructor.
    Logged.Clear();
}

TEST_F(EventTest, NothingOfADestroyedViewRunsAndItsHandlesDieWithTheFrame)
{
    Owned<> owner(Card);
    // A child with an owner of its own outlives the card and ends up without a parent.
    const Owned<> kept(Card->Add<Label>("pooled"));
    // Destroys the button in the middle of its own click. Its second action and the card's handler
    // must not run, but the view outside the destroyed tree still hears the event.
    Ok->OnClick([&] { owner.Reset(); });
    Ok->OnClick(Note("second action"));
    Card->On<ClickEvent>(Note("card"));
    Card->After(10ms, Note("scheduled"));
    View->On<ClickEvent>(Note("survivor"));
    Ui.Tap(Ok);
    Ui.Advance(50ms);
    EXPECT_THAT(Heard, ElementsAre("survivor"));
    EXPECT_THROW(Ok->SetText("late"), std::logic_error);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->Parent());
}

TEST_F(EventTest, AnElementWithoutParentOrOwnerLastsUntilTheEndOfTheFrame)
{
    Card->Detach();
    // Moves the button out of the card, so that it doesn't share the card's end.
    View->Add(Ok);
    EXPECT_TRUE(Card);
    Ui.Frame();
    EXPECT_FALSE(Card);
    EXPECT_TRUE(Ok);
    // The view is the button's parent, so adding it would close a cycle.
    EXPECT_THROW(Ok->Add(View), std::logic_error);
}

TEST_F(EventTest, ACancelledItemMayHoldTheLastOwnerOfATreeWithScheduledWork)
{
    auto view = std::make_shared<Owned<>>(Card->Add());
    const Ref<> tree = *view;
    // After the move, the scheduled item holds the only owner of the tree. Cancelling it destroys
    // the tree, and with it the tree's own waiting item, while the button's items before and after
    // it still run.
    auto holder = Ok->After(1s, [view = std::move(view)] {});
    Ok->NextTick(Note("before"));
    tree->NextTick(Note("destroyed"));
    holder.Cancel();
    Ok->NextTick(Note("after"));
    Ui.Frame();
    EXPECT_FALSE(tree);
    EXPECT_THAT(Heard, ElementsAre("before", "after"));
}

TEST_F(EventTest, ScheduledItemsWaitWhileDetachedAndEndWhenCancelled)
{
    // Without an owner the detached card would be gone at the end of the frame.
    const Owned<> owner(Card);
    Ok->After(100ms, Note("once"));
    // Only time spent attached counts: 60 ms here and 39 ms after the return make 99 of 100, so
    // nothing is heard yet.
    Ui.Advance(60ms);
    Card->Detach();
    Ui.Advance(1s);
    Ui.Show(Card);
    Ui.Advance(39ms);
    EXPECT_THAT(Heard, IsEmpty());
    Ui.Advance(1s);
    EXPECT_THAT(TakeHeard(), ElementsAre("once"));

    auto beat = Ok->Every(100ms, Note("beat"));
    Ui.Advance(250ms);
    beat.Cancel();
    Ui.Advance(250ms);
    EXPECT_THAT(Heard, SizeIs(3));
}

} // namespace
} // namespace ViviruZI::Toolkit
