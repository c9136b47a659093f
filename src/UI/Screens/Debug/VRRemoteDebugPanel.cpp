/*
 * Builds a hidden panel that mirrors chosen log lines on screen. A log listener strips and filters
 * each line on whichever thread wrote it, then posts the text to the main loop, where `AppendLine`
 * adds a coloured label and drops the oldest ones beyond `MaxLines`. Posted work reaches the panel
 * through a shared inbox whose pointer `Dispose` clears, so lines still queued at that moment are
 * dropped. The stream buttons only raise events for the host, which also supplies the session and
 * recording ids.
 */
#include "UI/Screens/Debug/VRRemoteDebugPanel.h"

#include "Core/Async/MainLoop.h"
#include "Toolkit/Style/StyleSheet.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace ViviruZI::UI {
namespace {

constexpr Color BgColor{0.149f, 0.153f, 0.173f, 0.92f};
constexpr Color BorderColor{0.376f, 0.388f, 0.435f, 1};
constexpr Color LogColorInfo{0.89f, 0.898f, 0.906f, 1};
constexpr Color LogColorWarn{0.91f, 0.776f, 0.039f, 1};
constexpr Color LogColorError{0.906f, 0.275f, 0.102f, 1};
constexpr Color ButtonBg{0.439f, 0.784f, 0.722f, 1};
constexpr Color ButtonBgStop{0.906f, 0.275f, 0.102f, 1};

constexpr std::string_view NoId = "—";

/// The message of a log line, without the program's name and the level, which the line's colour shows.
std::string_view MessageOf(std::string_view line)
{
    // The first "] " ends the prefix: `[ViviruZI][X] [Remote] up` gives `[Remote] up`. A line
    // without the prefix is kept whole; a prefixed one without "] " gives an empty view, which
    // `IsShown` rejects. The result points into `line` and lives no longer than it.
    if (!line.starts_with("[ViviruZI]["))
        return line;
    const auto end = line.find("] ");
    return end == std::string_view::npos ? std::string_view{} : line.substr(end + 2);
}

std::string Describe(std::string_view caption, const std::optional<std::string>& id)
{
    return fmt::format("{}: {}", caption, id && !id->empty() ? std::string_view(*id) : NoId);
}

} // namespace

// The kit writes "[StreamKit]" in front of its own lines.
const std::array<std::string_view, 2> VRRemoteDebugPanel::Filters{"[Remote]", "[StreamKit]"};

VRRemoteDebugPanel::VRRemoteDebugPanel()
    : _root(Make().WithName("vr-remote-debug-panel")), _inbox(std::make_shared<Inbox>(this))
{
    _root->Style().SetBackgroundColor(BgColor).Parse(
        "border-radius: 16px; border-width: 1px; border-color: rgb(96, 99, 111); padding: 10px 12px");
    // The sheet is optional: without it the inline styles set here still apply.
    if (const auto sheet = Toolkit::StyleSheet::Find("styles/devtools/vr-remote-debug-panel.css"))
        _root->AddStyleSheet(sheet);
    _root->SetDisplayed(false);

    const auto header = _root->Add().WithStyle("flex-direction: column; margin-bottom: 8px");
    header->Add<Label>("Remote Debug").WithClass("vr-remote-debug__title");
    header->Add<Label>(fmt::format("{} / {} log stream", Filters[0], Filters[1]))
        .WithClass("vr-remote-debug__subtitle");

    _sessionLabel = _root->Add<Label>(Describe("session", std::nullopt)).WithClass("vr-remote-debug__subtitle");
    _recordingLabel = _root->Add<Label>(Describe("recording", std::nullopt))
                          .WithClass("vr-remote-debug__subtitle")
                          .WithStyle("margin-bottom: 8px");

    const auto buttons = _root->Add().WithStyle("flex-direction: row; margin-bottom: 8px");
    AddButton(buttons, "Start Stream", ButtonBg, [this] { OnStartStreamClicked.Raise(); });
    AddButton(buttons, "Stop Stream", ButtonBgStop, [this] { OnStopStreamClicked.Raise(); });
    AddButton(buttons, "Clear", BorderColor, [this] { ClearLogs(); });
    // Only the first two buttons get a margin, so the gaps lie between buttons and none follows
    // the last.
    buttons->ChildAt(0)->Style().Parse("margin-right: 6px");
    buttons->ChildAt(1)->Style().Parse("margin-right: 6px");

    _statusLabel = _root->Add<Label>(fmt::format("Captures lines matching: {} / {}", Filters[0], Filters[1]))
                       .WithClass("vr-remote-debug__subtitle")
                       .WithStyle("margin-bottom: 6px");

    // Only the log gives way when the lines outgrow the panel.
    for (const auto& above : _root->Children())
        above->Style().Parse("flex-shrink: 0");
    // Added after the loop above, so it stays free to shrink, and takes the remaining height
    // through `flex-grow`.
    _logView = _root->Add<ScrollView>().WithName("vr-remote-debug-log");
    _logView->Style().SetBackgroundColor({0, 0, 0, 0.35f}).Parse("flex-grow: 1; border-radius: 8px; padding: 4px 8px");

    // Even a line written on the main thread waits for the next pass of the loop, so that lines keep their order.
    _listening = Log::Listen([mainThread = MainLoop::Current().GetPoster(), inbox = std::weak_ptr(_inbox)](
                                 Log::Level level, const Log::Category&, std::string_view line) {
        // This part may run on any thread that logs, so it must not touch the panel's members or
        // elements; `IsShown` reads only the constant filters.
        const auto message = MessageOf(line);
        if (!IsShown(message))
            return;
        // `message` is a view into `line`, so the text is copied before it is queued. When the
        // work runs, `lock` fails if the panel was destroyed, and `Panel` is null if it was only
        // disposed. `Panel` is a plain pointer without a lock, so `Dispose` belongs on the main
        // thread too.
        mainThread.Post([inbox, level, text = std::string(message)] {
            if (const auto target = inbox.lock(); target && target->Panel)
                target->Panel->AppendLine(level, text);
        });
    });
}

VRRemoteDebugPanel::~VRRemoteDebugPanel()
{
    // Ends the subscription and clears the inbox while the members that `AppendLine` uses still
    // exist.
    Dispose();
}

void VRRemoteDebugPanel::AddButton(const Ref<>& row, std::string text, Color background, std::function<void()> pressed)
{
    const auto button = row->Add<Button>(std::move(text)).WithClass("vr-remote-debug__button");
    button->Style()
        .SetBackgroundColor(background)
        .SetColor({1, 1, 1, 1})
        .Parse("border-radius: 18px; border-width: 0; padding: 8px 14px");
    button->OnClick(std::move(pressed));
}

bool VRRemoteDebugPanel::IsShown(std::string_view message)
{
    // The tag may stand anywhere in the message, and case counts: `retry [Remote]` is shown,
    // `[remote] retry` is not.
    return !message.empty() && std::ranges::any_of(Filters, [message](std::string_view tag) {
        return message.find(tag) != std::string_view::npos;
    });
}

Color VRRemoteDebugPanel::ColorOf(Log::Level level)
{
    switch (level) {
    case Log::Level::Warning: return LogColorWarn;
    case Log::Level::Error:
    case Log::Level::Diagnostic: return LogColorError;
    default: return LogColorInfo;
    }
}

void VRRemoteDebugPanel::SetVisible(bool visible)
{
    _root->SetDisplayed(visible);
    if (visible)
        _root->BringToFront();
}

void VRRemoteDebugPanel::SetSessionInfo(const std::optional<std::string>& sessionId,
                                        const std::optional<std::string>& recordingId)
{
    // Both remembered ids start as none, which is what the constructor's labels already say, so a
    // first call without ids sets no text.
    if (sessionId != _lastSessionId) {
        _lastSessionId = sessionId;
        _sessionLabel->SetText(Describe("session", sessionId));
    }
    if (recordingId != _lastRecordingId) {
        _lastRecordingId = recordingId;
        _recordingLabel->SetText(Describe("recording", recordingId));
    }
}

void VRRemoteDebugPanel::AppendLine(Log::Level level, const std::string& message)
{
    const auto line = _logView->Add<Label>(message).WithClass("vr-remote-debug__log-line").Unpickable();
    line->Style().SetColor(ColorOf(level));
    _lines.push_back(line);
    // `_lines` mirrors the labels in the log view, oldest first, so each removal must happen in
    // both. The 201st line removes the first.
    while (_lines.size() > MaxLines) {
        _lines.front()->Detach();
        _lines.pop_front();
    }
    // Scrolling waits a tick so that the new label can be laid out first; the largest float stands
    // for the end, whatever the content's height. The callback holds the view and not `this`, so
    // it does not depend on the panel still existing.
    _logView->NextTick([view = _logView] { view->SetOffset(std::numeric_limits<float>::max()); });
}

void VRRemoteDebugPanel::ClearLogs()
{
    // Labels are detached before their references are dropped, or they would stay on screen. Lines
    // already posted but not yet appended still show up afterwards.
    for (const auto& line : _lines)
        line->Detach();
    _lines.clear();
}

void VRRemoteDebugPanel::Dispose()
{
    // First no new lines are posted, then the cleared pointer turns those already queued into
    // no-ops.
    _listening.Reset();
    _inbox->Panel = nullptr;
}

} // namespace ViviruZI::UI
