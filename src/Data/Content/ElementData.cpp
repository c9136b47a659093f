/*
 * Maps an authored scene element, and the corners of its polygon hotspot, to JSON objects. One
 * flat table serves every kind of element, so a timer and a sound share the same set of keys.
 */
#include "Data/Content/ElementData.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

JsonMembers<HotspotPointData> HotspotPointData::JsonTable()
{
    // These objects make up the list under "hotspotPoints" in the table below.
    return {{"x", &HotspotPointData::X}, {"y", &HotspotPointData::Y}};
}

JsonMembers<ElementData> ElementData::JsonTable()
{
    // Many members are optional, which lets a value that was not authored differ from an authored
    // 0 or false. Values are carried over one by one and not combined: a timer of 1 minute and 30
    // seconds stays a 1 and a 30. "points" is a single number, while "hotspotPoints" is the list
    // of corners.
    return {
        {"id", &ElementData::Id},
        {"number", &ElementData::Number},
        {"letter", &ElementData::Letter},
        {"kind", &ElementData::Kind},
        {"anchorX", &ElementData::AnchorX},
        {"anchorY", &ElementData::AnchorY},
        {"groupKind", &ElementData::GroupKind},
        {"groupUuid", &ElementData::GroupUuid},
        {"points", &ElementData::Points},
        {"linkToId", &ElementData::LinkToId},
        {"linkToEnding", &ElementData::LinkToEnding},
        {"randomizedLinkToIds", &ElementData::RandomizedLinkToIds},
        {"label", &ElementData::Label},
        {"labelSize", &ElementData::LabelSize},
        {"labelFont", &ElementData::LabelFont},
        {"showLabel", &ElementData::ShowLabel},
        {"labelIconCode", &ElementData::LabelIconCode},
        {"showInLookDirection", &ElementData::ShowInLookDirection},
        {"hotspotSize", &ElementData::HotspotSize},
        {"hotspotShape", &ElementData::HotspotShape},
        {"hotspotWidth", &ElementData::HotspotWidth},
        {"hotspotHeight", &ElementData::HotspotHeight},
        {"hotspotRotation", &ElementData::HotspotRotation},
        {"hotspotHidden", &ElementData::HotspotHidden},
        {"hotspotRevealAfter", &ElementData::HotspotRevealAfter},
        {"hotspotPoints", &ElementData::HotspotPoints},
        {"timerMinutes", &ElementData::TimerMinutes},
        {"timerSeconds", &ElementData::TimerSeconds},
        {"description", &ElementData::Description},
        {"flatAttachment", &ElementData::FlatAttachment},
        {"openOnFadeIn", &ElementData::OpenOnFadeIn},
        {"fadeIn", &ElementData::FadeIn},
        {"volume", &ElementData::Volume},
        {"audioInteraction", &ElementData::AudioInteraction},
        {"audioLoop", &ElementData::AudioLoop},
    };
}

} // namespace ViviruZI::inline Data
