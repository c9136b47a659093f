/*
 * Drives the recogniser through a whole life against a scripted library: load a model, feed sound,
 * receive events on the main loop, dispose. The script is a text file inside the model folder, and
 * its timings count the sound fed or the seconds a load takes. The library's own counters show
 * whether models were freed and which grammar arrived. One last test uses the real library, when
 * it lies beside the test program.
 */
#include "Core/Support/LogCapture.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"
#include "Voice/Recognition/VoskLibrary.h"
#include "Voice/Recognition/VoskSpeechRecognizer.h"
#include "Voice/Support/SpeechFixtures.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

namespace ViviruZI::Voice {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

/// The recogniser finds our scripted library the way the player finds the real one.
const bool usesScriptedLibrary = setenv("NUVARO_VOSK_LIBRARY", ScriptedSpeechLibrary().c_str(), 1) == 0;

// Looks up one of the scripted library's own test functions, or gives null when the library or the
// function is not there.
template <typename Function>
Function* ScriptedFunction(const char* name)
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
    // load it and the answers come from the copy that the recogniser uses.
    void* library = dlopen(ScriptedSpeechLibrary().c_str(), RTLD_NOW | RTLD_NOLOAD);
    return library ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
}

int LiveModels()
{
    // Without a loaded library there can be no live model, so null counts as 0.
    auto* count = ScriptedFunction<int()>("scripted_vosk_live_models");
    return count ? count() : 0;
}

class VoskSpeechRecognizerTest : public testing::Test {
protected:
    // Each call writes the same folder again, so a later script replaces an earlier one. A test
    // with several recognisers has to load them one after another.
    std::filesystem::path Model(const std::string& script)
    {
        folder.Write("model/conf/model.conf", "--beam=10\n");
        folder.Write("model/scripted-speech.txt", script);
        return folder / "model";
    }

    void Load(const std::string& script) { loop.Await(recognizer->LoadModelAsync(Model(script), {})); }

    /// Feeds tenths of a second of silence until the condition holds.
    void FeedUntil(const std::function<bool()>& condition)
    {
        // 1600 samples at 16000 per second are 0.1 s, which is the unit to reckon the scripts'
        // times in.
        const std::vector<int16_t> tenth(1600, 0);
        loop.RunUntil([&] {
            // Sound is fed anew on each turn of the loop, since the script moves on only as
            // samples arrive while results come back through the loop.
            recognizer->AcceptSamples(tenth);
            return condition();
        });
    }

    TestLoop loop;
    TempDirectory folder;
    // Declared last so that the fixture lets go of the recogniser before the folder and the loop
    // it works with.
    std::shared_ptr<VoskSpeechRecognizer> recognizer = std::make_shared<VoskSpeechRecognizer>(16000.0f, 3);
};

TEST_F(VoskSpeechRecognizerTest, RaisesPartialAndFinalResultsOnTheMainThread)
{
    // The variable is set while the program's globals are initialised, before any recogniser could
    // look for its library. If that failed, the test would run against something else.
    ASSERT_TRUE(usesScriptedLibrary);
    std::vector<std::string> partials;
    std::vector<SpeechResult> finals;
    const auto partial = recognizer->PartialRecognized().Subscribe(
        [&](const SpeechHypothesis& hypothesis) { partials.push_back(hypothesis.Text); });
    const auto final =
        recognizer->FinalRecognized().Subscribe([&](const SpeechResult& result) { finals.push_back(result); });
    // Four steps of the script lead to one partial and two finals: the third step has empty text
    // and is swallowed, which is why the wait below is for two.
    Load("0.2 partial where is\n0.2 final  the exit | the exits\n0.2 final-json {\"text\": \"\"}\n0.1 final again\n");
    EXPECT_TRUE(recognizer->IsModelLoaded());

    FeedUntil([&] { return finals.size() == 2; });
    EXPECT_THAT(partials, ElementsAre("where is"));
    EXPECT_EQ(finals[0].Text, "the exit");
    EXPECT_FLOAT_EQ(finals[0].Confidence, 1);
    EXPECT_THAT(finals[0].Alternatives,
                ElementsAre(SpeechAlternative{"the exit", 1}, SpeechAlternative{"the exits", 0.75f}));
    // The empty final in between raised nothing.
    EXPECT_EQ(finals[1].Text, "again");
}

