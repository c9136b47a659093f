#pragma once

namespace ViviruZI::inline Data {

/// Haptic presets. A call never fails, and does nothing on a device without haptics.
class IHapticService {
public:
    virtual ~IHapticService() = default;

    virtual void PlayLight() = 0;
    virtual void PlayMedium() = 0;
    virtual void PlayRigid() = 0;
    virtual void PlaySuccess() = 0;
    virtual void PlayWarning() = 0;
    virtual void PlayError() = 0;
};

} // namespace ViviruZI::inline Data
