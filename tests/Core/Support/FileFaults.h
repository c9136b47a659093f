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
        FromThenOn,
        /// From that operation on, every one that needs space fails with ENOSPC, and the rest work.
        DiskFullFromThenOn
    };

    explicit FileFaults(int failingOperation, Mode mode = Mode::Once, int errorNumber = EIO)
        : _interception(Files::Intercept([=, this](Files::Operation operation, const Files::Path&) {
              if (mode == Mode::DiskFullFromThenOn) {
                  _hasStruck = _hasStruck || ++_count >= failingOperation;
                  return _hasStruck && NeedsSpace(operation) ? ENOSPC : 0;
              }
              const bool fails = ++_count == failingOperation || (_hasStruck && mode == Mode::FromThenOn);
              _hasStruck = _hasStruck || fails;
              return fails ? errorNumber : 0;
          }))
    {
    }

    bool HasStruck() const { return _hasStruck; }
    void Stop() { _interception.Reset(); }

private:
    static bool NeedsSpace(Files::Operation operation)
    {
        using enum Files::Operation;
        return operation == Create || operation == Write || operation == CreateDirectory;
    }

    std::atomic<int> _count = 0;
    std::atomic<bool> _hasStruck = false;
    Subscription _interception;
};

} // namespace ViviruZI::Testing