TEST_F(VoskSpeechRecognizerTest, RefusesLoadsThatCannotWork)
{
    // The call sits inside the lambda with the await, so the check holds whether the exception
    // leaves the call itself or comes out of the task.
    EXPECT_THAT([&] { loop.Await(recognizer->LoadModelAsync("", {})); },
                testing::ThrowsMessage<std::invalid_argument>(HasSubstr("modelPath is null or empty")));
    // A folder without a model gives no model from the library, and recognition never starts.
    folder.Write("empty/readme.txt", "no model here");
    EXPECT_THAT([&] { loop.Await(recognizer->LoadModelAsync(folder / "empty", {})); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("no speech model could be loaded")));
    EXPECT_FALSE(recognizer->IsModelLoaded());
    EXPECT_FALSE(recognizer->IsRecognizing());

    // A fresh recogniser, as the failed loads above must not influence this case. Its first load
    // succeeds and the second is refused, even for the same folder.
    const auto second = std::make_shared<VoskSpeechRecognizer>(16000.0f, 3);
    loop.Await(second->LoadModelAsync(Model(""), {}));
    EXPECT_THAT([&] { loop.Await(second->LoadModelAsync(Model(""), {})); },
                testing::ThrowsMessage<std::logic_error>("A model is already loaded on this recogniser."));

    CancellationTokenSource cancelled;
    cancelled.Cancel();
    const auto third = std::make_shared<VoskSpeechRecognizer>(16000.0f, 3);
    const auto task = third->LoadModelAsync(Model(""), cancelled.Token());
    // The loop runs until the task is over and the task is then asked for its state, so a
    // cancelled load is told apart from a failed one.
    loop.RunUntil([&] { return task.IsCompleted(); });
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(VoskSpeechRecognizerTest, AFailedLibraryStopsRecognitionAndTakesNoMoreSound)
{
    LogCapture log;
    bool stopped = false;
    const auto subscription = recognizer->Stopped().Subscribe([&] { stopped = true; });
    Load("0.3 crash\n");
    // The crash comes after 0.3 s of sound, so at least three blocks have to be fed before the
    // event can arrive.
    FeedUntil([&] { return stopped; });
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("[Voice] VoskSpeechRecognizer worker crashed:")));
    EXPECT_FALSE(recognizer->IsRecognizing());
    // A crash ends recognition but not the loaded state, so callers have to ask IsRecognizing to
    // learn whether sound is still heard.
    EXPECT_TRUE(recognizer->IsModelLoaded());
    // The microphone may deliver another block after the stop, and that call has to return without
    // harm.
    recognizer->AcceptSamples(std::vector<int16_t>(1600, 0));
}

TEST_F(VoskSpeechRecognizerTest, ADisposeDuringTheLoadDiscardsTheLateModel)
{
    const auto task = recognizer->LoadModelAsync(Model("load-seconds 0.3\n"), {});
    // The model is half loaded: the library has it, we do not yet.
    loop.RunUntil([&] { return LiveModels() == 1; });
    recognizer->Dispose();
    // The load cannot be broken off inside the library, so the task ends only afterwards. By then
    // the late model must have been given back, which the count of 0 shows.
    loop.RunUntil([&] { return task.IsCompleted(); });
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(recognizer->IsModelLoaded());
    EXPECT_FALSE(recognizer->IsRecognizing());
    EXPECT_EQ(LiveModels(), 0);
}

TEST_F(VoskSpeechRecognizerTest, NothingIsRaisedAfterDispose)
{
    int finals = 0;
    const auto subscription = recognizer->FinalRecognized().Subscribe([&](const auto&) { ++finals; });
    Load("0.1 final yes\n");
    // 3200 samples are 0.2 s, twice what the script needs for its final result.
    recognizer->AcceptSamples(std::vector<int16_t>(3200, 0));
    // Long enough for the library to answer, so that the result is on its way to the main thread.
    std::this_thread::sleep_for(100ms);
    // The loop has not run since the sound was fed, so a result can only be waiting. Dispose comes
    // first and RunUntilIdle then drains the queue, which would expose a callback that ignores the
    // disposal.
    recognizer->Dispose();
    loop.RunUntilIdle();
    EXPECT_EQ(finals, 0);
    EXPECT_EQ(LiveModels(), 0);
}

TEST_F(VoskSpeechRecognizerTest, GivesTheLibraryAGrammarOfTheExpectedPhrases)
{
    // The phrases are set before the load so that the first recogniser made from the model already
    // has them.
    recognizer->SetExpectedPhrases({"Yes", "No"});
    Load("");
    auto* grammar = ScriptedFunction<const char*()>("scripted_vosk_last_grammar");
    ASSERT_NE(grammar, nullptr);
    // Polled rather than read once, so that the test does not depend on the library having the
    // grammar by the time the load is reported.
    loop.RunUntil([&] { return std::string(grammar()) == R"(["yes","no","[unk]"])"; });
}

/// The library that ships: it loads, has every function we declare, and gives no model, without failing itself, for
/// an empty folder or for one that has the layout of a model but not its files.
TEST(VoskLibraryTest, TheRealLibraryLoadsAndRefusesAFolderWithoutAModel)
{
    const auto file = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libvosk.so";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "scripts/setup has not fetched the speech library";
    const VoskLibrary library(file);
    // A negative level keeps Vosk from printing its info messages into the test output.
    library.SetLogLevel(-1);
    const TempDirectory folder;
    folder.Write("empty/.keep", "");
    // Names ending in a slash are folders. Write makes files, and the folders come about through
    // the paths of the files in them.
    for (const auto& entry : ModelEntries("english_small"))
        if (!entry.Name.ends_with('/'))
            folder.Write(entry.Name, entry.Content);
    EXPECT_EQ(library.ModelNew((folder / "empty").c_str()), nullptr);
    EXPECT_EQ(library.ModelNew((folder / "english_small").c_str()), nullptr);
}

} // namespace
} // namespace ViviruZI::Voice
