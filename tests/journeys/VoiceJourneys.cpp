/*
 * Runs the player and the speech tool as a user would, with a scripted speech library in place of
 * the real one, and checks what they show, log, store and request. A test sets its script,
 * preferences or faults first, then starts the program, drives it with lines of commands through
 * Do, and last reads the log, the element tree, the files under the home folder and the platform's
 * record of requests. That record is how the tests tell a model that was fetched from one that was
 * already there. State on disk outlives a restart within a test, so later starts build on the
 * sign-in and model of the first.
 */
#include "Core/Files/Files.h"
#include "Voice/Support/SpeechFixtures.h"
#include "journeys/Journey.h"

#include <fmt/format.h>

#include <cstdlib>

namespace ViviruZI::Testing {
namespace {

using ::testing::HasSubstr;

/// A headset run with voice control on, against a speech library of ours that "hears" what its script says, one
/// utterance a second of sound.
class VoiceJourney : public Journey {
protected:
    // Prepares everything before a player exists: both scenarios get voice control and the locale
    // "en", for which the tests expect the model english_small, and that model's archive is placed
    // with the platform. Tests that need a bad archive overwrite this one before they start the
    // player.
    VoiceJourney()
    {
        // Each scenario is read, changed in two keys and written back under its own name, so the
        // rest of its content stays as the base fixture made it.
        for (const char* name : {"Hall", "Yard"}) {
            const auto file = _content / name / "scenario.json";
            auto scenario = JsonValue::Parse(Files::ReadAll(file));
            scenario.Set("voiceEnabled", true);
            scenario.Set("locale", "en");
            _content.Write(std::filesystem::path(name) / "scenario.json", scenario.Dump());
        }
        _platform.Reset();
        _voiceModels.Write("english_small.zip", MakeZip(ModelEntries("english_small")));
        setenv("NUVARO_VOSK_LIBRARY", ScriptedSpeechLibrary().c_str(), 1);
        // Just the path is fixed here; the file comes into being when a test calls Speech. The
        // tests whose model never arrives leave it unwritten.
        setenv("SCRIPTED_VOSK_SCRIPT", (_home / "speech.txt").c_str(), 1);
    }

    ~VoiceJourney() override
    {
        // The environment belongs to the whole test process, so variables left set would reach the
        // tests that run after this one.
        unsetenv("NUVARO_VOSK_LIBRARY");
        unsetenv("SCRIPTED_VOSK_SCRIPT");
    }

    /// What the trainee says from the next start of the player on.
    void Speech(std::string_view script) { _home.Write("speech.txt", script); }

    size_t ModelFetches() const
    {
        // Each comparison adds 1 or 0. Requests for the same file by another method are not
        // counted, so the result is the number of downloads begun, whether or not they succeeded.
        size_t count = 0;
        const auto requests = Admin("requests");
        for (const auto& request : requests.AsArray())
            count +=
                request["method"].ToText() == "GET" && request["file"].ToText() == "voice-models/english_small.zip";
        return count;
    }

