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
///
/// A bubble holds its turn in pieces of at most `PieceBytes`, each ending at a sentence where it can, so that a turn
/// that grows by a word lays out and draws only its last piece again, however long it already is.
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
    static constexpr std::size_t PieceBytes = 1500;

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
    /// The text in pieces of about `PieceBytes`, which put together are the text: each ends after the last sentence in
    /// its second half, or else at its last space, or else after its last whole character, with the spaces that follow.
    static std::vector<std::string> Pieces(const std::string& text);

    /// The bubbles' texts, oldest first, and their sides (true for the trainee): what tests and tools look at.
    std::vector<std::pair<std::string, bool>> Lines() const;

private:
    void OnLaidOut();
    void Fill(const Toolkit::Ref<>& bubble, const std::string& text, bool trainee) const;
    float Overflow() const;
    bool AtBottom() const;
    void PinToBottom(float end);

    Toolkit::Owned<> _root;
    Toolkit::Ref<Toolkit::ScrollView> _scroll;
    Toolkit::Ref<Toolkit::Label> _status;
    Toolkit::Ref<> _column;
    /// The bubbles, oldest first, with the turn of each.
    std::vector<Toolkit::Ref<>> _lines;
    /// Each turn's bubble, with whether it is the trainee's.
    std::map<std::string, std::pair<Toolkit::Ref<>, bool>> _byTurn;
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
