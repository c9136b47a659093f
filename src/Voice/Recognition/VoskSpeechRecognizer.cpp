/*
 * Turns blocks of 16-bit samples into partial and final recognition events. Loading runs on a
 * worker and then starts one detached thread, which alone makes, feeds and frees the library's
 * recogniser. The owner and that thread share one state block, so either may end first: samples
 * and phrases cross it under the lock, a reset as an atomic flag. Results return as closures
 * posted to the main loop, and reach the owner only while it lives and is not disposed. Samples
 * are dropped until a model has loaded, but phrases may be set earlier.
 */
#include "Voice/Recognition/VoskSpeechRecognizer.h"

#include "Core/Async/MainLoop.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Json/JsonValue.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Voice/LogCategories.h"
#include "Voice/Recognition/VoskLibrary.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <thread>

namespace ViviruZI::Voice {
namespace {

// The longest nap on an empty queue. SetExpectedPhrases does not notify, and a notification may
// come just before the wait begins, so the timeout is what bounds the delay in both cases.
constexpr auto IdleWait = 15ms;
// Bounds how long Dispose may block its caller while the thread is busy in the library.
constexpr auto DisposeWait = 500ms;

} // namespace

// Held by shared pointer from the owner, the load and the thread, so it lasts until the last of
// them lets go. The atomics are read without the lock.
struct VoskSpeechRecognizer::Shared {
    float SampleRate;
    int MaxAlternatives;
    MainLoop::Poster MainThread;
    /// Set before the thread starts, and kept while it runs.
    std::shared_ptr<VoskLibrary> Library;
    // Freed by one side only: Dispose when the thread has ended in time, otherwise the thread
    // itself.
    VoskModel* Model = nullptr;

    std::atomic<bool> Running = false;
    std::atomic<bool> ResetRequested = false;
    std::atomic<bool> Disposed = false;

    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<std::vector<int16_t>> Queue; // guarded by Lock
    std::optional<std::string> Grammar;     // guarded by Lock
    bool GrammarDirty = false;              // guarded by Lock
    bool WorkerAlive = false;               // guarded by Lock
    /// The owner gave up waiting for the thread, which frees the model as it ends. Guarded by Lock.
    bool ModelLeftToWorker = false;
};

VoskSpeechRecognizer::VoskSpeechRecognizer(float sampleRate, int maxAlternatives)
    : _shared(std::make_shared<Shared>(sampleRate, maxAlternatives, MainLoop::Current().GetPoster()))
{
}

VoskSpeechRecognizer::~VoskSpeechRecognizer()
{
    Dispose();
}

void VoskSpeechRecognizer::SetLogLevel(int level)
{
    try {
        VoskLibrary::Shared()->SetLogLevel(level);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "{}", error.what());
    }
}

// Quotes are removed before trimming, and blank phrases are skipped. For example, "Next Page", " "
// and "Say \"Hi\"" give ["next page","say hi","[unk]"].
std::optional<std::string> VoskSpeechRecognizer::BuildGrammar(const std::vector<std::string>& phrases)
{
    std::vector<std::string> written;
    for (const auto& phrase : phrases)
        if (!IsBlank(phrase))
            written.push_back(JsonValue(Trim(ReplaceAll(ToLower(phrase), "\"", ""))).Dump());
    if (written.empty())
        return std::nullopt;
    return "[" + Join(written, ",") + ",\"[unk]\"]";
}

