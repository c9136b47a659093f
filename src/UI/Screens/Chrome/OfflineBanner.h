#pragma once

#include "UI/ViewTypes.h"

#include <optional>
#include <string>

namespace ViviruZI::UI {

/// The strip at the foot of a flat screen that tells of a lost or regained connection.
class OfflineBanner {
public:
    explicit OfflineBanner(float bottomOffset);

    Ref<> Root() const { return _root; }

    /// Fades in as a warning, and after three seconds settles into a dark strip that stays. Without a text it says
    /// "You are offline"; the device may be online and the platform still away, which the text then says.
    void SetOffline(std::optional<std::string> text = std::nullopt);
    /// Says so for three seconds, then fades out.
    void SetOnline();

private:
    void Announce(std::string text, Action afterwards);

    Owned<> _root;
    Ref<Label> _label;
    ScheduledItem _pendingStep;
};

} // namespace ViviruZI::UI
