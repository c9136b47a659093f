/*
 * Keeps one replaceable source of controller presence: Current gives the replacement while one is
 * set, and otherwise the shared real one.
 */
#include "XR/Input/ControllerPresence.h"

#include "Core/Log.h"
#include "Core/Text/TypeName.h"
#include "XR/LogCategories.h"

namespace ViviruZI::XR::ControllerPresence {
namespace {

std::shared_ptr<const IControllerPresence> replacement;

} // namespace

const IControllerPresence& Real()
{
    static const XRControllerPresence real;
    return real;
}

const IControllerPresence& Current()
{
    return replacement ? *replacement : Real();
}

void SetOverride(std::shared_ptr<const IControllerPresence> presence)
{
    // Drops the earlier replacement, so a reference got from Current before this may dangle.
    replacement = std::move(presence);
    const auto& current = Current();
    Log::Info(Logs::ControllerPresence, "Using {}", ShortTypeName(typeid(current)));
}

} // namespace ViviruZI::XR::ControllerPresence
