/*
 * Hands out the opening line once; asking while the text is empty does not use that up.
 */
#include "AiConversation/Conversation/OpeningLine.h"

#include <utility>

namespace ViviruZI::AiConversation {

void OpeningLine::Set(std::string text)
{
    _text = std::move(text);
}

bool OpeningLine::Ask()
{
    return !_text.empty() && !std::exchange(_asked, true);
}

} // namespace ViviruZI::AiConversation
