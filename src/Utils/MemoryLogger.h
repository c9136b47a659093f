#pragma once

#include "Core/Async/Task.h"
#include "Engine/Scene/Component.h"

namespace ViviruZI::Utils {

/// Logs how much memory the process holds, at a fixed interval.
class MemoryLogger : public Engine::Component {
public:
    explicit MemoryLogger(Duration interval = 30s) : _interval(interval) {}

private:
    void Awake() override;
    Task<> LogPeriodically();

    Duration _interval;
};

} // namespace ViviruZI::Utils
