#pragma once

#include "Toolkit/Toolkit.h"

#include <functional>
#include <memory>
#include <string>

namespace ViviruZI::Platform {
class PlatformClient;
}

namespace ViviruZI::DevTools {

using Toolkit::Button;
using Toolkit::Label;
using Toolkit::Owned;
using Toolkit::Ref;

/// Writes the test screen's status line.
using StatusCallback = std::function<void(const std::string&)>;

/// What the panels of the platform test screen share: each builds its own tree under the parent that it is given,
/// in code and with fixed English texts, and takes it away again in `Remove`. A panel is owned by `shared_ptr`,
/// since its buttons start requests that outlive a press; once removed it calls back no more.
class TestPanel {
public:
    TestPanel(std::shared_ptr<Platform::PlatformClient> platform, const Ref<>& parent, StatusCallback onStatus);
    virtual ~TestPanel();
    TestPanel(const TestPanel&) = delete;
    TestPanel& operator=(const TestPanel&) = delete;

    virtual void Remove();

protected:
    bool IsRemoved() const { return _isRemoved; }
    void SetStatus(const std::string& text) const;
    /// A label in the panel's own text colour, styled as in a sheet.
    static Ref<Label> AddLabel(const Ref<>& parent, std::string text, std::string_view style = {});
    static Ref<Button> AddButton(const Ref<>& parent, std::string text, std::function<void()> onClick,
                                 std::string_view style = {});

    std::shared_ptr<Platform::PlatformClient> _platform;
    Owned<> _root;
    StatusCallback _onStatus;

private:
    bool _isRemoved = false;
};

} // namespace ViviruZI::DevTools
