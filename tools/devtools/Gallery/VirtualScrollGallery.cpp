/*
 * Shows a virtual list under a row of buttons and a line of counters, to check row heights and the
 * reuse of rows by eye. Start builds the stage, the list and a hidden measuring label, registers
 * the row types, and fills the list one tick later; a button fills it again with another count.
 * Each type pairs a height function with functions that make and fill a row, and both read the
 * same TestItemData. The make and bind callbacks raise shared counters, which the label shows
 * after each fill and on scrolling.
 */
#include "../LogCategories.h"
#include "../Tool.h"
#include "GalleryStage.h"

#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "UI/Utils/VirtualScrollView.h"

#include <fmt/format.h>

namespace ViviruZI::DevTools {

using namespace UI;

namespace {

constexpr int FirstItemCount = 200;
// Has to equal the 8px bottom margin in MakeRow's style, as Register adds it to the height of the
// row itself.
constexpr float RowMargin = 8;
// Width and padding mirror the measured-text row: its max-width of 344 less 8 of padding on either
// side is 328, and 8 above plus 8 below is 16. If that style changes, these must follow, or the
// row no longer fits its text.
constexpr float MeasuredWidth = 328;
constexpr float MeasuredPadding = 16;

constexpr const char* MediumText = "This is a medium length description that should wrap onto multiple lines when "
                                   "rendered in the virtual scroll view component.";
constexpr const char* LongText =
    "This is a much longer description that is written to need many wrapped lines. The list has to know the height of "
    "its row before the row exists, so the text is measured in advance on a hidden label. If that measurement is "
    "right, the row fits its text exactly and the rows after it start where they should. If it is wrong, the list "
    "jumps or ends early when you scroll to the bottom.";

struct TestItemData {
    std::string Title;
    std::string Description;
    // Read only by the dynamic type; the measured-text items leave it at 0.
    float CustomHeight = 0;
};

const TestItemData& DataOf(const std::any& data)
{
    // Throws std::bad_any_cast if an item carries another type, so PopulateItems must store a
    // TestItemData itself and not, say, a pointer to one.
    return std::any_cast<const TestItemData&>(data);
}

Ref<> MakeRow(const char* style)
{
    return Make()
        .WithStyle("margin: 0 8px 8px 8px; border-radius: 6px; color: white; font-size: 14px")
        .WithStyle(style);
}

Ref<> MakeOneLineRow(const char* style)
{
    const Ref<> row = MakeRow("padding-left: 16px; justify-content: center").WithStyle(style);
    row->Add<Label>().WithName("item-label");
    return row;
}

// The title has to be added first: showTitle and showBoth find the labels as children 0 and 1, not
// by name, which is why the second name may differ between types.
Ref<> MakeTwoLineRow(const char* style, float titleSize, const char* secondName, const char* secondStyle)
{
    const Ref<> row = MakeRow("padding-left: 16px").WithStyle(style);
    row->Add<Label>().WithName("item-title").WithStyle("font-weight: 700")->Style().SetFontSize(titleSize);
    row->Add<Label>().WithName(secondName).WithStyle("margin-top: 4px").WithStyle(secondStyle);
    return row;
}

/// Fills the virtual list with rows of five kinds and counts how many are made, bound and unbound.
class VirtualScrollGallery : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.Drop({"--settings", "--server", "--internal-root", "--microphone", "LINK"});
    }

    void Start(const Script::LaunchOptions&) override
    {
        const Ref<> column = _stage.emplace().Container()->Add().WithStyle("flex-grow: 1; background-color: #F2F2F2");
        AddHeader(column);
        _debugLabel =
            column->Add<Label>("Loading...")
                .WithName("counters")
                .WithStyle(
                    "flex-shrink: 0; padding: 4px 8px; font-size: 11px; color: #666666; background-color: #FFFFE6");

        _list.emplace();
        // The measured-text type can be registered while _measureLabel is still null, because its
        // height function reads the label through `this` when called, and there are no items
        // before PopulateItems.
        RegisterTypes();
        _scrolling = _list->OnScrollChanged.Subscribe([this](float) { UpdateDebugLabel(); });
        column->Add(_list->Root());
        // Invisible and outside the layout flow. Its 14px font has to match the one in MakeRow, or
        // the measured text would wrap differently from the text in the rows.
        _measureLabel = _list->Root()->Add<Label>().WithStyle("position: absolute; opacity: 0; font-size: 14px");

        Log::Info(Logs::Plain, "VirtualScrollGallery enabled");
        column->NextTick([this] { PopulateItems(FirstItemCount); });
    }

private:
    struct Counters {
        int MadeSmall = 0, MadeMedium = 0, MadeLarge = 0, Bound = 0, Unbound = 0;
    };

    void AddHeader(const Ref<>& column)
    {
        const Ref<> header = column->Add().WithStyle("flex-shrink: 0; flex-direction: row; align-items: center; gap: "
                                                     "4px; padding: 8px; background-color: white");
        header->Add<Label>("VirtualScrollView Test").WithStyle("flex-grow: 1; font-size: 16px; font-weight: 700");
        for (const int count : {200, 1000, 5000}) {
            // Adds up to three more items than the button says, because PopulateItems appends its
            // three texts.
            header->Add<Button>(std::to_string(count), [this, count] { PopulateItems(count); })
                .WithStyle(
                    "flex-shrink: 0; height: 30px; padding: 0 8px; border-radius: 6px; background-color: #E9EAED");
        }
    }

