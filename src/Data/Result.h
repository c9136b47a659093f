#pragma once

#include <string>
#include <utility>

namespace ViviruZI::inline Data {

/// The outcome of an operation that can fail for expected reasons. A failure is one English text, in which some
/// callers look for markers such as "401": a layer that passes it on keeps it whole. Cancellation is not a failure.
template <class T = void>
struct Result {
    bool IsSuccess = false;
    T Value{};
    std::string Error;

    static Result Success(T value) { return {true, std::move(value), {}}; }
    static Result Failure(std::string error) { return {false, T{}, std::move(error)}; }

    bool operator==(const Result&) const = default;
};

/// `Result<>`: an outcome without a value.
template <>
struct Result<void> {
    bool IsSuccess = false;
    std::string Error;

    static Result Success() { return {true, {}}; }
    static Result Failure(std::string error) { return {false, std::move(error)}; }

    bool operator==(const Result&) const = default;
};

} // namespace ViviruZI::inline Data
