#pragma once

#include <utility>

namespace ViviruZI::inline Core {

/// Runs an action when the scope is left, however that happens.
template <typename Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : _action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit()
    {
        if (_armed)
            _action();
    }

    void Dismiss() { _armed = false; }

private:
    Action _action;
    bool _armed = true;
};

} // namespace ViviruZI::inline Core
