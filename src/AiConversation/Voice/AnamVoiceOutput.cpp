/*
 * Fills the block from the voice before handing it on, since the unit needs the finished samples
 * and may change them.
 */
#include "AiConversation/Voice/AnamVoiceOutput.h"

#include "AiConversation/Voice/AnamVoiceIO.h"

namespace ViviruZI::AiConversation {

bool AnamVoiceOutput::Read(std::span<float> block)
{
    bool more = _voice->Read(block);
    if (!block.empty())
        AnamVoiceIO::WritePlayback(block, Engine::AudioFormat::Channels, _outputRate);
    return more;
}

} // namespace ViviruZI::AiConversation
