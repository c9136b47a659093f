/*
 * Declares an interface for reading and writing the stored choices, and the implementation backed
 * by the preferences. Code that depends on the interface alone can be given another store.
 */
#pragma once

#include "Data/Content/ContentEnums.h"

#include <optional>
#include <string>

namespace ViviruZI::Application {

/// The trainee's stored choices.
class IUserPreferences {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to the interface.
    virtual ~IUserPreferences() = default;

    virtual MediaSize Quality() const = 0;
    virtual void SetQuality(MediaSize quality) = 0;

    virtual std::optional<std::string> SelectedGroupId() const = 0;
    // An empty optional is passed on as a value of its own, distinct from an empty string.
    virtual void SetSelectedGroupId(const std::optional<std::string>& id) = 0;

    virtual bool VoiceControlEnabled() const = 0;
    virtual void SetVoiceControlEnabled(bool enabled) = 0;
};

/// Keeps them in the preference store.
class UserPreferences : public IUserPreferences {
public:
    MediaSize Quality() const override;
    void SetQuality(MediaSize quality) override;
    std::optional<std::string> SelectedGroupId() const override;
    void SetSelectedGroupId(const std::optional<std::string>& id) override;
    bool VoiceControlEnabled() const override;
    void SetVoiceControlEnabled(bool enabled) override;
};

} // namespace ViviruZI::Application
