#pragma once

#include "Platform/Auth/AuthContext.h"

#include <cstdint>

namespace ViviruZI::Platform {

/// Renews the token pair: by the refresh grant or, on a registered device without a user, by the device grant.
/// An answer that arrives after a sign-out or after somebody else's sign-in is discarded.
class TokenRefresher : public std::enable_shared_from_this<TokenRefresher> {
public:
    explicit TokenRefresher(std::shared_ptr<AuthContext> context) : _context(std::move(context)) {}

    Event<> AnonymousAccessEnded;

    Task<Result<>> Refresh(CancellationToken ct);

private:
    Task<Result<>> TryDeviceGrantFallbackAsync(std::uint64_t generation, CancellationToken ct);
    bool IsOutOfDate(std::uint64_t generation) const { return _context->Tokens->Generation() != generation; }
    Result<> Discard() const;
    Result<> Accept(const TokenResponse& granted, std::string source, std::string_view logLine) const;

    std::shared_ptr<AuthContext> _context;
};

} // namespace ViviruZI::Platform
