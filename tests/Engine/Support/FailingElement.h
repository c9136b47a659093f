#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Engine::Testing {

/// Catches the first element made by the factory `factory` that any pipeline of this process takes in, such as a
/// decoder of a call, and makes it fail as a GStreamer element does when its input cannot be handled: it posts an
/// error on its bus, as GST_ELEMENT_ERROR does.
class FailingElement {
public:
    explicit FailingElement(std::string factory);
    FailingElement(const FailingElement&) = delete;
    FailingElement& operator=(const FailingElement&) = delete;
    ~FailingElement();

    /// Its name, once one has been taken in.
    std::optional<std::string> Name() const;
    /// Posts the error `message`, and lets the element go: its pipeline is free to end.
    void Fail(const std::string& message);
    /// Whether the element that failed has been destroyed since, with the pipeline that held it.
    bool IsGone() const;

    /// What the stack's threads share with it.
    struct State;

private:
    std::shared_ptr<State> _state;
    unsigned long _hook = 0;
    void* _binClass = nullptr;
};

} // namespace ViviruZI::Engine::Testing
