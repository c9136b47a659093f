#pragma once

#include "Application/Presentation/OwnedDocument.h"
#include "Core/Async/Task.h"

namespace ViviruZI::Application {

/// A black layer over everything on the screen. It starts clear, and goes with its last owner; a running fade is one,
/// so give it the token of whoever wants it.
class FadeOverlay : public std::enable_shared_from_this<FadeOverlay> {
public:
    FadeOverlay();

    /// From here on it also swallows every touch.
    Task<> FadeToBlackAsync(float seconds, CancellationToken token = {});
    Task<> FadeFromBlackAsync(float seconds, CancellationToken token = {});

private:
    OwnedDocument _document;
    Toolkit::Ref<> _blackout;
};

} // namespace ViviruZI::Application
