/*
 * Gives the flat screen's fade and the headset's fade one interface, picked by device when a
 * curtain is created. Both directions pass the token to the fade and to the wrapper around it.
 */
#include "Application/Presentation/Transitions/Curtain.h"

#include "Application/Presentation/Transitions/FadeOverlay.h"
#include "Core/Async/Combinators.h"
#include "Utils/DeviceDetect.h"
#include "XR/Fades/VRFade.h"

namespace ViviruZI::Application {
namespace {

template <typename Fade>
class FadeCurtain : public Curtain {
public:
    Task<> CloseAsync(float seconds, CancellationToken token) override
    {
        return WithCancellation(Cover->FadeToBlackAsync(seconds, token), token);
    }

    Task<> OpenAsync(float seconds, CancellationToken token) override
    {
        return WithCancellation(Cover->FadeFromBlackAsync(seconds, token), token);
    }

    const std::shared_ptr<Fade> Cover = std::make_shared<Fade>();
};

} // namespace

std::shared_ptr<Curtain> CreateCurtain()
{
    if (!Utils::DeviceDetect::IsVR())
        return std::make_shared<FadeCurtain<FadeOverlay>>();
    const auto curtain = std::make_shared<FadeCurtain<XR::VRFade>>();
    // The headset's fade needs this call before its first use, whereas FadeOverlay sets itself up
    // in its constructor.
    curtain->Cover->Initialize();
    return curtain;
}

} // namespace ViviruZI::Application
