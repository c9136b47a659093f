// A speech library that answers from a script instead of listening. It exports the same C functions as the real one,
// so that the tests, the journeys and the benchmarks load it through the player's own run-time path.
//
// The script is the file that SCRIPTED_VOSK_SCRIPT names, else "scripted-speech.txt" in the model's folder. One step
// a line, each after that many seconds of sound fed since the step before:
//
//     load-seconds 0.2              the model takes that long to load (first lines only)
//     refuse-load                   no model loads, as for a damaged folder
//     1.5 partial where is          a partial result
//     0.5 final the exit | the exits    a final result, with alternatives when they are asked for
//     0.5 final-json {"text": "x"}  a final result as it stands
//     0.5 crash                     the library fails on the block
//
// A model folder without "conf" loads no model, as with the real library.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Step {
    double Seconds = 0;
    std::string Kind;
    std::string Text;
};

} // namespace

struct VoskModel {
    std::atomic<int> References = 1;
    std::mutex Lock;
    std::vector<Step> Steps; // guarded by Lock
    size_t Next = 0;         // guarded by Lock
};

struct VoskRecognizer {
    VoskModel* Owner;
    float SampleRate;
    int MaxAlternatives = 0;
    double Heard = 0;
    std::string Result;
    std::string Partial;
};

namespace {

using Model = VoskModel;
using Recognizer = VoskRecognizer;

std::atomic<int> liveModels = 0;
std::mutex grammarLock;
std::string lastGrammar; // guarded by grammarLock

void Release(Model* model)
{
    if (--model->References == 0) {
        delete model;
        --liveModels;
    }
}

std::string Quote(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string FinalJson(const std::string& texts, int maxAlternatives)
{
    std::vector<std::string> alternatives;
    std::stringstream stream(texts);
    for (std::string text; std::getline(stream, text, '|');)
        alternatives.push_back(Trimmed(text));
    if (maxAlternatives <= 0)
        return "{\"text\" : " + Quote(alternatives.front()) + "}";
    std::string json = "{\"alternatives\" : [";
    for (size_t i = 0; i < alternatives.size() && static_cast<int>(i) < maxAlternatives; ++i) {
        const double confidence = 1.0 - 0.25 * static_cast<double>(i);
        json += (i ? ", " : "") + std::string("{\"confidence\" : ") + std::to_string(confidence) +
                ", \"text\" : " + Quote(alternatives[i]) + "}";
    }
    return json + "]}";
}

std::filesystem::path ScriptFile(const std::filesystem::path& modelFolder)
{
    if (const char* named = std::getenv("SCRIPTED_VOSK_SCRIPT"); named && *named)
        return named;
    return modelFolder / "scripted-speech.txt";
}

} // namespace

extern "C" {

Model* vosk_model_new(const char* path)
{
    std::error_code error;
    if (!path || !std::filesystem::is_directory(std::filesystem::path(path) / "conf", error))
        return nullptr;
    auto* model = new Model;
    ++liveModels;
    std::ifstream script(ScriptFile(path));
    for (std::string line; std::getline(script, line);) {
        std::istringstream words(line);
        Step step;
        std::string first;
        if (!(words >> first) || first.starts_with('#'))
            continue;
        if (first == "refuse-load") {
            delete model;
            --liveModels;
            return nullptr;
        }
        if (first == "load-seconds") {
            double seconds = 0;
            words >> seconds;
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            continue;
        }
        step.Seconds = std::stod(first);
        words >> step.Kind;
        std::getline(words, step.Text);
        step.Text = Trimmed(step.Text);
        model->Steps.push_back(step);
    }
    return model;
}

void vosk_model_free(Model* model)
{
    if (model)
        Release(model);
}

Recognizer* vosk_recognizer_new(Model* model, float sampleRate)
{
    ++model->References;
    return new Recognizer{model, sampleRate};
}

Recognizer* vosk_recognizer_new_grm(Model* model, float sampleRate, const char* grammar)
{
    {
        const std::scoped_lock lock(grammarLock);
        lastGrammar = grammar ? grammar : "";
    }
    return vosk_recognizer_new(model, sampleRate);
}

void vosk_recognizer_set_max_alternatives(Recognizer* recognizer, int maxAlternatives)
{
    recognizer->MaxAlternatives = maxAlternatives;
}

int vosk_recognizer_accept_waveform_s(Recognizer* recognizer, const short* /*data*/, int length)
{
    recognizer->Heard += length / static_cast<double>(recognizer->SampleRate);
    recognizer->Partial = "{\"partial\" : \"\"}";
    Model& model = *recognizer->Owner;
    const std::scoped_lock lock(model.Lock);
    if (model.Next >= model.Steps.size() || recognizer->Heard < model.Steps[model.Next].Seconds)
        return 0;
    const Step& step = model.Steps[model.Next++];
    recognizer->Heard = 0;
    if (step.Kind == "crash")
        return -1;
    if (step.Kind == "partial") {
        recognizer->Partial = "{\"partial\" : " + Quote(step.Text) + "}";
        return 0;
    }
    recognizer->Result = step.Kind == "final-json" ? step.Text : FinalJson(step.Text, recognizer->MaxAlternatives);
    return 1;
}

const char* vosk_recognizer_result(Recognizer* recognizer)
{
    return recognizer->Result.c_str();
}

const char* vosk_recognizer_partial_result(Recognizer* recognizer)
{
    return recognizer->Partial.c_str();
}

void vosk_recognizer_reset(Recognizer* recognizer)
{
    recognizer->Heard = 0;
}

void vosk_recognizer_free(Recognizer* recognizer)
{
    if (!recognizer)
        return;
    Release(recognizer->Owner);
    delete recognizer;
}

void vosk_set_log_level(int /*level*/) {}

// For the tests' eyes only.
int scripted_vosk_live_models()
{
    return liveModels;
}

const char* scripted_vosk_last_grammar()
{
    static thread_local std::string copy;
    const std::scoped_lock lock(grammarLock);
    copy = lastGrammar;
    return copy.c_str();
}

} // extern "C"
