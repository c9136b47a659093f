#pragma once

#include <functional>
#include <string>

namespace ViviruZI::Engine {

enum class PicoSystemFunction { GestureRecognition };
enum class PicoDeviceInfo { EquipmentModel, PuiVersion };

/// The enterprise service of PICO headsets. Each call may throw.
class IPicoEnterprise {
public:
    virtual ~IPicoEnterprise() = default;

    virtual bool InitEnterpriseService() = 0;
    /// The callback comes on the main thread, and says whether the service is bound.
    virtual void BindEnterpriseService(std::function<void(bool)> onBound) = 0;
    virtual void SwitchSystemFunction(PicoSystemFunction function, bool on) = 0;
    virtual std::string StateGetDeviceInfo(PicoDeviceInfo info) const = 0;
};

} // namespace ViviruZI::Engine
