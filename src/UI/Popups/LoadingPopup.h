#pragma once

#include "UI/Popups/MessagePopup.h"

namespace ViviruZI::UI {

/// A message with no way out: the caller removes it when the wait is over.
class LoadingPopup : public MessagePopup {
public:
    LoadingPopup(std::string title, const std::string& body) : MessagePopup(std::move(title), {})
    {
        AddParagraph(Container(), "body", body);
    }
};

} // namespace ViviruZI::UI
