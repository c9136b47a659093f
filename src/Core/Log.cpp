#include "Core/Log.h"

#include "Core/Text/TypeName.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

/// For LeakSanitizer, here because every program links the log: system libraries that do not free everything they
/// allocate. GStreamer and GLib keep their type system, plug-in registry and thread pools for the life of the program,
/// and a call that ends as the program does is still being taken down, its encryption included.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\nleak:libopenxr_\nleak:libglib-2.0\nleak:libgobject-2.0\n"
           "leak:libgio-2.0\nleak:libgstreamer-1.0\nleak:libgst\nleak:libnice\nleak:libsoup-3.0\n"
           "leak:libcrypto\n";
}

/// Read by LeakSanitizer when it starts, as the suppressions are: its report leaves out what they matched.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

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
std::atomic<Level> threshold = Level::Info;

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

void SetLevel(Level level)
{
    threshold = std::min(level, Level::Error);
}

bool IsEnabled(Level level)
{
    return level >= threshold.load(std::memory_order_relaxed);
}

void Write(Level level, std::string_view message)
{
    static constexpr std::array names{"DEBUG", "INFO", "WARN", "ERROR", "DIAG"};
    if (!IsEnabled(level))
        return;
    const auto line = fmt::format("[ViviruZI][{}] {}\n", names[static_cast<size_t>(level)], message);

    auto& listeners = AllListeners();
    const std::scoped_lock lock(listeners.Lock);
    if (consoleEnabled)
        std::fwrite(line.data(), 1, line.size(), stderr);
    for (const auto& [id, listener] : listeners.ById)
        listener(level, std::string_view(line).substr(0, line.size() - 1));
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

void Exception(const std::exception& exception)
{
    Error("{}: {}", ShortTypeName(typeid(exception)), exception.what());
}

void Detail::WriteFormatted(Level level, fmt::string_view format, fmt::format_args args)
{
    if (IsEnabled(level))
        Write(level, fmt::vformat(format, args));
}

} // namespace ViviruZI::inline Core::Log
