#pragma once

#include <string_view>

/// The streaming kit: it connects a headset to the class's streaming service, captures what the headset shows,
/// encodes it, streams and records it, and carries a trainer's text commands and the device's events. Its numbers are
/// its own and part of what it promises to its callers.
namespace ViviruZI::StreamKit {

enum class SessionState { Error = -1, Idle = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };

/// Streaming and recording each have one.
enum class CaptureState { Error = -1, Idle = 0, Starting = 1, Capturing = 2, Stopping = 3 };

/// How the rebuilding of a stream after a wake went.
enum class RecoveryState { Failed = -1, Started = 0, Succeeded = 1 };

enum class PipelineLifecycle { Uninitialized, Initializing, Ready, Streaming, Stopping, TearingDown, Failed };

enum class CameraView { FirstPerson, ThirdPerson, Selfie, ObjectAttached };

std::string_view NameOf(SessionState state);
std::string_view NameOf(CaptureState state);
std::string_view NameOf(RecoveryState state);
std::string_view NameOf(PipelineLifecycle state);
std::string_view NameOf(CameraView view);

} // namespace ViviruZI::StreamKit
