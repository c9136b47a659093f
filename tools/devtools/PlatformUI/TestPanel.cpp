/*
 * Gives the test panels a root element of their own, plain labels and buttons, and a guarded way
 * to write the status line. Removal is one-way: it silences the status callback and detaches the
 * tree.
 */
#include "TestPanel.h"

#include "Platform/PlatformClient.h"

namespace ViviruZI::DevTools {

TestPanel::TestPanel(std::shared_ptr<Platform::PlatformClient> platform, const Ref<>& parent, StatusCallback onStatus)
    : _platform(std::move(platform)), _root(parent->Add()), _onStatus(std::move(onStatus))
{
    _root->Style().SetFlexGrow(1);
}

TestPanel::~TestPanel() = default;

void TestPanel::Remove()
{
    _isRemoved = true;
    _root->Detach();
}

void TestPanel::SetStatus(const std::string& text) const
{
    if (_onStatus && !_isRemoved)
        _onStatus(text);
}

Ref<Label> TestPanel::AddLabel(const Ref<>& parent, std::string text, std::string_view style)
{
    const auto label = parent->Add<Label>(std::move(text));
    // Texts show literally, so markup characters in names or messages are not interpreted.
    label->SetRichText(false);
    label->Style().Parse(style);
    return label;
}

Ref<Button> TestPanel::AddButton(const Ref<>& parent, std::string text, std::function<void()> onClick,
                                 std::string_view style)
{
    const auto button = parent->Add<Button>(std::move(text), std::move(onClick));
    button->Style().Parse("margin-bottom: 6px; padding: 8px 14px; align-self: flex-start");
    // Parsed after the defaults, so that the caller's style can override them.
    button->Style().Parse(style);
    return button;
}

} // namespace ViviruZI::DevTools
