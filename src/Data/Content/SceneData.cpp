/*
 * Binds an authored scene, with its background, video and elements, to its JSON keys.
 */
#include "Data/Content/SceneData.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

// Many members are optional so that an absent key differs from false or 0. The defaults are chosen
// during conversion: `BuildGroup` takes a missing "hideHotspots" as false and a missing
// "elementsFadeIn" as 0 seconds.
JsonMembers<SceneData> SceneData::JsonTable()
{
    return {
        {"id", &SceneData::Id},
        {"number", &SceneData::Number},
        {"name", &SceneData::Name},
        {"description", &SceneData::Description},
        {"projection", &SceneData::Projection},
        {"flatBackground", &SceneData::FlatBackground},
        {"northOffset", &SceneData::NorthOffset},
        {"northOffsetEnabled", &SceneData::NorthOffsetEnabled},
        {"videoLoop", &SceneData::VideoLoop},
        {"videoLoopEnabled", &SceneData::VideoLoopEnabled},
        {"videoSettingsId", &SceneData::VideoSettingsId},
        {"video", &SceneData::Video},
        {"elementsFadeIn", &SceneData::ElementsFadeIn},
        {"hideHotspots", &SceneData::HideHotspots},
        {"hotspotHintEnabled", &SceneData::HotspotHintEnabled},
        {"hotspotHintAfter", &SceneData::HotspotHintAfter},
        {"canvasX", &SceneData::CanvasX},
        {"canvasY", &SceneData::CanvasY},
        {"elements", &SceneData::Elements},
    };
}

} // namespace ViviruZI::inline Data
