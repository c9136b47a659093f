/*
 * Turns a count of records into items for a virtual list and gives that list the functions that
 * build, fill and empty its rows. ShapeOf is the table both halves read, so the type and slot
 * count that Append writes match what Register set up, provided both get the same form factor. An
 * item carries a range of record indexes, not the records; they are looked up by the panel's
 * callback when a row is bound.
 */
#include "UI/Cards/CardRows.h"

#include <algorithm>

namespace ViviruZI::UI::CardRows {

namespace {

constexpr float BottomSpacerHeight = 32;
constexpr const char* BottomSpacerType = "bottom-spacer";

// Slots is the number of cards side by side in one item, and SkeletonRows the number of items that
// AppendSkeletons adds.
struct RowShape {
    const char* CardType;
    const char* SkeletonType;
    std::size_t Slots;
    float Height;
    std::size_t SkeletonRows;
};

/// The heights are those of cards.css: a card and the gap beneath it.
RowShape ShapeOf(CardKind kind, FormFactor form)
{
    // The form factor's numeric value is the index here, so the entries must stay in the order of
    // its enumerators.
    constexpr RowShape Scenarios[] = {{"scenario-card", "skeleton-card", 1, 179, 4},
                                      {"scenario-row", "skeleton-row", 3, 187, 2},
                                      {"vr-scenario-row", "vr-skeleton-row", 3, 187, 3}};
    // The last entry has no skeleton type and no skeleton rows; callers go through SkeletonKind
    // first, so that the null never reaches the list.
    constexpr RowShape Courses[] = {{"course-card", "skeleton-course-card", 1, 266, 3},
                                    {"course-row", "skeleton-course-row", 2, 274, 2},
                                    {"vr-course-row", nullptr, 2, 274, 0}};
    return (kind == CardKind::Scenario ? Scenarios : Courses)[static_cast<int>(form)];
}

/// A headset has no course skeletons.
CardKind SkeletonKind(CardKind kind, FormFactor form)
{
    return form == FormFactor::VR ? CardKind::Scenario : kind;
}

/// The records that one row shows.
struct CardRange {
    // An index into the panel's whole list, not into the row.
    std::size_t First;
    std::size_t Count;
};

Ref<> MakeRow(std::size_t slots, const VirtualScrollView::MakeFunction& makeCard)
{
    // Binding and unbinding reach a card as the first child of its slot, so this nesting must stay
    // as it is.
    const Ref<> row = Make().WithClass(slots == 1 ? "card-row card-row--single" : "card-row");
    for (std::size_t i = 0; i < slots; ++i)
        row->Add().WithClass("card-row__slot")->Add(makeCard());
    return row;
}

Ref<> MakeSkeleton(CardKind kind)
{
    const std::string block = kind == CardKind::Scenario ? "skeleton-card" : "skeleton-course-card";
    const Ref<> skeleton = Make().WithClass(block);
    const auto addPart = [&](const Ref<>& parent, const char* part) { return parent->Add().WithClass(block + part); };

    addPart(skeleton, "__logo");
    if (kind == CardKind::Scenario) {
        const Ref<> textArea = addPart(skeleton, "__text-area");
        addPart(textArea, "__title-bar");
        addPart(textArea, "__stars-bar");
    } else {
        for (const char* bar : {"__title-bar", "__title-bar-short", "__pill-bar"})
            addPart(skeleton, bar);
    }

    // Scheduled work waits while its element is pooled, so only bound skeletons pulse.
    skeleton->Every(800ms, [skeleton, dim = block + "--dim"] { skeleton->SetClass(dim, !skeleton->HasClass(dim)); });
    return skeleton;
}

} // namespace

void Register(VirtualScrollView& list, CardKind kind, FormFactor form, VirtualScrollView::MakeFunction makeCard,
              BindCard bindCard)
{
    const RowShape shape = ShapeOf(kind, form);
    // With three slots and four cards, the second row gets First 3 and Count 1: its first slot
    // shows record 3 and the other two cards are hidden.
    const auto bind = [bindCard = std::move(bindCard)](const Ref<>& row, const std::any& data) {
        // The cast throws on data of another type, so items of this type have to carry a
        // CardRange, as those from Append do.
        const auto range = std::any_cast<CardRange>(data);
        for (std::size_t i = 0; i < row->ChildCount(); ++i) {
            // An empty slot keeps its space, so that the cards of a short last row are as wide as the others.
            const Ref<> card = row->ChildAt(i)->ChildAt(0);
            // Set both ways, because a reused row may have hidden this card for its former range.
            card->SetDisplayed(i < range.Count);
            if (i < range.Count)
                bindCard(card, range.First + i);
        }
    };
    // Hidden cards are unbound too, which does no harm. The cast requires that makeCard produces a
    // CatalogueCard.
    const auto unbind = [](const Ref<>& row) {
        for (const Ref<>& slot : row->Children())
            slot->ChildAt(0).As<CatalogueCard>()->Unbind();
    };
    list.RegisterItemType(
        shape.CardType, shape.Height,
        [shape, makeCard = std::move(makeCard)] { return MakeRow(shape.Slots, makeCard); }, bind, unbind);
}

void RegisterSkeletons(VirtualScrollView& list, FormFactor form)
{
    for (const CardKind kind : {CardKind::Scenario, CardKind::Course}) {
        const RowShape shape = ShapeOf(kind, form);
        // On a headset this skips the course pass, as its skeletons are the scenario ones that are
        // registered already.
        if (SkeletonKind(kind, form) == kind)
            list.RegisterItemType(shape.SkeletonType, shape.Height,
                                  [=] { return MakeRow(shape.Slots, [=] { return MakeSkeleton(kind); }); });
    }
}

void RegisterBottomSpacer(VirtualScrollView& list)
{
    list.RegisterItemType(BottomSpacerType, BottomSpacerHeight, [] {
        const Ref<> spacer = Make();
        spacer->Style().SetHeight(BottomSpacerHeight);
        return spacer;
    });
}

void Append(std::vector<VirtualItem>& items, CardKind kind, FormFactor form, std::size_t cardCount)
{
    const RowShape shape = ShapeOf(kind, form);
    // No cards give no items. The subtraction can't wrap, since first is below cardCount here.
    for (std::size_t first = 0; first < cardCount; first += shape.Slots)
        items.push_back({shape.CardType, CardRange{first, std::min(shape.Slots, cardCount - first)}});
}

void AppendSkeletons(std::vector<VirtualItem>& items, CardKind kind, FormFactor form)
{
    const RowShape shape = ShapeOf(SkeletonKind(kind, form), form);
    // Skeleton items carry no data, which is why their type is registered without a bind function.
    items.insert(items.end(), shape.SkeletonRows, {shape.SkeletonType});
}

void AppendBottomSpacer(std::vector<VirtualItem>& items)
{
    items.push_back({BottomSpacerType});
}

} // namespace ViviruZI::UI::CardRows