Task<> VoskSpeechRecognizer::LoadModelAsync(std::filesystem::path modelPath, CancellationToken token)
{
    if (modelPath.empty())
        throw std::invalid_argument("modelPath is null or empty (modelPath)");
    // The loading flag covers the time spent in the co_await, when no model is marked as loaded
    // yet but a second load must still be refused.
    if (_isModelLoaded || _isLoading)
        throw std::logic_error("A model is already loaded on this recogniser.");
    token.ThrowIfCancellationRequested();
    _isLoading = true;

    // The closure takes the shared state and not this object, so the library and the disposed flag
    // stay reachable however long the load takes.
    const auto shared = _shared;
    VoskModel* model = co_await RunOnWorker([shared, modelPath, token] {
        token.ThrowIfCancellationRequested();
        shared->Library = VoskLibrary::Shared();
        VoskModel* loaded = shared->Library->ModelNew(modelPath.c_str());
        if (!loaded)
            throw std::runtime_error("[Vosk] no speech model could be loaded from " + modelPath.string());
        // ModelNew takes no token, so a cancellation during it is noticed only here. Nobody else
        // has the pointer yet, so it must be freed before throwing.
        if (token.IsCancellationRequested() || shared->Disposed) {
            shared->Library->ModelFree(loaded);
            throw OperationCanceled();
        }
        return loaded;
    });
    _isLoading = false;
    // Disposed while the model loaded: nothing may start on it.
    if (_isDisposed || token.IsCancellationRequested()) {
        // The model is not in the shared state yet, so Dispose cannot have freed it.
        shared->Library->ModelFree(model);
        throw OperationCanceled();
    }
    shared->Model = model;
    // Both flags must be set before the thread starts: with Running false its loop would end at
    // once, and WorkerAlive set later could overwrite the thread's own report that it has ended.
    shared->Running = true;
    {
        const std::scoped_lock lock(shared->Lock);
        shared->WorkerAlive = true;
    }
    // The thread gets a weak pointer, so it does not keep the recogniser alive. The object must be
    // owned by a shared_ptr, or that pointer is empty and no event is ever delivered.
    std::thread(Work, shared, weak_from_this()).detach();
    _isModelLoaded = true;
}

void VoskSpeechRecognizer::SetExpectedPhrases(const std::vector<std::string>& phrases)
{
    auto grammar = BuildGrammar(phrases);
    const std::scoped_lock lock(_shared->Lock);
    // An empty grammar is also a change: it returns the thread to free recognition. Of several
    // calls made before the thread looks, the last one counts.
    _shared->Grammar = std::move(grammar);
    _shared->GrammarDirty = true;
}

void VoskSpeechRecognizer::AcceptSamples(std::span<const int16_t> samples)
{
    if (samples.empty() || !_shared->Running)
        return;
    {
        const std::scoped_lock lock(_shared->Lock);
        // A thread that ended with an error takes nothing more, so nothing piles up for it.
        if (!_shared->WorkerAlive)
            return;
        _shared->Queue.emplace_back(samples.begin(), samples.end());
    }
    _shared->Changed.notify_one();
}

void VoskSpeechRecognizer::Reset()
{
    // The recogniser belongs to the thread, so this only leaves a request, which is met just
    // before the next block is fed.
    _shared->ResetRequested = true;
}

bool VoskSpeechRecognizer::IsRecognizing() const
{
    const std::scoped_lock lock(_shared->Lock);
    return _shared->Running && _shared->WorkerAlive;
}

void VoskSpeechRecognizer::Dispose()
{
    if (std::exchange(_isDisposed, true))
        return;
    // Disposed tells a load still under way to free its model, and Running ends the thread's loop.
    _shared->Disposed = true;
    _shared->Running = false;
    bool workerAlive = false;
    {
        std::unique_lock lock(_shared->Lock);
        _shared->Changed.notify_all();
        // The wait gives up the lock, which the thread needs to clear WorkerAlive. It returns at
        // once when no thread was started.
        _shared->Changed.wait_for(lock, DisposeWait, [this] { return !_shared->WorkerAlive; });
        _shared->Queue.clear();
        workerAlive = _shared->WorkerAlive;
        // Settled under the same lock in which the thread signs off, so either it has already
        // ended and the model is freed below, or it will read true here and free the model.
        _shared->ModelLeftToWorker = workerAlive;
    }
    // A thread still inside the library may yet make a recogniser of the model, so it frees the model itself.
    if (_shared->Model && !workerAlive)
        _shared->Library->ModelFree(std::exchange(_shared->Model, nullptr));
    _isModelLoaded = false;
    _partialRecognized.Clear();
    _finalRecognized.Clear();
    _stopped.Clear();
}

void VoskSpeechRecognizer::Deliver(const std::function<void(VoskSpeechRecognizer&)>& raise)
{
    // Drops results that were posted before Dispose but run after it.
    if (!_isDisposed)
        raise(*this);
}

