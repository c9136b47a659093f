#pragma once

#include "Core/Time/Clock.h"
#include "Toolkit/Toolkit.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace ViviruZI::UI {

using Engine::Color;
using Toolkit::Button;
using Toolkit::ClickEvent;
using Toolkit::Element;
using Toolkit::GeometryChangedEvent;
using Toolkit::Label;
using Toolkit::Make;
using Toolkit::Owned;
using Toolkit::Property;
using Toolkit::Ref;
using Toolkit::ScheduledItem;
using Toolkit::ScrollView;
using Toolkit::Template;
using Toolkit::TextField;
using Toolkit::Vec2;

/// A picture to show, or none.
using Picture = std::shared_ptr<Engine::Texture>;

/// How a view reports what the user did. Any callback may be empty; its control then does nothing.
template <class... Args>
using Callback = std::function<void(Args...)>;
using Action = Callback<>;
using TextCallback = Callback<const std::string&>;

/// Runs a callback if there is one. It runs a copy, because a callback may destroy the view that holds it.
template <class... Parameters, class... Args>
void Notify(Callback<Parameters...> callback, Args... args)
{
    if (callback)
        callback(args...);
}

} // namespace ViviruZI::UI
