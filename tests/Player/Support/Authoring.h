/*
 * Builds playback scenarios from the inside out: actions go into elements, elements into groups,
 * groups into scenes and scenes into a scenario. The helpers return plain values, so a test can
 * change a field before passing the result on. Ids double as labels and names, which lets a test
 * find an element by the text it wrote.
 */
#pragma once

#include "Data/Playback/PlaybackScenario.h"

/// The parts of a scenario in a few words each.
namespace ViviruZI::Testing::Authoring {

inline ElementAction To(std::string sceneId)
{
    return {ElementActionType::GoToScene, std::move(sceneId)};
}

inline const ElementAction ToEnding{ElementActionType::GoToEnding};
inline const ElementAction ToMediaPanel{ElementActionType::OpenMediaPanel};

/// Its label reads as its id.
inline PlaybackElement Make(PlayerElementType type, const std::string& id, ElementAction action = {}, int points = 0)
{
    return {.Id = id,
            .Type = type,
            .Action = std::move(action),
            .Points = points,
            .Label = LabelData{.Text = id, .Show = true}};
}

inline PlaybackElement AButton(const std::string& id, ElementAction action = {}, int points = 0)
{
    return Make(PlayerElementType::Button, id, std::move(action), points);
}

inline PlaybackElement ATransition(const std::string& id, ElementAction action = {})
{
    return Make(PlayerElementType::Transition, id, std::move(action));
}

inline PlaybackElement ATooltip(const std::string& id, std::optional<FlatMediaData> media = {})
{
    // Without media the tooltip is a bare text bubble, as the optional then stays empty.
    auto element = Make(PlayerElementType::Tooltip, id);
    element.FlatMedia = std::move(media);
    return element;
}

inline PlaybackElement AHotspot(const std::string& id, HotspotData shape = {}, ElementAction action = {})
{
    auto element = Make(PlayerElementType::Hotspot, id, std::move(action));
    element.Hotspot = std::move(shape);
    return element;
}

inline PlaybackElement ATimer(const std::string& id, int seconds, ElementAction action = {})
{
    auto element = Make(PlayerElementType::Timer, id, std::move(action));
    element.Timer = {seconds};
    return element;
}

/// Its id is also that of its attachment.
inline PlaybackElement ASound(const std::string& id, AudioInteraction interaction)
{
    return {.Id = id,
            .Type = PlayerElementType::Audio,
            .FlatMedia = FlatMediaData{.AttachmentId = id, .Type = FlatMediaType::Audio, .Volume = 100},
            .Audio = AudioData{interaction, true}};
}

/// Named after its first element, and stacked when there are more.
inline PlaybackGroup AGroup(std::vector<PlaybackElement> elements, SphericalPosition at = {}, float fadeIn = 0)
{
    for (auto& element : elements)
        element.Position = at;
    // The id and the layout are read before the elements are moved away, because the members of a
    // braced list are initialised in the order written. Moving the elements first would leave
    // nothing to read.
    return {.GroupId = elements.front().Id,
            .Layout = elements.size() > 1 ? LayoutType::Stacked : LayoutType::Single,
            .FadeInTime = fadeIn,
            .Elements = std::move(elements)};
}

inline PlaybackGroup AMediaPanel(const std::string& buttonId)
{
    // The slides alone do not open the panel; the button's action does.
    auto group = AGroup({AButton(buttonId, ToMediaPanel)});
    group.Slides = {{.Id = "slide", .Type = SlideType::Text, .Title = "Title", .Description = "Words"}};
    return group;
}

inline PlaybackScene AScene(const std::string& id, std::vector<PlaybackGroup> groups = {})
{
    return {.Id = id, .Name = id, .Groups = std::move(groups)};
}

inline PlaybackScene OnSphere(PlaybackScene scene, const std::string& path)
{
    // The ending alone tells a video from a picture, and the comparison is case-sensitive:
    // "clip.MP4" would count as a picture.
    scene.Media = {.Type = path.ends_with(".mp4") ? SceneMediaType::Video360 : SceneMediaType::Image360,
                   .RelativePath = path};
    return scene;
}

inline PlaybackScene OnScreen(PlaybackScene scene, const std::string& path)
{
    // The projection has to be set along with the background. OnSphere leaves it alone, so calling
    // that on a flat scene would not make it a sphere again.
    scene.Projection = SceneProjection::Flat;
    scene.FlatBackground = {.IsVideo = path.ends_with(".mp4"), .RelativePath = path};
    return scene;
}

/// It starts with the first scene, and its colour is pure blue.
inline PlaybackScenario AScenario(const std::vector<PlaybackScene>& scenes)
{
    PlaybackScenario scenario{
        .Id = "scenario", .DraftId = "draft", .StartSceneId = scenes.front().Id, .Theme = {"#0000FF"}};
    for (const auto& scene : scenes) {
        scenario.Scenes.emplace(scene.Id, scene);
        scenario.SceneOrder.push_back(scene.Id);
    }
    return scenario;
}

} // namespace ViviruZI::Testing::Authoring
