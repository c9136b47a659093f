#pragma once

#include "Core/Async/Task.h"

namespace ViviruZI::Application {

/// Hides a change of scene. It starts open, and goes with its last owner; a running fade is one.
class Curtain {
public:
    virtual ~Curtain() = default;
    virtual Task<> CloseAsync(float seconds, CancellationToken token) = 0;
    virtual Task<> OpenAsync(float seconds, CancellationToken token) = 0;
};

/// A fade to black: of the screen, or of all that a headset shows.
std::shared_ptr<Curtain> CreateCurtain();

} // namespace ViviruZI::Application
