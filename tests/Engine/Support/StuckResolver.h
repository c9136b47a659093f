#pragma once

#include "Engine/Rtc/Ice/NameLookup.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace ViviruZI::Testing {

/// A resolver that answers nothing until it is let go, as a name server that never replies: each look-up through it
/// blocks its thread. It lets go when it is destroyed, or after a minute, so that no thread outlives a test for long.
class StuckResolver {
public:
    StuckResolver();
    StuckResolver(const StuckResolver&) = delete;
    StuckResolver& operator=(const StuckResolver&) = delete;
    ~StuckResolver();

    Engine::NameLookup::Resolver Resolver() const;
    /// How many look-ups have begun, and how many have come back.
    int Begun() const;
    int Answered() const;

    struct State {
        std::mutex Lock;
        std::condition_variable Changed;
        bool LetGo = false; // guarded by Lock
        int Begun = 0;      // guarded by Lock
        int Answered = 0;   // guarded by Lock
    };

private:
    std::shared_ptr<State> _state = std::make_shared<State>();
};

} // namespace ViviruZI::Testing
