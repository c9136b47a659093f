/*
 * Checks confirm, selector, filter, device code and video quality popups by the order of the
 * callbacks they make. The Popups fixture records these in Calls; a test taps or presses keys,
 * steps the clock past the closing or cross-fade time and compares the whole list, so a missing,
 * repeated or late report fails it. A test may drop the pointer that Open returns, because an open
 * popup lives without an owner until it has closed. Several tests go on tapping during the closing
 * time, when a popup is still on the screen but has already answered.
 */
#include "UI/Popups/AnotherDevicePopup.h"
#include "UI/Popups/ConfirmPopup.h"
#include "UI/Popups/FilterPopup.h"
#include "UI/Popups/RemoteStartScenarioPopup.h"
#include "UI/Popups/SelectorPopup.h"
#include "UI/Popups/VideoQualityPopup.h"
#include "UI/Support/ViewFixture.h"

namespace ViviruZI::UI {
namespace {

using namespace Testing;
using testing::ElementsAre;

// Near the corner of the screen, outside the popup's box, so a tap here lands on the overlay
// around it.
const Vec2 BesideThePopup{5, 5};

class Popups : public testing::Test, protected ViewFixture {
protected:
    std::shared_ptr<ConfirmPopup> OpenConfirm(Action onDismiss)
    {
        return Open<ConfirmPopup>(ConfirmPopupData{.Title = "Sure?", .ActionText = "Yes", .CancelText = "No"},
                                  Record("confirm"), Record("cancel"), onDismiss);
    }

    // The fifth callback is left empty because no test here observes it. A quality other than High
    // is recorded as "medium".
    VideoQualityPopup::Actions QualityActions()
    {
        return {[this](VideoQuality quality) { Calls.push_back(quality == VideoQuality::High ? "high" : "medium"); },
                Record("cancel"),
                Record("seen"),
                Record("play clip"),
                {},
                Record("dismiss")};
    }

