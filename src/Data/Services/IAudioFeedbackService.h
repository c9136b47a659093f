#pragma once

namespace ViviruZI::inline Data {

/// The short sounds of the user interface.
class IAudioFeedbackService {
public:
    virtual ~IAudioFeedbackService() = default;

    virtual void PlayHover() = 0;
    virtual void PlayClick() = 0;
};

} // namespace ViviruZI::inline Data
