/*
 * Holds the GraphQL documents that the catalogue and the poller send. Those that are the same for
 * each backend are constants, while the two full scenario documents are put together from a fixed
 * part and an ending that depends on the role-play flag. `Catalogue.cpp` reads the answers by the
 * top-level names `clients`, `courses` and `scenarios`, so these must change in both places.
 */
#include "Platform/Content/ContentQueries.h"

namespace ViviruZI::Platform::Queries {
namespace {

/// Ends the selection of a scenario and its document.
std::string Ending(bool roleplayAware)
{
    const std::string roleplayFields = R"(
    kind primaryLocale locales
    roleplay { personaName language briefing faceThumbnailUrl maxDurationSeconds })";
    // The two braces close `scenarios` and the query itself, which the caller's text must leave
    // open. Without role-play support they are all that is added.
    return (roleplayAware ? roleplayFields : "") + "\n  }\n}";
}

} // namespace

const char* const Clients = R"(query Clients {
  clients { id appDescription appTitle logoMobileUrl logoVrUrl primaryColor secondaryColor features }
})";

const char* const Courses = R"(query Courses {
  courses { id name description createdAt buyingClient { id } client { id } scenarios { id draftId testing } }
})";

// `$id` is required but `$locale` may be null, which is how a request without a locale is sent.
// The document is meant for backends that know `roleplay`.
const char* const ScenarioLocalizedById = R"(query ScenarioLocalizedById($id: ID!, $locale: Locale) {
  scenarios(id: $id, locale: $locale) {
    id name description
    roleplay { personaName language briefing faceThumbnailUrl maxDurationSeconds }
  }
})";

const char* const ScenariosCheck = R"(query ScenariosCheck { scenarios { id draftId testing } })";

// Selects the fields that the comparison with a check reads. A field newly compared there must be
// added here too, or the poll would find a mismatch without a real change. Scenarios within
// courses need no id, since they are compared by `draftId` and `testing`.
const char* const ScenariosCoursesCheck = R"(query ScenariosCoursesCheck {
  scenarios { id draftId testing }
  courses { id name description client { id } scenarios { draftId testing } }
})";

std::string Scenarios(bool roleplayAware)
{
    // Stops after `scoringSystem`, with two braces still open for `Ending`.
    return R"(query Scenarios {
  scenarios {
    id draftId name description locale imageUrl testing tutorial voiceEnabled minimalVersion highscore createdAt
    lastAttemptAt courseIds directlyAccessible
    sizes { quality byteSize }
    buyingClient { id }
    client { id }
    scoringSystem { kind })" +
           Ending(roleplayAware);
}

std::string ScenarioById(bool roleplayAware)
{
    // The same `scenarios` field as in the list, narrowed by `$id`, so the answer is again a list.
    // The text closes `scenes` but leaves the outer two braces to `Ending`.
    return R"(query ScenarioById($id: ID!) {
  scenarios(id: $id) {
    id draftId name description locale imageUrl hideNadir courseIds createdAt startSceneId testing tutorial
    voiceEnabled minimalVersion
    sizes { quality byteSize }
    buyingClient { id }
    client { id }
    pdf { id name url byteSize cdnUrl images { pageNumber byteSize checksum width height url cdnUrl } }
    scoringSystem { kind noStarDescription endingSettings { stars points description } }
    scenes {
      id number name description projection
      flatBackground {
        id kind duration
        variants { kind width height size url cdnUrl checksum }
        subtitles { url cdnUrl language }
      }
      northOffset northOffsetEnabled videoLoop videoLoopEnabled videoSettingsId
      video {
        id duration
        qualities { byteSize cdnUrl checksum quality url stereoscopic kind }
        subtitles { url cdnUrl language }
      }
      elementsFadeIn hideHotspots hotspotHintEnabled hotspotHintAfter canvasX canvasY
      elements {
        id number letter kind anchorX anchorY groupKind groupUuid points linkToId linkToEnding randomizedLinkToIds
        label labelSize labelFont showLabel labelIconCode showInLookDirection hotspotSize hotspotShape hotspotWidth
        hotspotHeight hotspotRotation hotspotHidden hotspotRevealAfter
        hotspotPoints { x y }
        timerMinutes timerSeconds description
        flatAttachment {
          id duration url cdnUrl kind
          variants { kind width height size url cdnUrl checksum }
          waveform(bars: 100)
        }
        openOnFadeIn fadeIn volume audioInteraction audioLoop
      }
    })" + Ending(roleplayAware);
}

} // namespace ViviruZI::Platform::Queries
