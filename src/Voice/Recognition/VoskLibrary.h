#pragma once

#include <filesystem>
#include <memory>
#include <string>

// The library's own objects, which we only hold. They keep the library's names, as its functions' types do.
struct VoskModel;
struct VoskRecognizer;

namespace ViviruZI::Voice {

/// The speech library, opened at run time so that the player runs without it. Its functions are declared here from
/// the library's documentation; any thread may call them, one recogniser at a time.
class VoskLibrary {
public:
    /// The folder path of a model; null when the folder holds none.
    VoskModel* (*ModelNew)(const char* modelPath) = nullptr;
    void (*ModelFree)(VoskModel* model) = nullptr;
    VoskRecognizer* (*RecognizerNew)(VoskModel* model, float sampleRate) = nullptr;
    /// The grammar is a JSON array of phrases.
    VoskRecognizer* (*RecognizerNewGrm)(VoskModel* model, float sampleRate, const char* grammar) = nullptr;
    void (*RecognizerSetMaxAlternatives)(VoskRecognizer* recognizer, int maxAlternatives) = nullptr;
    /// 1 when an utterance has ended, 0 while it goes on, -1 when the library failed.
    int (*RecognizerAcceptWaveformS)(VoskRecognizer* recognizer, const short* data, int length) = nullptr;
    /// The texts stay the recogniser's, valid until its next call.
    const char* (*RecognizerResult)(VoskRecognizer* recognizer) = nullptr;
    const char* (*RecognizerPartialResult)(VoskRecognizer* recognizer) = nullptr;
    void (*RecognizerReset)(VoskRecognizer* recognizer) = nullptr;
    void (*RecognizerFree)(VoskRecognizer* recognizer) = nullptr;
    /// -1 silent, 0 normal.
    void (*SetLogLevel)(int level) = nullptr;

    /// Throws `std::runtime_error` when the file cannot be loaded or lacks a function.
    explicit VoskLibrary(const std::filesystem::path& file);
    VoskLibrary(const VoskLibrary&) = delete;
    VoskLibrary& operator=(const VoskLibrary&) = delete;
    ~VoskLibrary();

    /// The library of this program, opened on first use: the file that NUVARO_VOSK_LIBRARY names, else libvosk.so
    /// beside the program, else wherever the system's loader finds it. Throws as the constructor does, every time.
    static std::shared_ptr<VoskLibrary> Shared();

private:
    void* _handle = nullptr;
};

} // namespace ViviruZI::Voice
