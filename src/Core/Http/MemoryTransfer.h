#pragma once

#include "Core/Http/Transfer.h"

namespace ViviruZI::inline Core {

/// A transfer that keeps the answer in memory.
class MemoryTransfer final : public Transfer {
public:
    explicit MemoryTransfer(HttpRequest request);

    HttpReply TakeReply() { return std::move(_reply); }

private:
    void Prepare() override;
    void Receive(std::string_view bytes) override { _reply.Body.append(bytes); }

    /// Its body is sent from here.
    HttpRequest _request;
    /// How much of the body has gone out. libcurl sends a body again of its own accord when a connection that it
    /// reused breaks before the answer, though the server may have acted on it: the transfer fails instead, and the
    /// caller, who knows what the request does, decides whether it goes again.
    std::size_t _bodySent = 0;
};

} // namespace ViviruZI::inline Core
