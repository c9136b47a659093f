#pragma once

#include "Toolkit/Elements/Ref.h"

#include <string>

namespace ViviruZI::Application {

/// A card that says why there is no first screen yet. It goes with its owner.
class StartupNotice {
public:
    static StartupNotice StorageWaitNotice(const Toolkit::Ref<>& parent);
    static StartupNotice FailureNotice(const Toolkit::Ref<>& parent, const std::string& reason);

private:
    StartupNotice(const Toolkit::Ref<>& parent, std::string_view name, const std::string& title,
                  const std::string& body);

    Toolkit::Owned<> _root;
};

} // namespace ViviruZI::Application
