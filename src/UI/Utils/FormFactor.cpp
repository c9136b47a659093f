/*
 * Turns the device checks into a layout; the headset test comes first and so outranks the tablet
 * test.
 */
#include "UI/Utils/FormFactor.h"

#include "Utils/DeviceDetect.h"

namespace ViviruZI::UI {

FormFactor CurrentFormFactor()
{
    if (Utils::DeviceDetect::IsVR())
        return FormFactor::VR;
    return Utils::DeviceDetect::IsTablet() ? FormFactor::Tablet : FormFactor::Phone;
}

} // namespace ViviruZI::UI
