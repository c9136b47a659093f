/*
 * Hands out resolver functions that block on a shared condition variable and count themselves as
 * they begin and end.
 */
#include "Engine/Support/StuckResolver.h"

#include <chrono>

namespace ViviruZI::Testing {

StuckResolver::StuckResolver() = default;

StuckResolver::~StuckResolver()
{
    std::lock_guard lock(_state->Lock);
    _state->LetGo = true;
    _state->Changed.notify_all();
}

Engine::NameLookup::Resolver StuckResolver::Resolver() const
{
    // Captures the state and not this object, so a look-up still blocked when the object is
    // destroyed can wake and finish its count.
    return [state = _state](const std::string&, std::uint16_t, int) {
        std::unique_lock lock(state->Lock);
        ++state->Begun;
        state->Changed.notify_all();
        // The condition also lets a look-up that begins after the release return at once.
        state->Changed.wait_for(lock, std::chrono::minutes(1), [&] { return state->LetGo; });
        ++state->Answered;
        return Engine::NameLookup::Result{Engine::NameLookup::Outcome::NotFound, {}, "let go"};
    };
}

int StuckResolver::Begun() const
{
    std::lock_guard lock(_state->Lock);
    return _state->Begun;
}

int StuckResolver::Answered() const
{
    std::lock_guard lock(_state->Lock);
    return _state->Answered;
}

} // namespace ViviruZI::Testing
