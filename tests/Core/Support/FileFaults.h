#pragma once

#include "Core/Files/Files.h"

#include <atomic>
#include <cerrno>

namespace ViviruZI::Testing {

/// Makes file operation number N fail, counting from 1, for as long as it lives. Run a scenario for N = 1, 2, 3 ...
/// until `HasStruck` stays false, and check the same invariant each time.
class FileFaults {
public:
    enum class Mode {
        Once,
        /// Every later operation fails too, so no clean-up can run: what a crash at that point leaves behind.
        FromThenOn
    };

    explicit FileFaults(int failingOperation, Mode mode = Mode::Once, int errorNumber = EIO)
        : _interception(Files::Intercept([=, this](Files::Operation, const Files::Path&) {
              const bool fails = ++_count == failingOperation || (_hasStruck && mode == Mode::FromThenOn);
              _hasStruck = _hasStruck || fails;
              return fails ? errorNumber : 0;
          }))
    {
    }

    bool HasStruck() const { return _hasStruck; }
    void Stop() { _interception.Reset(); }

private:
    std::atomic<int> _count = 0;
    std::atomic<bool> _hasStruck = false;
    Subscription _interception;
};

} // namespace ViviruZI::Testing
