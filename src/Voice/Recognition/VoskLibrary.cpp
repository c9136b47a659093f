/*
 * Loads the Vosk speech library at run time and looks up its functions by name. Construction
 * either binds every pointer or throws with the library closed again. The pointers are valid only
 * while the object lives, and Shared hands out one instance for the whole process.
 */
#include "Voice/Recognition/VoskLibrary.h"

#include "Core/Log.h"
#include "Voice/LogCategories.h"

#include <fmt/format.h>

#include <dlfcn.h>
#include <mutex>
#include <stdexcept>

namespace ViviruZI::Voice {
namespace {

// A non-empty environment variable wins and is not checked for existence. Next comes a copy beside
// the program, and last the bare name, which dlopen looks for along the system's library search
// path.
std::filesystem::path DefaultFile()
{
    if (const char* named = std::getenv("NUVARO_VOSK_LIBRARY"); named && *named)
        return named;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        auto beside = program.parent_path() / "libvosk.so";
        if (std::filesystem::exists(beside, error))
            return beside;
    }
    return "libvosk.so";
}

template <typename Function>
void Bind(void* handle, Function*& function, const char* name)
{
    // The type comes from the member, and dlsym cannot check it, so each declared signature must
    // match the library's own.
    function = reinterpret_cast<Function*>(dlsym(handle, name));
    if (!function)
        throw std::runtime_error(fmt::format("[Vosk] the speech library has no {}", name));
}

} // namespace

// RTLD_NOW resolves the library's own function references at once, so a missing one fails here and
// not in the middle of recognition.
VoskLibrary::VoskLibrary(const std::filesystem::path& file) : _handle(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!_handle)
        throw std::runtime_error(fmt::format("[Vosk] the speech library could not be loaded: {}", dlerror()));
    try {
        Bind(_handle, ModelNew, "vosk_model_new");
        Bind(_handle, ModelFree, "vosk_model_free");
        Bind(_handle, RecognizerNew, "vosk_recognizer_new");
        Bind(_handle, RecognizerNewGrm, "vosk_recognizer_new_grm");
        Bind(_handle, RecognizerSetMaxAlternatives, "vosk_recognizer_set_max_alternatives");
        Bind(_handle, RecognizerAcceptWaveformS, "vosk_recognizer_accept_waveform_s");
        Bind(_handle, RecognizerResult, "vosk_recognizer_result");
        Bind(_handle, RecognizerPartialResult, "vosk_recognizer_partial_result");
        Bind(_handle, RecognizerReset, "vosk_recognizer_reset");
        Bind(_handle, RecognizerFree, "vosk_recognizer_free");
        Bind(_handle, SetLogLevel, "vosk_set_log_level");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // closed here.
        dlclose(_handle);
        throw;
    }
}

VoskLibrary::~VoskLibrary()
{
    dlclose(_handle);
}

std::shared_ptr<VoskLibrary> VoskLibrary::Shared()
{
    // Kept for the program's life: a recognition thread that outlived its owner may still be inside it.
    static std::mutex lock;
    static std::shared_ptr<VoskLibrary> library;
    // Held while loading, so a second caller waits and gets the same instance. If loading throws,
    // the pointer stays empty and the next call tries again.
    const std::scoped_lock guard(lock);
    if (!library) {
        const auto file = DefaultFile();
        library = std::make_shared<VoskLibrary>(file);
        Log::Info(Logs::Vosk, "speech library loaded from {}", file.string());
    }
    return library;
}

} // namespace ViviruZI::Voice
