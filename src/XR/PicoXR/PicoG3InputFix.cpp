/*
 * Exchanges the pointer and device pose sources of the controllers' tracked pose drivers, inactive
 * ones included, and logs how many it changed. A second call would cross them back.
 */
#include "XR/PicoXR/PicoG3InputFix.h"

#include "Core/Log.h"
#include "Engine/Scene/Scene.h"
#include "XR/Input/TrackedPoseDriver.h"
#include "XR/LogCategories.h"

namespace ViviruZI::XR::PicoXR {

void PicoG3InputFix::ApplyPosePathSwap()
{
    int swapped = 0;
    for (auto* driver : Engine::Scene::Current().FindAll<TrackedPoseDriver>(Engine::Search::IncludeInactive)) {
        if (driver->Tool() != HandTool::Controller)
            continue;
        // Position and rotation count separately, so two controllers give 4.
        for (PoseSource* source : {&driver->PositionSource, &driver->RotationSource}) {
            *source = *source == PoseSource::Pointer ? PoseSource::Device : PoseSource::Pointer;
            ++swapped;
        }
    }
    Log::Info(Logs::PicoG3InputFix, "Swapped pointer↔device pose paths on {} XRController bindings", swapped);
}

} // namespace ViviruZI::XR::PicoXR