    /// Starts the downloaded Hall and waits until gaze selection has taken over from the voice.
    void PlayByGazeAfterVoiceGivesWay()
    {
        OpenScenario();
        Do("click text=Start scenario\n wait-log [Voice] gaze selection takes over");
        // Plays to the end and closes the score card, so that every call leaves one finished
        // attempt and the player back at the start button.
        Do("look-at text=Left\n look-at text=Finish\n look-at #score-close\n wait text=Start scenario");
    }
};

// Follows a model through its life: fetched for Hall, used to answer, found again for Yard without
// a second fetch, and deleted from the settings.
TEST_F(VoiceJourney, AnswersBySpeechWithAModelFetchedOnce)
{
    Speech("1 final left\n1 final finish\n1 final close\n");
    Start("quest");
    SignIn();
    OpenScenario();
    Do("click .voice-control-card__toggle");
    Download();
    // The download and the loading of the model are separate steps; the count and the file are
    // checked once the log shows that both are over.
    WaitFor([&] { return _player->Log().find("[Voice] model ready") != std::string::npos; });
    EXPECT_EQ(ModelFetches(), 1u);
    EXPECT_TRUE(Files::Exists(_home / "data/VoiceModels/english_small/conf/model.conf"));

    // Both answers and the close of the score card are spoken.
    Do("click text=Start scenario\n wait-log [Voice] player recognizer ready\n wait #score-close\n wait text=Start "
       "scenario");
    const auto attempt = WaitForAttempts()[0];
    std::vector<std::string> byVoice;
    for (const auto& event : attempt["events"].AsArray()) {
        EXPECT_EQ(event["isVoiceEnabled"].ToText(), "True");
        if (event["isSelectedWithVoice"].ToText() == "True")
            byVoice.push_back(event["answerId"].ToText());
    }
    // Three utterances were scripted but two are expected: "close" shuts the score card and is no
    // answer. ElementsAre also checks the order.
    EXPECT_THAT(byVoice, ::testing::ElementsAre("left", "finish"));
    EXPECT_THAT(_player->Log(), HasSubstr("[Voice] heard [left] best=1.00 -> 'Left' (threshold 0.4)"));

    Do("click #close-button\n wait-gone #scenario-details-root");
    OpenScenario("Yard");
    Download();
    // Still one, as the count covers the whole test: Yard has the same locale and so uses the
    // model that Hall brought.
    EXPECT_EQ(ModelFetches(), 1u);

    Do(R"(click #close-button
          wait-gone #scenario-details-root
          click #top-bar-settings-btn
          click #delete-voice-models-button
          click text=Delete models
          wait-gone #delete-voice-models-button)");
    EXPECT_FALSE(Files::DirectoryExists(_home / "data/VoiceModels"));
}

// Three causes in turn, all ending in the same play by gaze: speech that matches no answer, a
// model that does not load, and a microphone without sound. The model is downloaded in the first
// part alone; the later starts find it in the same home folder.
TEST_F(VoiceJourney, GazeComesBackWhenVoiceCannotServe)
{
    // Four answers that match nothing.
    Speech("1 final banana bread\n1 final banana bread\n1 final banana bread\n1 final banana bread\n");
    // Stored before the start, this has voice control on from the beginning, so the test does not
    // click the toggle.
    StorePreferences({{"VoiceControlActive", 1}});
    Start("quest");
    SignIn();
    OpenScenario();
    Download();
    Do("click #close-button\n wait-gone #scenario-details-root");
    PlayByGazeAfterVoiceGivesWay();

    // A model that the library cannot load.
    Speech("refuse-load\n");
    ExpectErrorsAbout("[Voice] player model load failed");
    Start("quest");
    Do("wait text=Hi Robin");
    PlayByGazeAfterVoiceGivesWay();

    // No microphone: its recording holds no sound.
    Speech("1 final left\n");
    ExpectErrorsAbout("holds no sound");
    // The file holds the four letters that open a WAV file and nothing after them, so it has
    // neither a format nor samples.
    Start("quest", {"--microphone", _home.Write("broken-microphone.wav", "RIFF").string()});
    Do("wait text=Hi Robin");
    PlayByGazeAfterVoiceGivesWay();
    EXPECT_THAT(_player->Log(), HasSubstr("[Voice] MicrophoneSource: no microphone device available"));

    // One attempt for each of the three plays above; waiting for all of them keeps the loops from
    // passing on a shorter list.
    const auto attempts = WaitForAttempts(3);
    for (const auto& attempt : attempts.AsArray())
        for (const auto& event : attempt["events"].AsArray())
            EXPECT_NE(event["isSelectedWithVoice"].ToText(), "True");
}

/// The screen rectangles (left, top, right, bottom) of the shown elements of the tree that have the class.
std::vector<std::array<double, 4>> RectanglesOf(const JsonValue& node, std::string_view className)
{
    // Walks the tree depth first: an array stands for a list of siblings, anything else for one
    // element, which comes before its children. A hidden element is left out, but its children are
    // still searched. Elements without "classes" or "children" are passed over quietly.
    std::vector<std::array<double, 4>> found;
    if (node.IsArray()) {
        for (const auto& child : node.AsArray())
            std::ranges::move(RectanglesOf(child, className), std::back_inserter(found));
        return found;
    }
    if (const auto* classes = node.Find("classes"))
        for (const auto& name : classes->AsArray())
            if (name.AsString() == className && node["shown"].AsBool()) {
                const auto& rect = node["rect"];
                // Turns position and size into edges: x 10, y 20, width 100 and height 40 give
                // {10, 20, 110, 60}.
                const double left = rect["x"].AsDouble();
                const double top = rect["y"].AsDouble();
                found.push_back({left, top, left + rect["width"].AsDouble(), top + rect["height"].AsDouble()});
            }
    if (const auto* children = node.Find("children"))
        std::ranges::move(RectanglesOf(*children, className), std::back_inserter(found));
    return found;
}

TEST_F(VoiceJourney, AMissedAnswerIsSaidBelowTheAnswersAndAVoiceThatCannotServeIsSaidToBeOff)
{
    Speech("1 final banana bread\n");
    StorePreferences({{"VoiceControlActive", 1}});
    Start("quest");
    SignIn();
    OpenScenario();
    Download();
    Do("click text=Start scenario\n wait text=Left\n look-at text=Left\n wait-log [Voice] heard [banana bread]\n sleep "
       "0.5\n screenshot " +
       (_home / "missed.png").string());

    // With the upper answer at the centre of the view, the lower one and what lies just under it stay clear.
    const auto tree = Tree();
    const auto missed = RectanglesOf(tree, "voice-tooltip--error");
    const auto answers = RectanglesOf(tree, "player-button");
    // Both counts are asserted, not merely expected, because the lines below index into the lists.
    ASSERT_EQ(missed.size(), 1u);
    ASSERT_EQ(answers.size(), 2u);
    // Index 3 is the bottom edge and y grows downwards, so the larger value belongs to the lower
    // answer whichever comes first in the tree. With bottoms at 400 and 520, the pill's top must
    // be at 600 or more.
    const double answersEnd = std::max(answers[0][3], answers[1][3]);
    EXPECT_GE(missed[0][1] - answersEnd, 80) << "the pill covers what lies just below the gaze";
    EXPECT_THAT(RectanglesOf(tree, "voice-notice"), ::testing::IsEmpty());

    // A model that cannot load, in English and in German.
    Speech("refuse-load\n");
    ExpectErrorsAbout("[Voice] player model load failed");
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> languages{
        {"1", "Scenarios", "Start scenario", "Voice control is off. Look at an answer to choose it."},
        {"3", "Szenarien", "Szenario starten", "Die Sprachsteuerung ist aus. Schau eine Antwort an, um sie zu wählen."},
    };
    // Each language needs a fresh start, since the preferences are written between Quit and Start.
    // The buttons are found by their translated text, so a missing translation fails here as well.
    for (const auto& [language, scenarios, start, notice] : languages) {
        Quit();
        StorePreferences({{"VoiceControlActive", 1}, {"ApplicationLanguage", language}});
        Start("quest");
        Do(fmt::format(
            "click text={}\n click text=Hall\n click text={}\n wait text={}\n look-at text=Left\n screenshot {}",
            scenarios, start, notice, (_home / ("off-" + language + ".png")).string()));
        const auto off = RectanglesOf(Tree(), "voice-notice");
        ASSERT_EQ(off.size(), 1u) << language;
        EXPECT_GE(off[0][1], 480) << language;
        // Gaze selects.
        Do("look-at text=Left\n wait text=Finish");
    }
}

TEST_F(VoiceJourney, AModelArchiveCutShortIsNamedInTheLogAndDeleted)
{
    const auto whole = MakeZip(ModelEntries("english_small"));
    // A ZIP archive keeps its directory at the end, so the first half has lost it: of 1,000 bytes,
    // the first 500 remain.
    _voiceModels.Write("english_small.zip", whole.substr(0, whole.size() / 2));
    Start("quest");
    SignIn();
    OpenScenario();
    Do("click .voice-control-card__toggle");
    Download();
    Do("wait-log [Voice] the model 'english_small' could not be unpacked, and its archive is deleted");
    Do("wait-log [Voice] the speech model for 'en' did not come with the scenario");
    EXPECT_FALSE(Files::Exists(_home / "data/VoiceModels/english_small.zip"));
    EXPECT_FALSE(Files::Exists(_home / "data/VoiceModels/english_small"));
}

TEST_F(VoiceJourney, AModelArchiveRedirectedElsewhereIsNotFetchedFromThere)
{
    ExpectErrorsAbout("[Downloader] Download failed");
    // A second platform with a request list of its own. That list must still be empty at the end,
    // which shows that the redirect was not followed, not just that no model was kept.
    const LocalPlatform elsewhere({}, LocalPlatform::Certificates());
    // Doubled braces come out of fmt::format as the single braces of the JSON; the lone pair takes
    // the address.
    _platform.Post("faults", fmt::format(R"({{"file": "english_small.zip", "type": "redirect", "location": "{}"}})",
                                         elsewhere.MediaUrl("english_small.zip")));
    Start("quest");
    SignIn();
    OpenScenario();
    Do("click .voice-control-card__toggle");
    Download();
    Do("wait-log HTTP 307: Temporary Redirect to " + elsewhere.MediaUrl("english_small.zip") +
       ", which is not followed");
    Do("wait-log [Voice] the speech model for 'en' did not come with the scenario");
    EXPECT_EQ(elsewhere.Get("requests"), "[]");
    EXPECT_FALSE(Files::Exists(_home / "data/VoiceModels/english_small"));
}

TEST_F(VoiceJourney, TheSpeechHarnessFetchesAModelOnceAndShowsWhatItHears)
{
    // An archive that also tries to write beside the data and outside it.
    auto entries = ModelEntries("italian");
    // Seen from data/VoiceModels, this path leads to data/escaped.txt, and the next one, which
    // climbs three levels from italian, to escaped.txt in the home folder. Those are the two
    // places checked below. The third entry is a symbolic link.
    entries.push_back({"../escaped.txt", "x"});
    entries.push_back({"italian/../../../escaped.txt", "x"});
    entries.push_back({"italian/link", "/etc/passwd", true});
    _voiceModels.Write("italian.zip", MakeZip(entries));
    Speech("1 partial ciao\n1 final ciao mondo\n");
    StartTool("speech", "quest", {"--model", "italian"});
    Do("wait-log [Vosk] FINAL  ciao mondo\n wait text=final:   ciao mondo\n wait text=partial: ciao");
    EXPECT_TRUE(Files::Exists(_home / "data/VoiceModels/italian/conf/model.conf"));
    EXPECT_FALSE(Files::Exists(_home / "data/escaped.txt"));
    EXPECT_FALSE(Files::Exists(_home / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::is_symlink(_home / "data/VoiceModels/italian/link"));

    // Present now: nothing is fetched again.
    StartTool("speech", "quest", {"--model", "italian"});
    Do("wait-log [Vosk] model already present\n wait-log [Vosk] listening");
    // The platform's list covers both starts, so a count of 1 means that the second start asked
    // for nothing.
    EXPECT_EQ(std::ranges::count_if(
                  Admin("requests").AsArray(),
                  [](const auto& request) { return request["file"].ToText() == "voice-models/italian.zip"; }),
              1);

    // An archive whose second file is damaged, after "conf" has come out of it: nothing of the model stays to count as
    // present, and the next start fetches it again.
    auto damaged = MakeZip(ModelEntries("french_small"));
    // The name first occurs in the file's local header, where it follows 30 fixed bytes; going
    // back 30 gives the header's start.
    const size_t header = damaged.find("french_small/am/final.mdl") - 30;
    const auto little = [&](size_t at) { return size_t(uint8_t(damaged[at])) | size_t(uint8_t(damaged[at + 1])) << 8; };
    // The header holds the lengths of the name and of the extra field at offsets 26 and 28, low
    // byte first, and the data follows both. The name has 25 characters, so without an extra field
    // this changes byte 57 from the header, the third of the data. XOR with a nonzero value is
    // sure to alter it, while the headers and the entries before it stay readable.
    damaged[header + 30 + little(header + 26) + little(header + 28) + 2] ^= 0x55;
    _voiceModels.Write("french_small.zip", damaged);
    ExpectErrorsAbout("[Vosk] the model could not be unpacked");
    // The second round must log a download again, which it would not if leftovers of the first
    // counted as a present model.
    for (int start = 0; start < 2; ++start) {
        StartTool("speech", "quest", {"--model", "french_small"});
        Do("wait-log [Vosk] downloading\n wait-log [Vosk] the model could not be unpacked, and nothing of it is kept");
        // The italian model from the first part has to survive: clearing up after a failure must
        // not touch its neighbours.
        EXPECT_THAT(Files::ListDirectories(_home / "data/VoiceModels"),
                    ::testing::ElementsAre(_home / "data/VoiceModels/italian"));
        EXPECT_THAT(Files::ListFiles(_home / "data/VoiceModels"), ::testing::IsEmpty());
        Quit(1);
    }

    // A model that the platform does not have.
    ExpectErrorsAbout("[Vosk] download failed");
    // No archive of this name was ever written to the platform, so the download itself fails,
    // before any unpacking.
    StartTool("speech", "quest", {"--model", "dutch_small"});
    Do("wait text=[Vosk Phase 0] model preparation FAILED — see log");
    Quit(1);
}

} // namespace
} // namespace ViviruZI::Testing
