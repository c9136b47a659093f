/*
 * Turns a scene's flat list of elements into the groups the player shows. `GatherGroups` collects
 * the elements by group key, keeps slides apart and sorts the groups. `BuildGroup` then settles
 * layout, order and fade-in, adds or removes captions, and only at the end converts the elements.
 * The steps work on a `DraftGroup` and depend on their order, since each changes the content that
 * the next one reads.
 */
#include "Data/Conversion/GroupConversion.h"

#include <algorithm>
#include <limits>
#include <map>

#include "Core/Crypto/SecureRandom.h"
#include "Data/Conversion/ElementConversion.h"
#include "Data/Conversion/ScenarioConverter.h"
#include "Data/Lookup/SceneExtensions.h"

namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter {
namespace {

/// A group while its elements are still in their authored form.
struct DraftGroup {
    std::string Key;
    // Starts at the maximum so that a group without any number sorts last.
    int LowestNumber = std::numeric_limits<int>::max();
    /// Any authored element settles these two, even a slide or one that is dropped later.
    bool ShowInLookDirection = false;
    bool IsMediaPanel = false;

    std::vector<ElementData> Content;
    std::vector<ElementData> Slides;
    LayoutType Layout = LayoutType::Single;
    bool OpenOnFadeIn = false;
};

bool IsCaption(const ElementData& element)
{
    return element.Kind == ElementKind::Question || element.Kind == ElementKind::Information ||
           element.Kind == ElementKind::Tooltip;
}

bool IsHotspotKind(const ElementData& element)
{
    return element.Kind == ElementKind::Hotspot || element.Kind == ElementKind::Direction;
}

bool IsAutoplaySound(const ElementData& element)
{
    // A sound that does not state its interaction counts as autoplay, the same default as in
    // `BuildAudio`.
    return element.Kind == ElementKind::Audio &&
           element.AudioInteraction.value_or(AudioInteraction::Autoplay) == AudioInteraction::Autoplay;
}

std::vector<DraftGroup> GatherGroups(const std::vector<ElementData>& elements)
{
    std::vector<DraftGroup> groups;
    std::map<std::string, std::size_t> indexByKey;
    for (const ElementData& element : elements) {
        // An element without a group gets a fresh key and so stands in a group of its own.
        const std::string key = element.GroupUuid.empty() ? NewGuid() : element.GroupUuid;
        // The stored index is the place the new group is about to take. For a known key
        // `try_emplace` changes nothing and returns the earlier index. The indexes hold only until
        // the erase and sort below.
        const auto [entry, isNew] = indexByKey.try_emplace(key, groups.size());
        DraftGroup& group = isNew ? groups.emplace_back(DraftGroup{.Key = key}) : groups[entry->second];
        // A missing number leaves the minimum as it is. Numbers 5, none and 2 give 2, and slides
        // count too.
        group.LowestNumber = std::min(group.LowestNumber, element.Number.value_or(group.LowestNumber));
        group.ShowInLookDirection |= element.ShowInLookDirection.value_or(false);
        group.IsMediaPanel |= element.GroupKind == GroupKind::MediaPanel;
        (element.Kind == ElementKind::Slide ? group.Slides : group.Content).push_back(element);
    }
    // A group of slides alone is dropped here. The later steps call `front()` on the content and
    // rely on its not being empty.
    std::erase_if(groups, [](const DraftGroup& group) { return group.Content.empty(); });
    std::ranges::stable_sort(groups, {}, &DraftGroup::LowestNumber);
    return groups;
}

LayoutType DetermineLayout(const std::vector<ElementData>& content)
{
    // The first element in authored order speaks for the group, so this must run before
    // `OrderElements`. A lone element of a media panel is still stacked.
    const std::optional<GroupKind> kind = content.front().GroupKind;
    if (content.size() == 1 && kind != GroupKind::MediaPanel)
        return LayoutType::Single;
    return kind == GroupKind::Mpc ? LayoutType::MultipleChoice : LayoutType::Stacked;
}

int GetStackedOrder(const ElementData& element)
{
    if (IsCaption(element))
        return 0;
    // Kinds that are not defined go last, behind the captions and the known kinds.
    return IsDefined(element.Kind) ? 1 : 2;
}

void OrderElements(DraftGroup& group)
{
    // Both branches put captions first and keep the authored order otherwise. Only a stacked group
    // also moves undefined kinds to the end.
    if (group.Layout == LayoutType::MultipleChoice)
        std::ranges::stable_partition(group.Content, IsCaption);
    else
        std::ranges::stable_sort(group.Content, {}, GetStackedOrder);
}

std::optional<float> FirstFadeIn(const std::vector<ElementData>& content)
{
    const auto first = std::ranges::find_if(content, [](const ElementData& each) { return each.FadeIn.has_value(); });
    return first == content.end() ? std::nullopt : first->FadeIn;
}

void DropCaptions(DraftGroup& group)
{
    std::erase_if(group.Content, IsCaption);
    // A stack reduced to one element becomes single, which lets `AddCaptionToLoneHotspot` consider
    // it.
    if (group.Layout == LayoutType::Stacked && group.Content.size() == 1)
        group.Layout = LayoutType::Single;
}

/// A hotspot or direction draws no text itself, so one that stands alone gets a tooltip for its label and attachment.
void AddCaptionToLoneHotspot(DraftGroup& group)
{
    const ElementData& hotspot = group.Content.front();
    if (group.Layout != LayoutType::Single || !IsHotspotKind(hotspot) || !hotspot.ShowLabel.value_or(true))
        return;
    ElementData caption{
        .Id = hotspot.Id.value_or("") + "_label",
        .Kind = ElementKind::Tooltip,
        .AnchorX = hotspot.AnchorX,
        .AnchorY = hotspot.AnchorY,
        .Label = hotspot.Label,
        .LabelSize = hotspot.LabelSize,
        .FlatAttachment = AttachmentIsHotspotPicture(hotspot) ? std::nullopt : hotspot.FlatAttachment,
        .FadeIn = hotspot.FadeIn,
        .Volume = hotspot.Volume,
    };
    // With neither text nor attachment the tooltip would be blank, so the hotspot stays alone.
    if (caption.Label.empty() && !caption.FlatAttachment)
        return;
    // The insertion invalidates `hotspot`, so everything needed from it has been copied into
    // `caption` before.
    group.Content.insert(group.Content.begin(), std::move(caption));
    group.Layout = LayoutType::Stacked;
}

/// The panel's caption stands for the whole group: it yields the button, and stays only when it asks to be shown.
void ReduceToMediaPanelButton(DraftGroup& group)
{
    const auto found = std::ranges::find_if(group.Content, [](const ElementData& element) {
        return element.Kind == ElementKind::Tooltip || element.Kind == ElementKind::Information;
    });
    if (found == group.Content.end())
        return;
    // A copy, because `clear()` destroys the element that `found` points to.
    const ElementData caption = *found;
    group.Content.clear();
    if (caption.ShowLabel.value_or(false))
        group.Content.push_back(caption);
    // It carries no link, so `BuildAction` makes it open the panel. A caption with id "a" yields
    // "a_mpb"; without an id the group's key is used.
    group.Content.push_back({
        .Id = caption.Id.value_or(group.Key) + "_mpb",
        .Kind = ElementKind::MediaPanelButton,
        .AnchorX = caption.AnchorX,
        .AnchorY = caption.AnchorY,
        .LabelIconCode = caption.LabelIconCode,
    });
    group.OpenOnFadeIn = caption.OpenOnFadeIn.value_or(false);
}

PlaybackGroup BuildGroup(DraftGroup draft, const SceneData& scene)
{
    const bool hideHotspotTooltips = scene.HideHotspots.value_or(false);
    draft.Layout = DetermineLayout(draft.Content);
    OrderElements(draft);
    // Read after ordering and before captions are dropped, so a caption's time counts first and
    // survives its removal. An authored 0 also wins over the scene's time.
    const float fadeInTime = FirstFadeIn(draft.Content).value_or(scene.ElementsFadeIn.value_or(0));

    // The sound or hotspot that triggers the removal is no caption itself, so the content cannot
    // become empty here.
    if (std::ranges::any_of(draft.Content, IsAutoplaySound) ||
        (hideHotspotTooltips && std::ranges::any_of(draft.Content, IsHotspotKind)))
        DropCaptions(draft);
    if (!hideHotspotTooltips)
        AddCaptionToLoneHotspot(draft);
    if (draft.IsMediaPanel)
        ReduceToMediaPanelButton(draft);

    PlaybackGroup group{
        .GroupId = draft.Key,
        .Layout = draft.Layout,
        .ShowInLookDirection = draft.ShowInLookDirection && GetProjection(scene) != SceneProjection::Flat,
        .FadeInTime = fadeInTime,
        .OpenOnFadeIn = draft.OpenOnFadeIn,
    };
    for (const ElementData& element : draft.Content)
        group.Elements.push_back(ConvertElement(element, hideHotspotTooltips));
    // A slide without a number counts as 0 and comes before number 1, while a group without one
    // goes last.
    std::ranges::stable_sort(draft.Slides, {}, [](const ElementData& slide) { return slide.Number.value_or(0); });
    for (const ElementData& slide : draft.Slides)
        group.Slides.push_back(ConvertSlideElement(slide));
    return group;
}

} // namespace

std::vector<PlaybackGroup> BuildGroups(const SceneData& scene)
{
    std::vector<PlaybackGroup> groups;
    // Each draft is moved from as it is built, which is fine because the temporary list is not
    // read again.
    for (DraftGroup& draft : GatherGroups(scene.Elements))
        groups.push_back(BuildGroup(std::move(draft), scene));
    return groups;
}

} // namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter
