#pragma once

#include "Core/Event.h"
#include "UI/ViewTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::UI {

/// For developers in a headset: the finished runs that still wait in the attempt queue, and three buttons whose
/// presses go to the host. It reads nothing itself; the host fills it from the event service.
class VRAttemptQueueDebugPanel {
public:
    /// One queued attempt, written as the panel shows it.
    struct Row {
        std::string ShortId;
        /// How long ago it was queued, already written out.
        std::string Age;
        int Retries = 0;
        int EventCount = 0;
        /// Already joined.
        std::string ScenarioIds;
        bool AccessExpired = false;
        /// It can no longer be delivered.
        bool RefreshExpired = false;
        /// Already reported as lost.
        bool Reported = false;
    };

    Event<> OnRefreshClicked;
    Event<> OnExpireTokensClicked;
    Event<> OnFlushClicked;

    VRAttemptQueueDebugPanel();
    ~VRAttemptQueueDebugPanel();
    VRAttemptQueueDebugPanel(const VRAttemptQueueDebugPanel&) = delete;
    VRAttemptQueueDebugPanel& operator=(const VRAttemptQueueDebugPanel&) = delete;

    /// The host places it.
    Ref<> Root() const { return _root; }

    /// Replaces the list and the summary; none reads as an empty queue.
    void Show(const std::optional<std::vector<Row>>& rows);
    /// The developer tool keeps it shown for as long as it runs, so nothing hides it.
    void SetVisible(bool visible);
    /// Drops every subscriber and takes the root out of its parent. The panel is not used again.
    void Dispose();

    /// The two lines of a row.
    static std::string DescribeRow(const Row& row);
    static std::string DescribeState(const Row& row);

private:
    Ref<Button> AddButton(const Ref<>& bar, std::string text, Event<> VRAttemptQueueDebugPanel::* pressed);
    void AddRow(const Row& row);

    Owned<> _root;
    Ref<Label> _summary;
    Ref<ScrollView> _list;
};

} // namespace ViviruZI::UI