    // Starts from Medium, picks the first option, High, and presses Done. This leads to the video
    // test instead of reporting the choice.
    void ChooseHighQuality()
    {
        Open<VideoQualityPopup>(VideoQualityPopupData{{"High"}, {"Normal"}, VideoQuality::Medium}, QualityActions());
        Ui.Tap(".vq-popup__option-wrapper");
        Ui.Tap(".vq-popup__done-btn");
    }
};

TEST_F(Popups, AnswerOnceAndThenGoWithoutAnOwner)
{
    // The weak pointer leaves the popup without an owner in the test, so it can be followed
    // without being kept alive.
    const std::weak_ptr popup = OpenConfirm(Record("dismiss"));
    Ui.Tap(".confirm-popup__title");
    EXPECT_THAT(Calls, ElementsAre());

    // The first tap answers. The second tap, the tap beside the popup and Remove all come while it
    // is closing and must add no call.
    Ui.Tap(".confirm-popup__action-btn");
    Ui.Tap(".confirm-popup__action-btn");
    Ui.TapAt(BesideThePopup);
    popup.lock()->Remove();
    EXPECT_THAT(Calls, ElementsAre("confirm", "dismiss"));

    // Once the closing time is over, the overlay is gone and the popup has been freed too.
    Ui.Advance(350ms);
    EXPECT_FALSE(Shows(".popup-overlay"));
    EXPECT_TRUE(popup.expired());
}

TEST_F(Popups, SurviveTheEndOfTheirHostWhileClosing)
{
    // The dismiss callback destroys the overlay under the closing popup, so the clock step and
    // Remove that follow work on a popup whose elements are gone. The callback records nothing,
    // which leaves "cancel" alone in Calls.
    const auto popup = OpenConfirm([this] { Get(".popup-overlay")->Destroy(); });
    Ui.TapAt(BesideThePopup);
    Ui.Advance(400ms);
    popup->Remove();
    EXPECT_THAT(Calls, ElementsAre("cancel"));
}

TEST_F(Popups, ARemoteStartHasToBeAnswered)
{
    Open<RemoteStartScenarioPopup>(RemoteStartScenarioPopupData{.DeclineText = "No"}, Record("start"),
                                   Record("decline"));
    // Unlike the confirm popup, this one does not take a tap beside it as a cancel.
    Ui.TapAt(BesideThePopup);
    Ui.Tap(".confirm-popup__cancel-btn");
    EXPECT_THAT(Calls, ElementsAre("decline"));
}

TEST_F(Popups, TheCodeCanBeRefreshedAndMayArriveTooLate)
{
    const auto popup = Open<AnotherDevicePopup>(Record("close"), Record("refresh"));
    // There are six boxes, so the 7 is dropped. The shorter code then overwrites the first two
    // boxes and leaves 3, 4, 5 and 6 standing.
    popup->SetCode("1234567");
    popup->SetCode("98");
    EXPECT_THAT(Texts(".another-device-popup__code-digit"), ElementsAre("9", "8", "3", "4", "5", "6"));

    Ui.Tap(".another-device-popup__footer");
    Ui.Tap(".another-device-popup__close-btn");
    Ui.Advance(400ms);
    // The popup has closed, but the test still holds it, as a pending request for a code might.
    // The late code must do no harm.
    popup->SetCode("111111");
    EXPECT_THAT(Calls, ElementsAre("refresh", "close"));
}

TEST_F(Popups, TheSelectorReportsItsChoiceOnlyOnDone)
{
    Open<SelectorPopup>(SelectorPopupData{"Pick", "", {"a", "b"}},
                        SelectorPopup::Actions{Record("done"), Record("cancel"), Record("changed")});
    // Choosing an option reports "changed" at once; its index, counted from 0, follows with Done.
    // The tap after Done is ignored.
    Ui.Tap(Ui.Root()->FindAll(".selectable-item")[1]);
    EXPECT_THAT(Texts(".selectable-item__label--highlighted"), ElementsAre("b"));
    Ui.Tap(".selector-popup__done-btn");
    Ui.Tap(".selectable-item");
    EXPECT_THAT(Calls, ElementsAre("changed", "done 1"));
}

TEST_F(Popups, ASelectorWithMoreOptionsThanFitKeepsThemAllWithinReach)
{
    // 60 is not a string, so the braces make a list of sixty equal entries. With equal labels,
    // only the index 59 can show that the last one was chosen.
    Open<SelectorPopup>(SelectorPopupData{.Title = "Group", .Options = {60, "Shift"}},
                        SelectorPopup::Actions{.OnDone = Record("done")});
    const Ref<> last = Ui.Root()->FindAll(".selectable-item").back();
    // The last option lies outside the visible part of the list and has to be scrolled into view
    // before it can be tapped.
    Get(".selector-popup__list").As<ScrollView>()->ScrollTo(last);
    Ui.Tap(last);
    Ui.Tap(".selector-popup__done-btn");
    EXPECT_THAT(Calls, ElementsAre("done 59"));
}

TEST_F(Popups, TheFilterAppliesItsChoicesOnATapBesideIt)
{
    std::vector<FilterPopupData> results;
    Open<FilterPopup>(
        FilterPopupData{.TypeIndex = 2, .Organizations = {{"1", "beta", true}, {"2", "Alpha"}, {"3", "gamma"}}},
        FilterPopup::Actions{[&](const FilterPopupData& result) { results.push_back(result); }, Record("row"),
                             Record("pill")});
    EXPECT_THAT(Texts(".selectable-item__label"), ElementsAre("Alpha", "beta", "gamma"));

    Ui.Tap(Ui.Root()->FindAll(".filter-popup__pill").back());
    // Selects all three organisations and is recorded as a second "pill". The label then offers
    // the opposite, and the next tap takes Alpha, first in the sorted list, out again.
    Ui.Tap(".filter-popup__org-toggle-btn");
    EXPECT_EQ(Text(".filter-popup__org-toggle-label"), "Select none");
    Ui.Tap(".selectable-item");
    // A tap beside this popup applies the choices instead of cancelling. The second tap falls in
    // the closing time and must not deliver them twice.
    Ui.TapAt(BesideThePopup);
    Ui.TapAt(BesideThePopup);

    EXPECT_THAT(Calls, ElementsAre("pill", "pill", "row"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_THAT(results[0], testing::FieldsAre(0, 2, 2, false,
                                               ElementsAre(testing::FieldsAre("2", "Alpha", false),
                                                           testing::FieldsAre("1", "beta", true),
                                                           testing::FieldsAre("3", "gamma", true))));
}

// Each list is reached by the keys from its current choice, moved through by the arrows and chosen by Space.
TEST_F(Popups, TheKeysStartAtTheCurrentChoiceAndTheArrowsMoveThroughTheList)
{
    // Names the focused element by its own text, or by that of a label inside it, or else by its
    // element name. Without focus it gives an empty string.
    const auto focused = [this] {
        const auto element = Ui.GetPanel().Focused();
        if (!element)
            return std::string();
        const auto label = element.As<Label>() ? element.As<Label>() : element->Find<Label>("Label");
        return label ? label->Text() : element->Name();
    };
    const auto press = [this](Engine::Key key) {
        Ui.PressKey(key);
        Ui.Frame();
    };
    Open<SelectorPopup>(SelectorPopupData{"Language", "", {"Device", "English", "French", "German"}, 1},
                        SelectorPopup::Actions{Record("done"), Record("cancel"), Record("changed")});
    EXPECT_EQ(focused(), "English");
    // The final 1 above makes English the current choice. Two steps reach German at index 3, and
    // the third has nowhere to go.
    for (const auto key : {Engine::Key::Down, Engine::Key::Down, Engine::Key::Down})
        press(key);
    EXPECT_EQ(focused(), "German") << "the arrows stop at the end of the list";
    // Space chooses German, Tab leaves the list for the Done button and Enter presses it.
    press(Engine::Key::Space);
    press(Engine::Key::Tab);
    press(Engine::Key::Enter);
    EXPECT_THAT(Calls, ElementsAre("changed", "done 3"));
    // Lets the first popup finish closing before the second opens and takes the focus.
    Ui.Advance(350ms);

    Calls.clear();
    Open<FilterPopup>(FilterPopupData{.SortIndex = 1, .Organizations = {{"1", "North"}, {"2", "South", true}}},
                      FilterPopup::Actions{{}, Record("row"), Record("pill")});
    EXPECT_EQ(focused(), "A-Z");
    // An arrow moves the focus without choosing: no "pill" is recorded for this step.
    press(Engine::Key::Left);
    EXPECT_EQ(focused(), "Last added");
    // Tab enters the list at South, its selected entry. Up moves to North and Space adds it, so
    // both end highlighted.
    while (focused() != "South")
        press(Engine::Key::Tab);
    press(Engine::Key::Up);
    press(Engine::Key::Space);
    EXPECT_THAT(Calls, ElementsAre("row"));
    EXPECT_THAT(Texts(".selectable-item__label--highlighted"), ElementsAre("North", "South"));
}

TEST_F(Popups, HighQualityIsReportedOnlyAfterTheTest)
{
    ChooseHighQuality();
    // Falls within the cross-fade to the video test and is ignored; the clip starts once the fade
    // is over.
    Ui.Tap(".vq-popup__done-btn");
    Ui.Advance(400ms);
    EXPECT_THAT(Calls, ElementsAre("play clip"));
    Ui.Tap("#video-test-yes");
    EXPECT_THAT(Calls, ElementsAre("play clip", "seen true", "high", "dismiss"));
}

TEST_F(Popups, AFailedTestReturnsToNormalQuality)
{
    ChooseHighQuality();
    Ui.Advance(400ms);
    Ui.Tap("#video-test-no");
    // Answering no leads back to the options with normal quality chosen, so Done now reports
    // "medium" without another test.
    Ui.Advance(400ms);
    Ui.Tap(".vq-popup__done-btn");
    EXPECT_THAT(Calls, ElementsAre("play clip", "seen false", "medium", "dismiss"));
}

TEST_F(Popups, CancellingDuringTheCrossFadeDoesNotStartTheTest)
{
    ChooseHighQuality();
    // Stops in the middle of the cross-fade. The long wait after the cancel would expose a clip
    // that started anyway.
    Ui.Advance(100ms);
    Ui.TapAt(BesideThePopup);
    Ui.Advance(1s);
    EXPECT_THAT(Calls, ElementsAre("cancel", "dismiss"));
}

TEST_F(Popups, ATestOnItsOwnClosesOnNo)
{
    // The second argument becomes the height of the container's last child. With no options to go
    // back to, "no" dismisses the popup and reports no quality.
    std::make_shared<VideoQualityPopup>(VideoQualityPopupData{}, QualityActions())->ShowConfirmOnly(Ui.Root(), 34);
    Ui.Advance(400ms);
    EXPECT_EQ(Get(".vq-popup__container")->Children().back()->Height(), 34);
    Ui.Tap("#video-test-no");
    EXPECT_THAT(Calls, ElementsAre("play clip", "seen false", "dismiss"));
}

} // namespace
} // namespace ViviruZI::UI
