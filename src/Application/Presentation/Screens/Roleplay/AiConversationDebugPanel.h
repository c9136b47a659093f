#pragma once

#include "Engine/Math/Color.h"
#include "Toolkit/Toolkit.h"

#include <string>
#include <vector>

namespace ViviruZI::Application {

/// A developer's log of the avatar service's server events and the room's notes, with one line for the latest audio
/// measurement. The shipped room never builds it; `nuvaro-devtools roleplay-preview` does.
class AiConversationDebugPanel {
public:
    static constexpr int MaxLines = 200;
    static constexpr float CssWidth = 700;
    static constexpr float CssHeight = 1120;
    static constexpr const char* TitleClass = "anam-debug__title";
    static constexpr const char* ExpandedTitle = "server  [-]";
    static constexpr const char* MinimisedTitle = "server  [+]";

    explicit AiConversationDebugPanel(float textScale);

    Toolkit::Ref<> Root() const;
    void Add(const std::string& kind, const std::string& detail);
    void Note(const std::string& what, const std::string& detail);
    void SetAudio(const std::string& text);
    void ToggleMinimised();

private:
    void Append(const std::string& kind, const std::string& detail, Engine::Color colour);
    bool IsAtBottom() const;
    void OnListLaidOut();

    float _textScale = 1;
    Toolkit::Owned<> _root;
    Toolkit::Ref<> _card;
    Toolkit::Ref<Toolkit::Label> _title;
    Toolkit::Ref<Toolkit::Label> _audio;
    Toolkit::Ref<Toolkit::ScrollView> _scroll;
    std::vector<Toolkit::Ref<>> _kept;
    bool _minimised = false;
    bool _pinToBottom = true;
    bool _adjusting = false;
};

} // namespace ViviruZI::Application
