/*
 * Words a duration in minutes, with a string of its own for exactly 1; 0 takes the general one.
 */
#include "UI/Screens/Scenario/ScenarioDetailsData.h"

#include "Localization/L.h"

namespace ViviruZI::UI {

std::string RoleplayStrings::Duration(int minutes)
{
    return minutes == 1 ? L::ScenarioDetails_Label_RoleplayDurationOne()
                        : L::ScenarioDetails_Label_RoleplayDuration(std::to_string(minutes));
}

} // namespace ViviruZI::UI
