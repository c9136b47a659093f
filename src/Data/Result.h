#pragma once

#include "Data/FailureKind.h"

#include <string>
#include <utility>

namespace ViviruZI::inline Data {

/// The outcome of an operation that can fail for expected reasons. A failure is one English text, for the log, and its
/// kind, for callers to decide on: a layer that passes it on keeps both whole (`FailureOf`). Cancellation is not a
/// failure.
template <class T = void>
struct Result {
    bool IsSuccess = false;
    T Value{};
    std::string Error;
    FailureKind Kind = FailureKind::Other;

    static Result Success(T value) { return {true, std::move(value), {}}; }
    static Result Failure(std::string error, FailureKind kind = FailureKind::Other)
    {
        return {false, T{}, std::move(error), kind};
    }
    template <class Other>
    static Result FailureOf(const Result<Other>& failure)
    {
        return Failure(failure.Error, failure.Kind);
    }

    bool operator==(const Result&) const = default;
};

/// `Result<>`: an outcome without a value.
template <>
struct Result<void> {
    bool IsSuccess = false;
    std::string Error;
    FailureKind Kind = FailureKind::Other;

    static Result Success() { return {true, {}}; }
    static Result Failure(std::string error, FailureKind kind = FailureKind::Other)
    {
        return {false, std::move(error), kind};
    }
    template <class Other>
    static Result FailureOf(const Result<Other>& failure)
    {
        return Failure(failure.Error, failure.Kind);
    }

    bool operator==(const Result&) const = default;
};

} // namespace ViviruZI::inline Data
