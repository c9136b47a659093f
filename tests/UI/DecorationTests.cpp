/*
 * Checks small visual helpers and the banner and top bar around the screens. Each helper is either
 * called directly for its result or applied to an element in a ViewFixture, whose resolved style
 * or text is then read after any time the change needs.
 */
#include "UI/Screens/Chrome/OfflineBanner.h"
#include "UI/Screens/Chrome/VRTopBar.h"
#include "UI/Support/ViewFixture.h"
#include "UI/Utils/BrandColors.h"
#include "UI/Utils/ButtonHover.h"
#include "UI/Utils/TextDirection.h"
#include "UI/Utils/UiGradientRamp.h"

namespace ViviruZI::UI {
namespace {

using namespace Testing;
using testing::ElementsAre;

TEST(TextDirectionTest, TheFirstDecidingLetterMirrorsALeftAlignment)
{
    // Digits and spaces are passed over, and so are Cyrillic letters: the Arabic after them
    // decides, and alone they count as left to right. An accented Latin letter does decide, so the
    // Hebrew after it changes nothing.
    EXPECT_TRUE(TextDirection::IsRTL("12 שלום"));
    EXPECT_TRUE(TextDirection::IsRTL("Привет مرحبا"));
    EXPECT_FALSE(TextDirection::IsRTL("Привет"));
    EXPECT_FALSE(TextDirection::IsRTL("é שלום"));

    ViewFixture view;
    const auto left = view.Ui.Show(Make<Label>());
    const auto centred = view.Ui.Show(Make<Label>().WithStyle("text-align: center"));
    for (const auto& label : {left, centred})
        TextDirection::SetParagraph(label, "שלום");
    // Only a left alignment is mirrored; one that a style has centred stays. Setting a
    // left-to-right text afterwards must undo the mirroring.
    EXPECT_EQ(left->Resolved().TextAlign, Toolkit::TextAlign::Right);
    EXPECT_EQ(centred->Resolved().TextAlign, Toolkit::TextAlign::Center);
    TextDirection::SetText(left, "Hello");
    EXPECT_EQ(left->Resolved().TextAlign, Toolkit::TextAlign::Left);
}

TEST(GradientRamp, InterpolatesItsStopsAndFollowsRoundCorners)
{
    const float stops[] = {0, 1};
    // A rectangle without height yields no vertices. With square corners, two stops give two rows
    // of a left and a right vertex, four in all.
    EXPECT_THAT(UiGradientRamp::BuildRows({0, 0, 100, 0}, {}, {}, stops), ElementsAre());
    EXPECT_EQ(UiGradientRamp::BuildRows({0, 0, 100, 50}, {}, {}, stops).size(), 4u);

    const auto rows = UiGradientRamp::BuildRows({0, 0, 100, 50}, {.BottomLeft = 10}, {}, stops);
    // The round corner adds rows along its curve. The last one starts at x = 10, where the curve
    // meets the bottom edge, and ends at the right edge.
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(rows[38].Position, Vec2(10, 50));
    EXPECT_EQ(rows[39].Position, Vec2(100, 50));
    for (const auto& vertex : rows)
        EXPECT_FLOAT_EQ(vertex.Tint.A, vertex.Position.y / 50);
}

TEST(ButtonHoverTest, DarkensOnlyOnAHeadset)
{
    for (const auto [form, red] : {std::pair{FormFactor::VR, 0.75f}, {FormFactor::Tablet, 1.0f}}) {
        ViewFixture view(form);
        const auto button = view.Ui.Show(Make<Button>().WithStyle("height: 50px"));
        ButtonHover::Fill(button, Engine::Colors::White);
        // The events are sent straight to the button, so the result depends on the form factor
        // alone. On a headset white drops from 1 to 0.75 and must return exactly on leaving.
        button->Send(Toolkit::PointerEnterEvent{});
        EXPECT_EQ(button->Resolved().BackgroundColor.R, red);
        button->Send(Toolkit::PointerLeaveEvent{});
        EXPECT_EQ(button->Resolved().BackgroundColor, Engine::Colors::White);
    }
}

TEST(OfflineBannerTest, OnlyTheLatestChangeCompletes)
{
    ViewFixture view;
    OfflineBanner banner(0);
    const Ref<> strip = view.Ui.Show(banner.Root());

    banner.SetOffline();
    view.Ui.Advance(2s);
    banner.SetOnline();
    // Two seconds after coming back online the message still stands; after two more the strip has
    // faded out.
    view.Ui.Advance(2s);
    EXPECT_EQ(view.Text("#offline-banner__label"), "You are back online!");
    EXPECT_EQ(strip->Resolved().BackgroundColor, BrandColors::Secondary);
    view.Ui.Advance(2s);
    EXPECT_EQ(strip->Resolved().Opacity, 0);

    banner.SetOffline();
    // Ten seconds are well past the time in which the online message hid itself, so a hide left
    // over from that change would show as an opacity of 0.
    view.Ui.Advance(10s);
    EXPECT_EQ(strip->Resolved().BackgroundColor, BrandColors::Ink);
    EXPECT_EQ(strip->Resolved().Opacity, 1);
}

TEST(TopBar, ShowsTheBatteryAndTheGreeting)
{
    ViewFixture view(FormFactor::VR);
    const auto bar = view.Show<VRTopBar>(ScreenLayout::TopBar, " ");

    struct Case {
        float Level;
        const char* Icon;
        const char* Percent;
        bool IsLow;
    };
    // A level of -1 shows an icon without a percentage and does not count as low. 0.125 is 12.5
    // percent and reads 12%. It is still low, while 0.2 no longer is.
    for (const Case battery : {Case{-1, "\uF240", "", false},
                               {0.05f, "\uF244", "5%", true},
                               {0.125f, "\uF243", "12%", true},
                               {0.2f, "\uF243", "20%", false},
                               {0.5f, "\uF241", "50%", false}}) {
        bar->UpdateBattery(battery.Level);
        EXPECT_EQ(view.Text("#top-bar-status-icon"), battery.Icon);
        EXPECT_EQ(view.Text("#top-bar-status-label"), battery.Percent);
        // A low level is marked by a colour set on the icon itself. The bar is reused, so going
        // from 12% to 20% also proves that the colour is removed again.
        EXPECT_EQ(view.Get("#top-bar-status-icon")->Style().Has(Property::Color), battery.IsLow);
    }

    bar->SetLoggedIn("");
    EXPECT_EQ(view.Text("#top-bar-title"), "Hi there");
    // A name is shown as typed: a tag in it must not change the size of the title. An empty name
    // is greeted as "there".
    bar->SetLoggedIn("<size=90>Ana");
    EXPECT_EQ(view.Text("#top-bar-title"), "Hi <size=90>Ana");
    bar->SetLoggedOut();
    EXPECT_EQ(view.Text("#top-bar-title"), "Nuvaro VR");
}

} // namespace
} // namespace ViviruZI::UI
