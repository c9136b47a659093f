/*
 * Carries speech from the microphone to an activated element or a run command. Samples go to the
 * recogniser, whose results only fill _heardText and _heardCandidates and set a timer; the
 * comparing waits for Tick. Tick takes its steps in a fixed order: a pending activation, the
 * cooldown, a due match, and then a fresh look at what can be said, which starts, restarts or
 * stops the listening. Match works on the lists that StartListening copied, not on the scratch
 * lists that are refilled while Tick looks around. A null _recognizer marks the controller as
 * disposed.
 */
#include "Player/Voice/PlayerVoiceController.h"

#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Scene/Node.h"
#include "Localization/L.h"
#include "Player/Controllers/ElementController.h"
#include "Player/LogCategories.h"
#include "Player/Voice/VoiceIndicatorVR.h"
#include "Voice/Recognition/MicrophoneSource.h"
#include "Voice/Recognition/VoskSpeechRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Player {
namespace {

constexpr float SampleRate = 16000;
constexpr int MaxAlternatives = 3;

// The kinds that can be answered by voice. A tooltip is not one of them, but GatherAnswers borrows
// its label for elements that have none.
bool IsEligible(PlayerElementType type)
{
    return type == PlayerElementType::Button || type == PlayerElementType::Hotspot ||
           type == PlayerElementType::Direction || type == PlayerElementType::IconButton;
}

// Data is tested first because the later tests read through it. An element that has been activated
// drops out, which changes the key in Tick and so restarts the listening without it.
bool IsCandidate(const ElementState& state)
{
    return state.Data && state.IsInteractable && !state.HasBeenActivated && IsEligible(state.Data->Type) &&
           state.Data->Action.Type != ElementActionType::None;
}

// A blank label counts as no label, so GatherAnswers can fall back on the group's tooltip.
std::string LabelOf(const PlaybackElement& element)
{
    return element.Label && !IsBlank(element.Label->Text) ? element.Label->Text : std::string();
}

// The Levenshtein distance, kept in one row instead of a full table: after round i, row[j] is the
// distance between the first i characters of a and the first j of b. "cat" and "cut" give 1.
size_t EditDistance(const std::u32string& a, const std::u32string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left, saved because the row is overwritten in place.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // The cheapest of dropping a character of a, adding one of b, and replacing one, which
            // is free when the two are equal.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

PlayerVoiceController::PlayerVoiceController(ElementController& elements, VoiceIndicatorVR* indicator,
                                             std::filesystem::path modelPath, std::string errorText,
                                             std::shared_ptr<Voice::ISpeechRecognizer> recognizer)
    : _elements(elements), _indicator(indicator), _errorText(std::move(errorText)), _recognizer(std::move(recognizer))
{
    auto& micNode = Engine::Node::Create("VoiceMic");
    _micNode = micNode;
    _mic = micNode.Add<Voice::MicrophoneSource>();
    _subscriptions += _mic->FrameCaptured.Subscribe([this](std::span<const int16_t> samples) { OnSamples(samples); });

    if (!_recognizer)
        _recognizer = std::make_shared<Voice::VoskSpeechRecognizer>(SampleRate, MaxAlternatives);
    _subscriptions += _recognizer->FinalRecognized().Subscribe([this](const auto& result) { OnFinal(result); });
    _subscriptions += _recognizer->PartialRecognized().Subscribe([this](const auto& partial) { OnPartial(partial); });
    // With _modelReady cleared, Tick returns before it could start listening again.
    _subscriptions += _recognizer->Stopped().Subscribe([this] {
        Log::Warning(Logs::Voice, "recognition stopped; gaze selection takes over");
        StopListening();
        _modelReady = false;
        SwitchOff();
    });

    Log::Info(Logs::Voice, "player loading model: {}", modelPath.string());
    const auto loading = _recognizer->LoadModelAsync(modelPath, {});
    // Get throws the load's error here, which turns it into a failed OnModelLoaded. The
    // subscription is kept in _loading so that Dispose can drop it and no late result reaches a
    // controller that is gone.
    _loading = loading.OnCompleted([this, loading] {
        try {
            loading.Get();
            OnModelLoaded(true, {});
        } catch (const std::exception& error) {
            OnModelLoaded(false, error.what());
        }
    });
}

PlayerVoiceController::~PlayerVoiceController()
{
    Dispose();
}

// After a failure _modelReady stays false, and Tick gets no further than its diagnostics.
void PlayerVoiceController::OnModelLoaded(bool succeeded, const std::string& error)
{
    if (!succeeded) {
        Log::Error(Logs::Voice, "player model load failed: {}", error);
        SwitchOff();
        return;
    }
    _modelReady = true;
    Log::Info(Logs::Voice, "player recognizer ready");
}

void PlayerVoiceController::SetGazeFallbackHandler(std::function<void(bool)> handler)
{
    _gazeFallbackRequested = std::move(handler);
    if (_gazeFallbackActive && _gazeFallbackRequested)
        _gazeFallbackRequested(true);
}

// The indicator is told even if gaze is back already, for instance after too many misses, because
// RequestGazeFallback passes on changes only.
void PlayerVoiceController::SwitchOff()
{
    RequestGazeFallback(true);
    if (_indicator)
        _indicator->ShowVoiceOff(L::ScenarioHud_Message_VoiceControlOff());
}

// Remembers the wish even without a handler, so that SetGazeFallbackHandler can deliver it later.
// Requests of true, true, false reach the handler as true, false.
void PlayerVoiceController::RequestGazeFallback(bool on)
{
    if (std::exchange(_gazeFallbackActive, on) == on)
        return;
    if (_gazeFallbackRequested)
        _gazeFallbackRequested(on);
}

// Replaces the context's whole list. Tick picks up the change the next time it gathers, since the
// phrases are part of its key.
void PlayerVoiceController::SetContextCommands(const std::string& contextId, std::vector<VoiceCommand> commands)
{
    if (contextId.empty())
        return;
    if (commands.empty())
        _contexts.erase(contextId);
    else
        _contexts[contextId] = std::move(commands);
}

void PlayerVoiceController::ClearContextCommands(const std::string& contextId)
{
    _contexts.erase(contextId);
}

// Can be called again, as the destructor does: the null recogniser ends the second call at once.
// The subscriptions go before the recogniser is disposed, so nothing it raises while closing comes
// back into this object.
void PlayerVoiceController::Dispose()
{
    if (!_recognizer)
        return;
    _loading.Reset();
    _subscriptions.Clear();
    _recognizer->Dispose();
    _recognizer = nullptr;
    if (_micNode)
        _micNode->Destroy();
    _mic = nullptr;
    _listening = false;
}

void PlayerVoiceController::Tick(float deltaTime)
{
    if (!_recognizer)
        return;
    // Counts only frames without listening, and does so before the model test, so the log also
    // tells of a model that is not ready.
    if (!_listening && ++_diag % DiagnosticFrames == 0)
        LogDiagnostics();
    if (!_modelReady)
        return;
    // While an answer waits for its activation, nothing is matched or gathered, so the listening
    // cannot start again in between.
    if (TickPending(deltaTime))
        return;
    // Text that arrives during the cooldown is kept, but its quiet time starts to run only
    // afterwards.
    if (_cooldown > 0) {
        _cooldown -= deltaTime;
        return;
    }
    // The timer runs only once there is final text. If a partial result comes 0.5 s after it, the
    // wait starts again at 0.7 s, and the match falls about 1.2 s after the final text.
    if (_heardText) {
        _matchTimer -= deltaTime;
        if (_matchTimer <= 0) {
            const std::string heard = *std::exchange(_heardText, std::nullopt);
            Match(heard);
            // Cleared only now because Match reads the candidates along with the text.
            _heardCandidates.clear();
            return;
        }
    }

    // Gathered anew on each frame that gets this far, so a pause, a new scene or changed commands
    // are noticed without any event.
    GatherAnswers();
    GatherCommands();
    if (_scratch.empty() && _cmdScratch.empty()) {
        if (_listening)
            StopListening();
        return;
    }
    // Stands for everything that can be said now: the elements q1 and q2 and the command Next give
    // "q1|q2|#Next|". A different key means that the copied lists are out of date.
    std::string key;
    for (const auto& answer : _scratch)
        key += answer.Element->Id + "|";
    key += "#";
    for (const auto& command : _cmdScratch)
        key += command.Phrase + "|";
    if (!_listening || key != _listenKey)
        StartListening(std::move(key));
    if (_indicator)
        _indicator->SetLoudness(_loudness);
}

// Returns true while the frame belongs to a pending answer. The first try comes after
// ActivationDelay, and up to 19 more follow at RetryInterval, so it gives up after about 1.5 + 19
// × 0.15 = 4.35 s.
bool PlayerVoiceController::TickPending(float deltaTime)
{
    if (!_pendingElementId)
        return false;
    _pendingTimer -= deltaTime;
    if (_pendingTimer > 0)
        return true;
    // Looked up by id each time, because the scene may have changed during the wait. An element
    // that is no longer found ends the wait without a retry.
    const auto* state = _elements.FindElementState(*_pendingElementId);
    if (state && state->Data) {
        const PlaybackElement& element = *state->Data;
        _elements.ActivateElementByVoice(element);
        // The activation may have replaced the scene.
        state = _elements.FindElementState(*_pendingElementId);
        if (state && !state->HasBeenActivated) {
            if (++_pendingAttempts < ActivationAttempts) {
                _pendingTimer = RetryInterval;
                return true;
            }
            Log::Warning(Logs::Voice, "activation never took for '{}'", *_pendingElementId);
        }
    }
    // Reached when the activation took, when the element is gone and when the tries are used up.
    // In each case the cooldown holds the listening back a little longer.
    _pendingElementId.reset();
    _cooldown = ActivationDelay;
    return true;
}

// While the timeline is paused there are no answers, and only commands can be spoken.
void PlayerVoiceController::GatherAnswers()
{
    _scratch.clear();
    if (_elements.IsPaused())
        return;
    for (const auto& group : _elements.Groups()) {
        if (!group->Data)
            continue;
        // The group's first tooltip with text names the elements that have no label: a bare
        // hotspot beside the tooltip "Valve" is answered with "Valve".
        std::string tooltip;
        for (const auto& state : group->ElementStates)
            if (state.Data && state.Data->Type == PlayerElementType::Tooltip && !LabelOf(*state.Data).empty()) {
                tooltip = LabelOf(*state.Data);
                break;
            }
        for (const auto& state : group->ElementStates) {
            if (!IsCandidate(state))
                continue;
            std::string phrase = LabelOf(*state.Data);
            if (phrase.empty())
                phrase = tooltip;
            if (!phrase.empty())
                _scratch.push_back({std::move(phrase), state.Data.get()});
        }
    }
}

// The map is ordered by context id, so the same commands come in the same order and give the same
// key. Unlike answers, they are gathered during a pause too.
void PlayerVoiceController::GatherCommands()
{
    _cmdScratch.clear();
    for (const auto& [id, commands] : _contexts)
        _cmdScratch.insert(_cmdScratch.end(), commands.begin(), commands.end());
}

// Also called while listening, when the key has changed: the lists are replaced and the microphone
// runs on.
void PlayerVoiceController::StartListening(std::string key)
{
    _answers = _scratch;
    _commands = _cmdScratch;
    _listenKey = std::move(key);
    // What was heard so far was meant for the old lists.
    _heardText.reset();
    _heardCandidates.clear();
    _matchTimer = 0;
    if (!_listening) {
        if (_mic)
            _mic->Begin();
        // Set even if the microphone does not capture, so that Tick does not come back here and
        // switch off again each frame while the key stays the same.
        _listening = true;
        if (!_mic || !_mic->IsCapturing())
            SwitchOff();
    }
    if (!_indicator || _indicator->IsVoiceOff())
        return;
    // Without a microphone the trainee is not asked to speak.
    _indicator->SetListening(_mic && _mic->IsCapturing());
    _indicator->HideTooltip();
    std::vector<std::string> phrases;
    for (const auto& command : _commands)
        phrases.push_back(command.Phrase);
    _indicator->SetCommandPills(phrases.empty() ? std::nullopt : std::optional(phrases));
}

// Ends the capture but keeps the recogniser and its model, so StartListening only has to begin the
// microphone again.
void PlayerVoiceController::StopListening()
{
    if (!_listening)
        return;
    if (_mic)
        _mic->End();
    _listenKey.clear();
    _listening = false;
    _answers.clear();
    _commands.clear();
    _heardText.reset();
    _heardCandidates.clear();
    _loudness = 0;
    if (_indicator) {
        _indicator->SetListening(false);
        _indicator->SetCommandPills(std::nullopt);
    }
}

void PlayerVoiceController::OnSamples(std::span<const int16_t> samples)
{
    if (!_listening)
        return;
    // The recogniser gets the samples as they came; the rest only measures their loudness for the
    // indicator.
    _recognizer->AcceptSamples(samples);
    double squares = 0;
    for (const int16_t sample : samples) {
        const double value = sample / 32768.0;
        squares += value * value;
    }
    // The divisor is at least 1, so an empty frame gives 0 instead of a division by zero.
    const double rms = std::sqrt(squares / static_cast<double>(std::max<size_t>(1, samples.size())));
    // A root mean square of 0.05 becomes 0.4, and anything from 0.125 up is full loudness.
    _loudness = std::clamp(static_cast<float>(rms) * LoudnessGain, 0.0f, 1.0f);
}

void PlayerVoiceController::OnFinal(const Voice::SpeechResult& result)
{
    if (!_listening || IsBlank(result.Text))
        return;
    // A pause in speaking may split a sentence into several results: "the red" and "valve" become
    // "the red valve". The alternatives are not joined, so each can match by itself.
    _heardText = _heardText ? *_heardText + " " + result.Text : result.Text;
    for (const auto& alternative : result.Alternatives)
        if (!IsBlank(alternative.Text))
            _heardCandidates.push_back(alternative.Text);
    _matchTimer = MatchDebounce;
}

// Speech still in progress puts the match off, so a sentence is not compared half spoken.
void PlayerVoiceController::OnPartial(const Voice::SpeechHypothesis& hypothesis)
{
    if (_listening && !IsBlank(hypothesis.Text))
        _matchTimer = MatchDebounce;
}

// Works on code points, so an accented letter in UTF-8 does not count as several. "valve" and
// "valves" differ by 1 in 6, which gives about 0.83. Case matters here; Match lowers both sides
// first.
double PlayerVoiceController::Similarity(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
        return 0;
    if (a == b)
        return 1;
    const auto left = ToCodePoints(a);
    const auto right = ToCodePoints(b);
    const auto distance = static_cast<double>(EditDistance(left, right));
    return 1 - distance / static_cast<double>(std::max(left.size(), right.size()));
}

// Scores each phrase by its best likeness to any of the heard texts, then takes the phrase with
// the highest score.
void PlayerVoiceController::Match(const std::string& heard)
{
    if (_answers.empty() && _commands.empty())
        return;
    _heardScratch.clear();
    const auto addHeard = [this](const std::string& text) {
        if (IsBlank(text))
            return;
        auto normal = Trim(ToLower(text));
        // The joined text is often among the alternatives too, and needs comparing only once.
        if (std::ranges::find(_heardScratch, normal) == _heardScratch.end())
            _heardScratch.push_back(std::move(normal));
    };
    addHeard(heard);
    for (const auto& candidate : _heardCandidates)
        addHeard(candidate);

    const auto bestOf = [this](const std::string& phrase) {
        const std::string lowered = ToLower(phrase);
        double best = 0;
        for (const auto& text : _heardScratch)
            best = std::max(best, Similarity(lowered, text));
        return best;
    };
    double best = 0;
    const Answer* chosenAnswer = nullptr;
    const VoiceCommand* chosenCommand = nullptr;
    // Only a higher score replaces the choice, so the earlier phrase wins a tie, and an answer
    // wins over a command that scores the same.
    for (const auto& answer : _answers)
        if (const double score = bestOf(answer.Phrase); score > best) {
            best = score;
            chosenAnswer = &answer;
        }
    for (const auto& command : _commands)
        if (const double score = bestOf(command.Phrase); score > best) {
            best = score;
            chosenCommand = &command;
            chosenAnswer = nullptr;
        }
    const std::string chosen = chosenAnswer ? chosenAnswer->Phrase : chosenCommand ? chosenCommand->Phrase : "";
    Log::Info(Logs::Voice, "heard [{}] best={:.2f} -> '{}' (threshold {})", Join(_heardScratch, " | "), best, chosen,
              MatchThreshold);

    // A score of 0 leaves nothing chosen but also ends here, so past this point there is an answer
    // or a command.
    if (best < MatchThreshold) {
        if (_indicator)
            _indicator->ShowError(_errorText);
        // The listening goes on after the fallback, and the next phrase that is understood takes
        // the request back.
        if (++_consecutiveFails >= FailsBeforeGazeFallback)
            RequestGazeFallback(true);
        return;
    }
    _consecutiveFails = 0;
    RequestGazeFallback(false);
    if (_indicator)
        _indicator->ShowRecognized(chosen);
    if (chosenCommand) {
        // The action may change the contexts, and with them the list that holds the command.
        const auto action = chosenCommand->OnMatch;
        _heardText.reset();
        // The listening is not stopped for a command, and the cooldown is set before the action
        // runs.
        _cooldown = CommandCooldown;
        if (action)
            action();
        return;
    }
    // Copied first, because StopListening clears _answers, into which chosenAnswer points.
    const std::string elementId = chosenAnswer->Element->Id;
    StopListening();
    _pendingElementId = elementId;
    _pendingTimer = ActivationDelay;
    _pendingAttempts = 0;
}

// Writes "!" after a type that voice can answer and "*" after an element that is interactable.
void PlayerVoiceController::LogDiagnostics()
{
    int groups = 0;
    int navigators = 0;
    std::string layouts;
    std::string types;
    for (const auto& group : _elements.Groups()) {
        if (!group->Data)
            continue;
        ++groups;
        layouts += EnumName(group->Data->Layout) + " ";
        for (const auto& state : group->ElementStates) {
            if (!state.Data)
                continue;
            const bool eligible = IsEligible(state.Data->Type);
            // Leaves out the test of the action's type, so the count can be higher than the number
            // of candidates.
            navigators += eligible && state.IsInteractable && !state.HasBeenActivated;
            types += EnumName(state.Data->Type) + (eligible ? "!" : "") + (state.IsInteractable ? "* " : " ");
        }
    }
    Log::Info(Logs::Voice, "diag ready={} groups={} layouts=[{}] navigators={} types=[{}]",
              _modelReady ? "True" : "False", groups, layouts, navigators, types);
}

} // namespace ViviruZI::Player
