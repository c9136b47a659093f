#include "Core/Log.h"

#include "Core/Text/TypeName.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

// For LeakSanitizer, here because every program links the log: what system libraries keep for the life of the
// program without a pointer that the checker can follow, each by the library that holds it. Each match is listed at
// the end of a report, with its count and size, so that one that grows is seen.
extern "C" const char* __lsan_default_suppressions()
{
    // fontconfig: the configuration and the font list that its first use loads, never finalised.
    // The OpenXR loader and Monado's client: what they keep of each instance and device past its end.
    // libcrypto: the DTLS sessions of a call taken down just before the program ends, which GStreamer's DTLS elements
    // still hold for their last retransmission timer.
    // D-Bus, which a windowed program reaches through the system libraries: a buffer of its connection to the bus.
    // GStreamer's SCTP elements, which carry a call's data channel on an SCTP stack built into them: hash tables of
    // that stack's own, which it leaves behind at times when the program ends soon after a call.
    return "leak:libfontconfig\nleak:libopenxr_\nleak:libcrypto\nleak:libdbus-1\nleak:libgstsctp\n";
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#include <sanitizer/lsan_interface.h>

// What the shared libraries allocate as they load, before the program's own code runs, is theirs for good. GLib's
// first table of quarks is among it, which GLib leaves behind on purpose when the table grows (a lookup takes no lock).
// The checker passes over what is allocated between these two: the first runs before any library's initialiser, the
// second once they have all run.
namespace {

void BeforeTheLibrariesLoad()
{
    __lsan_disable();
}

[[gnu::constructor(101)]] void AfterTheLibrariesLoaded()
{
    __lsan_enable();
}

[[gnu::section(".preinit_array"), gnu::used]] void (*beforeTheLibrariesLoad)() = BeforeTheLibrariesLoad;

} // namespace
#endif
#endif

namespace ViviruZI::inline Core::Log {
namespace {

struct Listeners {
    std::recursive_mutex Lock;
    std::map<int, Listener> ById; // guarded by Lock
    int NextId = 0;               // guarded by Lock
};

/// Never destroyed, because destructors of other statics may still log.
Listeners& AllListeners()
{
    static auto* listeners = new Listeners;
    return *listeners;
}

std::atomic<bool> consoleEnabled = true;

/// The levels chosen. `lowest` and `uniform` let a line that no choice shows be dropped without taking the lock.
struct Thresholds {
    std::mutex Lock;
    Levels Chosen; // guarded by Lock
};

Thresholds& AllThresholds()
{
    static auto* thresholds = new Thresholds;
    return *thresholds;
}

std::atomic<Level> lowest = Level::Info;
std::atomic<bool> uniform = true;

std::string_view TrimmedView(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

constexpr std::array<std::string_view, 4> chosenNames{"debug", "info", "warning", "error"};

} // namespace

std::string_view NameOf(Level level)
{
    return level == Level::Diagnostic ? "diagnostic" : chosenNames.at(static_cast<size_t>(level));
}

std::optional<Level> ParseLevel(std::string_view name)
{
    for (size_t index = 0; index < chosenNames.size(); ++index)
        if (chosenNames[index] == name)
            return static_cast<Level>(index);
    return std::nullopt;
}

std::optional<Levels> ParseLevels(std::string_view text, Level fallback)
{
    Levels levels{.Default = fallback};
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        const auto item = TrimmedView(text.substr(start, end - start));
        const size_t equals = item.find('=');
        const auto level = ParseLevel(equals == std::string_view::npos ? item : TrimmedView(item.substr(equals + 1)));
        if (!level)
            return std::nullopt;
        if (equals == std::string_view::npos) {
            levels.Default = *level;
        } else {
            const auto name = TrimmedView(item.substr(0, equals));
            if (name.empty())
                return std::nullopt;
            levels.ByCategory.insert_or_assign(std::string(name), *level);
        }
        start = end + 1;
    }
    return levels;
}

void SetLevel(Level level)
{
    SetLevels(Levels{.Default = level});
}

void SetLevels(const Levels& levels)
{
    auto& thresholds = AllThresholds();
    const std::scoped_lock lock(thresholds.Lock);
    thresholds.Chosen = levels;
    // No choice hides a diagnostic line.
    thresholds.Chosen.Default = std::min(levels.Default, Level::Error);
    Level least = thresholds.Chosen.Default;
    for (auto& [name, level] : thresholds.Chosen.ByCategory) {
        level = std::min(level, Level::Error);
        least = std::min(least, level);
    }
    lowest = least;
    uniform = thresholds.Chosen.ByCategory.empty();
}

bool IsEnabled(Level level, const Category& category)
{
    if (level < lowest.load(std::memory_order_relaxed))
        return false;
    if (uniform.load(std::memory_order_relaxed))
        return true;
    auto& thresholds = AllThresholds();
    const std::scoped_lock lock(thresholds.Lock);
    const auto chosen = thresholds.Chosen.ByCategory.find(category.Name());
    return level >= (chosen == thresholds.Chosen.ByCategory.end() ? thresholds.Chosen.Default : chosen->second);
}

void Write(Level level, const Category& category, std::string_view message)
{
    static constexpr std::array names{"DEBUG", "INFO", "WARN", "ERROR", "DIAG"};
    if (!IsEnabled(level, category))
        return;
    const auto levelName = names[static_cast<size_t>(level)];
    const auto line = [&] {
        switch (category.Tagging()) {
        case Category::Tag::Bracketed:
            if (!category.Part().empty())
                return fmt::format("[ViviruZI][{}] [{}] {}: {}\n", levelName, category.Name(), category.Part(),
                                   message);
            return fmt::format("[ViviruZI][{}] [{}] {}\n", levelName, category.Name(), message);
        case Category::Tag::Labelled:
            return fmt::format("[ViviruZI][{}] {}: {}\n", levelName, category.Name(), message);
        case Category::Tag::Hidden: break;
        }
        return fmt::format("[ViviruZI][{}] {}\n", levelName, message);
    }();

    auto& listeners = AllListeners();
    const std::scoped_lock lock(listeners.Lock);
    if (consoleEnabled)
        std::fwrite(line.data(), 1, line.size(), stderr);
    for (const auto& [id, listener] : listeners.ById)
        listener(level, category, std::string_view(line).substr(0, line.size() - 1));
}

Subscription Listen(Listener listener)
{
    auto& listeners = AllListeners();
    const std::scoped_lock lock(listeners.Lock);
    const int id = listeners.NextId++;
    listeners.ById.emplace(id, std::move(listener));
    return Subscription([&listeners, id] {
        const std::scoped_lock removalLock(listeners.Lock);
        listeners.ById.erase(id);
    });
}

void SetConsoleEnabled(bool enabled)
{
    consoleEnabled = enabled;
}

std::string ShortId(std::string_view id)
{
    return id.size() <= 6 ? std::string("…") : fmt::format("{}…", id.substr(0, 6));
}

std::string Describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown error";
    }
}

void Exception(const Category& category, const std::exception& exception)
{
    Error(category, "{}: {}", ShortTypeName(typeid(exception)), exception.what());
}

void Detail::WriteFormatted(Level level, const Category& category, fmt::string_view format, fmt::format_args args)
{
    if (IsEnabled(level, category))
        Write(level, category, fmt::vformat(format, args));
}

} // namespace ViviruZI::inline Core::Log
