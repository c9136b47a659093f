#pragma once

#include "Core/Preferences.h"

namespace ViviruZI::Application {

/// A yes or no among the preferences that is saved as soon as it changes.
struct PreferenceFlag {
    const char* Key;

    bool IsSet() const { return Preferences::Current().GetInt(Key) == 1; }

    void Set() const
    {
        Preferences::Current().SetInt(Key, 1);
        Preferences::Current().Flush();
    }

    void Clear() const
    {
        Preferences::Current().DeleteKey(Key);
        Preferences::Current().Flush();
    }
};

} // namespace ViviruZI::Application
