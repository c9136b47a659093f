#pragma once

#include "Engine/Device/Android/IAndroidActivity.h"

#include <memory>

namespace ViviruZI::Application {

class IStatusBarService {
public:
    virtual ~IStatusBarService() = default;

    /// Light icons, for a dark screen.
    virtual void SetLightContent() = 0;
    virtual void SetDarkContent() = 0;
    virtual void Hide() = 0;
};

class AndroidStatusBarService : public IStatusBarService {
public:
    explicit AndroidStatusBarService(std::shared_ptr<Engine::IAndroidActivity> activity)
        : _activity(std::move(activity))
    {
    }

    void SetLightContent() override { _activity->SetStatusBar(Engine::StatusBarStyle::LightContent); }
    void SetDarkContent() override { _activity->SetStatusBar(Engine::StatusBarStyle::DarkContent); }
    void Hide() override { _activity->SetStatusBar(Engine::StatusBarStyle::Hidden); }

private:
    std::shared_ptr<Engine::IAndroidActivity> _activity;
};

/// Does nothing, for a host without a status bar; no shipped flow uses it.
class NullStatusBarService : public IStatusBarService {
public:
    void SetLightContent() override {}
    void SetDarkContent() override {}
    void Hide() override {}
};

} // namespace ViviruZI::Application
