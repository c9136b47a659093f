#pragma once

#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

/// A best result out of five stars, hidden while there is none.
namespace StarRating {

/// Fills `row` with five stars of the class `starClass`; those not earned also get that class with "--empty".
void Show(const Ref<>& row, const std::string& starClass, int rating);

} // namespace StarRating

} // namespace ViviruZI::UI
