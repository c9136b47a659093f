#include "AiConversation/Call/AnamConnection.h"

#include "AiConversation/LogCategories.h"
#include "Core/Log.h"

namespace ViviruZI::AiConversation {

// A far end may answer with less than was offered. The call goes on with what it took, and only a call without the
// persona's voice ends here, at once and saying so, rather than when the connection is given up for lost.
bool AnamConnection::WeighAnswer(const std::string& sdp)
{
    const auto terms = _peer->TermsOf(sdp);
    for (const auto& refusal : terms.Refusals)
        Log::Warning(Logs::Anam, "{}", refusal);
    // The persona's sound would be taken for its picture, or the other way round, for the whole call.
    if (terms.Unusable) {
        _answerRefused = true;
        Failed.Raise(fmt::format("{}: {}", AnswerUnusable, *terms.Unusable));
        return false;
    }
    _answerRefused = !terms.AudioAccepted;
    if (!terms.AnyAccepted()) {
        Failed.Raise(std::string(AnswerRefusedEverything));
        return false;
    }
    if (!terms.AudioAccepted) {
        Failed.Raise(std::string(AnswerRefusedSound));
        return false;
    }
    if (!terms.SendAudio)
        Log::Warning(Logs::Anam, "the far end does not take the trainee's sound — the microphone is not sent");
    return true;
}

} // namespace ViviruZI::AiConversation
