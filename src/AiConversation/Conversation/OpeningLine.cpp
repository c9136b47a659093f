#include "AiConversation/Conversation/OpeningLine.h"

#include <utility>

namespace ViviruZI::AiConversation {

void OpeningLine::Set(std::string text)
{
    _text = std::move(text);
    _holdsMicrophone = !_text.empty();
}

bool OpeningLine::Ask()
{
    return !_text.empty() && !std::exchange(_asked, true);
}

bool OpeningLine::ReleaseMicrophone()
{
    return _holdsMicrophone.exchange(false);
}

} // namespace ViviruZI::AiConversation
