#pragma once

#include "Core/Async/Task.h"
#include "Script/Sighting.h"

#include <string>

namespace ViviruZI::Script {

/// "#name", ".class" or "text=Exact words".
class Target {
public:
    static constexpr Duration Patience = 20s;

    /// Throws `ScriptError`.
    explicit Target(std::string text);

    const std::string& Text() const { return _text; }

    /// The topmost match that is shown. Of matches side by side, with none on top of another, it is the first.
    std::optional<Sighting> Find() const;

private:
    bool Matches(const Toolkit::Ref<>& element) const;
    void Collect(const Toolkit::Ref<>& element, std::vector<Sighting>& found) const;

    std::string _text;
};

/// The text that an element shows, without markup; empty for an element that has none of its own.
std::string ShownText(const Toolkit::Ref<>& element);

// Both throw `ScriptError` when their patience runs out.
Task<Sighting> WaitUntilAtRest(Target target);
Task<> WaitUntilGone(Target target);

} // namespace ViviruZI::Script