    /// `fill` shows the data on a row that `make` built; `height` is without the margin.
    void Register(const char* type, std::function<float(const TestItemData&)> height,
                  VirtualScrollView::MakeFunction make, std::function<void(const Ref<>&, const TestItemData&)> fill)
    {
        // A small row, for example, is reported as 50 + 8 = 58.
        _list->RegisterItemType(
            type, [height](const std::any& data) { return height(DataOf(data)) + RowMargin; }, std::move(make),
            [this, fill](const Ref<>& row, const std::any& data) {
                ++_counters.Bound;
                fill(row, DataOf(data));
            },
            [this](const Ref<>&) { ++_counters.Unbound; });
    }

    void RegisterTypes()
    {
        const auto fixed = [](float height) { return [height](const TestItemData&) { return height; }; };
        const auto showTitle = [](const Ref<>& row, const TestItemData& item) {
            row->ChildAt(0).As<Label>()->SetText(item.Title);
        };
        const auto showBoth = [=](const Ref<>& row, const TestItemData& item) {
            showTitle(row, item);
            row->ChildAt(1).As<Label>()->SetText(item.Description);
        };

        const auto makeSmall = [this] {
            ++_counters.MadeSmall;
            return MakeOneLineRow("height: 50px; background-color: #3399E6");
        };
        const auto makeMedium = [this] {
            ++_counters.MadeMedium;
            return MakeTwoLineRow("height: 120px; padding-top: 16px; background-color: #E6661A", 18, "item-desc",
                                  "font-size: 12px; color: rgba(255, 255, 255, 0.7)");
        };
        const auto makeLarge = [this] {
            ++_counters.MadeLarge;
            return MakeTwoLineRow(
                "height: 200px; padding-bottom: 16px; justify-content: flex-end; background-color: #4D4D4D", 22,
                "item-subtitle", "color: rgba(255, 255, 255, 0.6)");
        };
        // These heights repeat the ones in the three styles above, and each pair has to change
        // together.
        Register("small", fixed(50), makeSmall, showTitle);
        Register("medium", fixed(120), makeMedium, showBoth);
        Register("large", fixed(200), makeLarge, showBoth);
        // Neither this type nor measured-text counts the rows it makes, so their rows appear only
        // in the Bind and Unbind totals.
        Register(
            "dynamic", &TestItemData::CustomHeight, [] { return MakeOneLineRow("background-color: #993399"); },
            [=](const Ref<>& row, const TestItemData& item) {
                // Set at every bind, since the style holds no height and a row bound again may
                // stand for an item of another height.
                row->Style().SetHeight(item.CustomHeight);
                showTitle(row, item);
            });
        // The 8px padding has to replace the 16px left padding from MakeOneLineRow; otherwise the
        // text would have 320 to wrap in, not the measured 328.
        Register(
            "measured-text", [this](const TestItemData& item) { return Measure(item.Description) + MeasuredPadding; },
            [] { return MakeOneLineRow("max-width: 344px; padding: 8px; color: black; background-color: #F2F2FF"); },
            [](const Ref<>& row, const TestItemData& item) { row->ChildAt(0).As<Label>()->SetText(item.Description); });
    }

    float Measure(const std::string& text) const
    {
        const float height = _measureLabel->MeasureText(text, MeasuredWidth).y;
        Log::Info(Logs::Plain, "MeasureText h={} for: '{}'", height, Utf16Prefix(text, 40));
        return height;
    }

    void PopulateItems(int count)
    {
        constexpr const char* Kinds[] = {"small", "medium", "large", "dynamic"};

        // Reset before SetItems, so that rows made or bound during that call count towards the new
        // fill.
        _counters = {};
        std::vector<VirtualItem> items;
        for (int i = 0; i < count; ++i) {
            const char* kind = Kinds[i % 4];
            // The remainder of 7 varies the height from 60 to 180. Dynamic items are those with i
            // % 4 == 3: item 3 gets 60 + 20 * 3 = 120, item 7 gets 60 and item 11 gets 140.
            items.push_back({kind, TestItemData{fmt::format("{} Item #{}", ToUpper(kind), i),
                                                fmt::format("This is item number {} of type {}", i, kind),
                                                60.0f + 20.0f * static_cast<float>(i % 7)}});
        }
        // These come after the numbered items, so a fill of 200 holds 203, and a wrong measurement
        // shows at the very bottom.
        for (const TestItemData& text :
             {TestItemData{"Short", "A short text."}, {"Medium", MediumText}, {"Long", LongText}})
            items.push_back({"measured-text", text});

        _list->SetItems(std::move(items));
        UpdateDebugLabel();
    }

    void UpdateDebugLabel()
    {
        _debugLabel->SetText(fmt::format("Items: {} | Made: S={} M={} L={} | Bind: {} | Unbind: {}", _list->ItemCount(),
                                         _counters.MadeSmall, _counters.MadeMedium, _counters.MadeLarge,
                                         _counters.Bound, _counters.Unbound));
    }

    // Members are destroyed in reverse order: the scroll subscription goes before the list it
    // listens to, and the stage that holds them goes last.
    std::optional<GalleryStage> _stage;
    std::optional<VirtualScrollView> _list;
    Subscription _scrolling;
    Ref<Label> _debugLabel;
    Ref<Label> _measureLabel;
    Counters _counters;
};

const RegisterTool<VirtualScrollGallery> registration("scroll-gallery",
                                                      "Scrolls thousands of rows in the virtual list");

} // namespace

} // namespace ViviruZI::DevTools
