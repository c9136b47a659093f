/*
 * Takes a draft through test mode's tools on a tablet and on a headset, then plays it to its end.
 * Only the search differs between the two devices; the later steps are shared and rely on the
 * scenes and button ids that WriteTestDraft lays down.
 */
#include "journeys/Journey.h"
#include "journeys/TestDraft.h"

#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

class TestMode : public Journey, public ::testing::WithParamInterface<const char*> {
protected:
    // The lambda is needed because WriteTestDraft has a second parameter. Its default is not part
    // of the function's type, so the function itself would not fit a callback that takes the
    // directory alone.
    TestMode() : Journey([](const TempDirectory& content) { WriteTestDraft(content); }) {}

    bool IsHeadset() const { return std::string_view(GetParam()) == "quest"; }
};

// Search by name, in any case, back, home and a jump on the map, and the run's result still arrives.
TEST_P(TestMode, TheToolsJumpAroundTheDraftAndItsResultArrives)
{
    Start(GetParam());
    SignIn();
    Do("click text=Test\n click text=Draft");
    Download();
    Do("click text=Start scenario\n wait text=Go in");
    if (IsHeadset()) {
        Do("wait #test-panel-vr\n click #test-search\n click text=ÄRZTLICHE Prüfung\n wait "
           ".test-panel-vr__scene-title");
    } else {
        // Typed in lower case against "ÄRZTLICHE", so the search has to ignore case beyond ASCII
        // too.
        Do("wait #test-pill\n click #test-search\n wait #scene-search-field\n sleep 0.4\n type ärztliche\n sleep 0.3");
        Do("click text=ÄRZTLICHE Prüfung\n wait-gone #scene-search");
    }
    // Each tool is proved by the button of the scene it leads to: back and home by "Go in" of the
    // entrance, the map by "Go on" of the hall.
    Do("wait text=Done\n click #test-back\n wait text=Go in\n click #test-graph\n wait #node-hall\n sleep 0.6");
    Do("click #node-hall\n wait-gone #scene-graph\n wait text=Go on\n click #test-home\n wait text=Go in");
    Do("click text=Go in\n click text=Go on\n click text=Done\n wait #score-close");
    const auto attempts = WaitForAttempts();
    const auto events = attempts[0]["events"].Dump();
    // The quotes are part of what is sought; a bare "in" would also be found inside longer words.
    for (const char* answer : {"in", "on", "done"})
        EXPECT_THAT(events, ::testing::HasSubstr(fmt::format(R"("{}")", answer)));
}

INSTANTIATE_TEST_SUITE_P(Device, TestMode, ::testing::Values("tablet", "quest"));

} // namespace
} // namespace ViviruZI::Testing
