#pragma once

#include "Toolkit/Values.h"

#include <string>
#include <variant>
#include <vector>

namespace ViviruZI::Toolkit {

/// The value of any property whose type is an enumeration.
enum class Keyword : int {};

using StyleValue = std::variant<float, Keyword, Length, LengthPair, Vec2, Color, Rotation, Shadow, Backdrop,
                                std::string, std::vector<Transition>>;

struct Assignment {
    Property Of{};
    StyleValue Value;
};

} // namespace ViviruZI::Toolkit