void VoskSpeechRecognizer::Work(std::shared_ptr<Shared> shared, std::weak_ptr<VoskSpeechRecognizer> owner)
{
    // Linux allows 15 characters in a thread name, which this one fills.
    pthread_setname_np(pthread_self(), "VoskSpeechRecog");
    const VoskLibrary& vosk = *shared->Library;
    const auto post = [&](std::function<void(VoskSpeechRecognizer&)> raise) {
        shared->MainThread.Post([owner, raise = std::move(raise)] {
            if (const auto recognizer = owner.lock())
                recognizer->Deliver(raise);
        });
    };

    VoskRecognizer* recognizer = nullptr;
    bool isFirstPass = true;
    bool hasCrashed = false;
    try {
        while (shared->Running) {
            std::vector<int16_t> block;
            // The outer optional says whether the grammar changed, the inner whether there is one:
            // outer empty means keep the recogniser, inner empty means make one without a grammar.
            std::optional<std::optional<std::string>> grammar;
            {
                std::unique_lock lock(shared->Lock);
                // The first pass always comes through here, so a recogniser exists before any
                // block is fed, even if no phrases were set. A changed grammar also goes ahead of
                // the blocks that wait.
                if (isFirstPass || shared->GrammarDirty) {
                    shared->GrammarDirty = false;
                    grammar = shared->Grammar;
                } else if (shared->Queue.empty()) {
                    shared->Changed.wait_for(lock, IdleWait);
                    continue;
                } else {
                    block = std::move(shared->Queue.front());
                    shared->Queue.pop_front();
                }
            }
            // From here on the lock is free, so AcceptSamples never waits for the library's work.
            if (grammar) {
                isFirstPass = false;
                if (recognizer)
                    vosk.RecognizerFree(std::exchange(recognizer, nullptr));
                recognizer = *grammar ? vosk.RecognizerNewGrm(shared->Model, shared->SampleRate, (*grammar)->c_str())
                                      : vosk.RecognizerNew(shared->Model, shared->SampleRate);
                if (!recognizer)
                    throw std::runtime_error("the library made no recogniser");
                vosk.RecognizerSetMaxAlternatives(recognizer, shared->MaxAlternatives);
                continue;
            }
            if (shared->ResetRequested.exchange(false))
                vosk.RecognizerReset(recognizer);

            const int ended = vosk.RecognizerAcceptWaveformS(recognizer, block.data(), static_cast<int>(block.size()));
            if (ended < 0)
                throw std::runtime_error("the library failed on a block of sound");
            if (ended > 0) {
                const char* text = vosk.RecognizerResult(recognizer);
                // The text belongs to the recogniser and lasts only until its next call, so it is
                // parsed into our own values before anything is posted.
                auto result = ParseFinalResult(text ? text : "");
                if (!result.IsEmpty())
                    post([result = std::move(result)](auto& self) { self._finalRecognized.Raise(result); });
            } else {
                const char* text = vosk.RecognizerPartialResult(recognizer);
                auto partial = ParsePartialResult(text ? text : "");
                if (!partial.empty())
                    post([partial = SpeechHypothesis{std::move(partial)}](auto& self) {
                        self._partialRecognized.Raise(partial);
                    });
            }
        }
    } catch (const std::exception& error) {
        Log::Error(Logs::Voice, "VoskSpeechRecognizer worker crashed: {}", error.what());
        hasCrashed = true;
    }
    // This must come before WorkerAlive is cleared, because Dispose may free the model as soon as
    // it sees that.
    if (recognizer)
        vosk.RecognizerFree(recognizer);
    bool freesModel = false;
    {
        const std::scoped_lock lock(shared->Lock);
        shared->WorkerAlive = false;
        shared->Queue.clear();
        freesModel = shared->ModelLeftToWorker;
    }
    if (freesModel)
        vosk.ModelFree(std::exchange(shared->Model, nullptr));
    shared->Changed.notify_all();
    // Only now, so that whoever hears of it finds the thread ended.
    if (hasCrashed)
        post([](auto& self) { self._stopped.Raise(); });
}

} // namespace ViviruZI::Voice
