/*
 * Logs memory figures at an interval for as long as the component lives. Awake starts the loop
 * without waiting for it, and the destroy token passed to each delay is what ends it.
 */
#include "Utils/MemoryLogger.h"

#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Utils/LogCategories.h"

#include <fstream>

#include <malloc.h>
#include <unistd.h>

namespace ViviruZI::Utils {
namespace {

size_t ResidentBytes()
{
    // The file counts in pages, with the total first and the resident set second. If reading
    // fails, the result is 0.
    size_t totalPages = 0, residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

void MemoryLogger::Awake()
{
    LogPeriodically().Forget();
}

Task<> MemoryLogger::LogPeriodically()
{
    for (;;) {
        co_await Delay(_interval, DestroyToken());
        const auto heap = ::mallinfo2();
        // Shifting by 20 turns bytes into whole megabytes, rounded down; the device's figure
        // already comes in megabytes.
        Log::Info(Logs::MemState, "Total:{}MB Heap:{}MB GFX:{}MB RAM:{}MB", ResidentBytes() >> 20,
                  (heap.uordblks + heap.hblkhd) >> 20, Engine::Texture::TotalBytes() >> 20,
                  Engine::Device::Current().Info().MemoryMegabytes);
    }
}

} // namespace ViviruZI::Utils
