#pragma once

namespace ViviruZI::UI {

/// The three layouts of the screens. A headset also takes the tablet's rows and cards.
enum class FormFactor { Phone, Tablet, VR };

/// That of the device we run on.
FormFactor CurrentFormFactor();

} // namespace ViviruZI::UI
