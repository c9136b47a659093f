#pragma once

#include "journeys/Journey.h"

#include <cstdlib>
#include <random>

namespace ViviruZI::Testing {

/// A journey that is decided by dice, which NUVARO_SEED changes. NUVARO_LONG=1 gives it its long form, and
/// NUVARO_LONG=0.25 a quarter of that.
class Ordeal : public Journey {
protected:
    static int Rounds(int inShortForm, int inLongForm)
    {
        const char* share = std::getenv("NUVARO_LONG");
        return share ? static_cast<int>(std::atof(share) * inLongForm) : inShortForm;
    }

    void Seed(unsigned seed)
    {
        const char* offset = std::getenv("NUVARO_SEED");
        _dice.seed(seed + 1000 * static_cast<unsigned>(offset ? std::atoi(offset) : 0));
    }

    /// From 0 to `sides` - 1.
    int Roll(int sides) { return static_cast<int>(_dice() % static_cast<unsigned>(sides)); }

private:
    std::mt19937 _dice;
};

} // namespace ViviruZI::Testing
