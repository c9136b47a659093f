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
};

} // namespace ViviruZI::inline Core
