#pragma once

#include "Toolkit/Elements/Element.h"

#include <map>
#include <string>

namespace ViviruZI::Toolkit {

using TagAttributes = std::map<std::string, std::string>;

/// The element that one tag of a template describes, without its children. Throws `MarkupError`.
Ref<> CreateFromTag(const std::string& tag, TagAttributes attributes);

} // namespace ViviruZI::Toolkit
