#pragma once

#include <stdexcept>

namespace ViviruZI::AiConversation {

/// A REST call of the avatar service failed; the message says why, in the words the session reports.
class AnamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ViviruZI::AiConversation
