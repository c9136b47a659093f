#pragma once

#include "Core/Event.h"
#include "StreamKit/KitStates.h"

#include <string>

namespace ViviruZI::StreamKit {

/// The session and the text channel. Raised on the main thread.
struct EnterpriseEvents {
    Event<SessionState> SessionStateChanged;
    /// A trainer's text command, as the dashboard sent it.
    Event<const std::string&> TextEvent;
};

/// The stream, its recordings and their failures. Raised on the main thread.
struct EngineEvents {
    Event<CaptureState> StreamingStateChanged;
    Event<CaptureState> RecordingStateChanged;
    Event<const std::string&> SessionError;
    Event<const std::string&> StreamingPipelineError;
    Event<RecoveryState> StreamRecovery;
};

} // namespace ViviruZI::StreamKit
