#pragma once

namespace ViviruZI::inline Data {

/// What a failed exchange with a server came to, as the client saw it: what a caller decides on, where the failure's
/// text is for the log.
enum class FailureKind {
    /// Made by the client or a service itself: a missing argument, a wait that ran out, an error of its own.
    Other,
    /// The server answered as the platform does, and refused: a GraphQL error.
    Refused,
    /// No answer, though the request may have reached the server: a time-out, or a connection that broke.
    NoAnswer,
    /// No connection, or no network: the request certainly reached no server.
    Unreached,
    /// The server's host name is not known on the network the device is on.
    AddressNotFound,
    /// The server's certificate or its secure connection was refused.
    Untrusted,
    /// HTTP 3xx, which the platform never answers: something on the way points elsewhere.
    Redirected,
    /// HTTP 401: the token, or the code that was to earn one, was not accepted.
    Unauthorized,
    /// HTTP 403, which the platform never answers: a proxy or gateway refused the request.
    Forbidden,
    /// HTTP 404: nothing serves the address's path.
    NotFound,
    /// Any other HTTP 4xx.
    Rejected,
    /// HTTP 5xx.
    ServerError,
    /// A success status with a body that is no GraphQL answer: a web page, as a network's sign-in page sends.
    NotGraphQL,
    /// A GraphQL answer whose data does not fit what was asked for.
    Unreadable,
};

} // namespace ViviruZI::inline Data
