#pragma once

#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

/// The pill beneath the headset's screens that says that the device belongs to a class. It starts hidden.
class VRClassInformBanner {
public:
    VRClassInformBanner();

    Ref<> Root() const { return _root; }
    void SetVisible(bool visible);

    Action OnClick;

private:
    Owned<> _root;
};

} // namespace ViviruZI::UI
