#pragma once

#include "Core/Async/Task.h"
#include "Core/Log.h"
#include "Data/Result.h"
#include "Platform/LogCategories.h"

#include <memory>
#include <string>

namespace ViviruZI::Platform {

/// An error line in the category that says what was going on, followed by the exception itself.
inline void LogFailure(const Log::Category& category, std::string_view line, const std::exception& error)
{
    Log::Error(category, "{}", line);
    Log::Exception(Logs::Plain, error);
}

enum class OnCancellation { Fail, PassOn };

/// The boundary of a service: an exception in `work` is logged as `logLine` in the category and becomes a failure,
/// whose text is `failurePrefix` and the exception's message.
template <class T>
Task<Result<T>> Guarded(Task<Result<T>> work, Log::Category category, std::string logLine, std::string failurePrefix,
                        OnCancellation onCancellation = OnCancellation::Fail)
{
    try {
        co_return co_await work;
    } catch (const std::exception& error) {
        if (onCancellation == OnCancellation::PassOn && work.IsCanceled())
            throw;
        LogFailure(category, logLine, error);
        co_return Result<T>::Failure(failurePrefix + error.what());
    }
}

} // namespace ViviruZI::Platform
