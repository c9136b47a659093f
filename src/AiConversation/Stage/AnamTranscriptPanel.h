#pragma once

#include "Core/Event.h"
#include "Toolkit/Toolkit.h"

#include <map>
#include <string>
#include <vector>

namespace ViviruZI::AiConversation {

/// The running transcript as chat bubbles: the persona's on the left, the trainee's on the right, the newest at the
/// bottom, at most `MaxLines`, with a status line above. One bubble a turn key, whose text is replaced as the turn
/// grows. It follows the newest line unless the trainee has scrolled away from the bottom.
class AnamTranscriptPanel {
public:
    static constexpr int MaxLines = 14;
    static constexpr int BodyFontSize = 56;
    static constexpr float HorizontalPadding = 34;
    static constexpr const char* StyleName = "anam-transcript";
    static constexpr float BubbleWidthShare = 0.96f;
    static constexpr float BubblePaddingX = 70;
    static constexpr float BubblePaddingY = 36;
    static constexpr float BottomPadding = 28;

    explicit AnamTranscriptPanel(float textScale);

    Toolkit::Ref<> Root() const;
    Toolkit::Ref<Toolkit::ScrollView> ScrollArea() const;
    /// True when the lines no longer fit.
    Event<bool> OverflowChanged;

    void Upsert(const std::string& turnKey, const std::string& role, const std::string& text);
    void SetStatus(const std::string& text);
    /// A negative value leaves the stored one as it is.
    void SettleBottom(float width, float leftPadding, float rightReserve, float bottomPadding);
    void Clear();

    /// The text without bracketed stage directions.
    static std::string Spoken(const std::string& text);

    /// The bubbles' texts, oldest first, and their sides (true for the trainee): what tests and tools look at.
    std::vector<std::pair<std::string, bool>> Lines() const;

private:
    void OnLaidOut();
    float Overflow() const;
    bool AtBottom() const;
    void PinToBottom(float end);

    Toolkit::Owned<> _root;
    Toolkit::Ref<Toolkit::ScrollView> _scroll;
    Toolkit::Ref<Toolkit::Label> _status;
    Toolkit::Ref<> _column;
    /// The bubbles, oldest first, with the turn of each.
    std::vector<Toolkit::Ref<>> _lines;
    std::map<std::string, Toolkit::Ref<Toolkit::Label>> _byTurn;
    int _bodyFontSize = BodyFontSize;
    float _leftPadding = HorizontalPadding;
    float _rightReserve = 0;
    float _bottomPadding = 0;
    float _bubbleWidth = 1127;
    bool _follow = true;
    bool _adjusting = false;
    bool _fits = true;
};

} // namespace ViviruZI::AiConversation
