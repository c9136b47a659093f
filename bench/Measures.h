#pragma once

#include "Core/Time/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

/// The wall clock in milliseconds, the time base that the far ends' own reports share with ours.
inline std::int64_t WallMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(ViviruZI::Clock::WallTime().time_since_epoch()).count();
}

/// The middle one of some measurements; of none, -1.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::ranges::sort(values);
    return values[values.size() / 2];
}
