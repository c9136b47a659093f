#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace ViviruZI::Rooms {

/// Calls `work(index)` for each index below `count`, on all cores.
template <typename Work>
void ForEachInParallel(std::size_t count, const Work& work)
{
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> threads(std::max(1U, std::thread::hardware_concurrency()));
    for (auto& thread : threads) {
        thread = std::jthread([&] {
            for (auto index = next++; index < count; index = next++)
                work(index);
        });
    }
}

} // namespace ViviruZI::Rooms
