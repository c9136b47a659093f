#pragma once

#include "Toolkit/Elements/Ref.h"

#include <string>

namespace ViviruZI::Application {

struct StartupFailure;

/// A card that says why there is no first screen yet. It goes with its owner.
class StartupNotice {
public:
    static StartupNotice StorageWaitNotice(const Toolkit::Ref<>& parent);
    /// Why, in the trainee's language, and what to do next.
    static StartupNotice FailureNotice(const Toolkit::Ref<>& parent, const StartupFailure& failure);

private:
    StartupNotice(const Toolkit::Ref<>& parent, std::string_view name, const std::string& title,
                  const std::string& body, const std::string& advice = {}, const std::string& detail = {});

    Toolkit::Owned<> _root;
};

} // namespace ViviruZI::Application
