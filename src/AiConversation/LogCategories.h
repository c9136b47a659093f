#pragma once

#include "Core/LogCategories.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::AiConversation::Logs {

using Core::Logs::Anam;
inline constexpr Log::Category AiConversation{"AiConversation"};
inline constexpr Log::Category AnamPreview{"AnamPreview"};
inline constexpr Log::Category ScrimDiag{"ScrimDiag"};

} // namespace ViviruZI::AiConversation::Logs
