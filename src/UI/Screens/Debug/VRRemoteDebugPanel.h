#pragma once

#include "Core/Event.h"
#include "Core/Log.h"
#include "Core/Subscription.h"
#include "UI/ViewTypes.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ViviruZI::UI {

/// For developers in a headset: the classroom stream's session and recording, two buttons whose presses go to the
/// host, and the log lines of the remote components and the streaming kit as they are written, on any thread.
class VRRemoteDebugPanel {
public:
    static constexpr std::size_t MaxLines = 200;
    /// A line is shown when it contains one of these: the remote components' tag and the streaming kit's.
    static const std::array<std::string_view, 2> Filters;

    /// Raised on the main thread.
    Event<> OnStartStreamClicked;
    Event<> OnStopStreamClicked;

    /// Built hidden; it receives every log line from now until `Dispose`.
    VRRemoteDebugPanel();
    ~VRRemoteDebugPanel();
    VRRemoteDebugPanel(const VRRemoteDebugPanel&) = delete;
    VRRemoteDebugPanel& operator=(const VRRemoteDebugPanel&) = delete;

    /// The host places it.
    Ref<> Root() const { return _root; }

    /// Displayed, it is also brought in front of its siblings.
    void SetVisible(bool visible);
    /// Changes only what differs from the ids last shown; none and an empty id both read "—", but differ.
    void SetSessionInfo(const std::optional<std::string>& sessionId, const std::optional<std::string>& recordingId);
    void ClearLogs();
    /// Ends the log subscription; the root stays where the host put it.
    void Dispose();

    static bool IsShown(std::string_view message);
    static Color ColorOf(Log::Level level);

private:
    /// Where the lines posted to the main thread go; empty once the panel is disposed.
    struct Inbox {
        VRRemoteDebugPanel* Panel;
    };

    void AddButton(const Ref<>& row, std::string text, Color background, std::function<void()> pressed);
    void AppendLine(Log::Level level, const std::string& message);

    Owned<> _root;
    Ref<ScrollView> _logView;
    Ref<Label> _statusLabel;
    Ref<Label> _sessionLabel;
    Ref<Label> _recordingLabel;
    std::deque<Ref<Label>> _lines;
    std::optional<std::string> _lastSessionId;
    std::optional<std::string> _lastRecordingId;
    std::shared_ptr<Inbox> _inbox;
    Subscription _listening;
};

} // namespace ViviruZI::UI
