#pragma once

#include "Engine/Math/Color.h"
#include "StreamKit/KitStates.h"

namespace ViviruZI::StreamKit {

enum class ClearMode { Skybox, SolidColor };

/// How the kit frames the view that it streams.
struct CameraSettings {
    float FieldOfView = 90;
    CameraView View = CameraView::FirstPerson;
    int LookType = 0;
    float SmoothingAmount = 0;
    float YAngle = 0;
    float ZDistance = 0;
    float ZLookDistance = 0;
    float CameraHeight = 0;
    float HeadHeight = 1.7f;
};

/// The camera whose picture the kit streams, and what it shows behind the scene.
struct EngineCamera {
    ClearMode Clear = ClearMode::Skybox;
    Engine::Color Background{0.19f, 0.30f, 0.47f, 0};
};

/// The kit's one streaming camera. It exists while a kit manager does.
class StreamingCamera {
public:
    /// Null when there is no kit manager.
    static StreamingCamera* Instance();

    const CameraSettings& Settings() const { return _settings; }
    void UpdateSettings(const CameraSettings& settings) { _settings = settings; }
    EngineCamera& Camera() { return _camera; }

private:
    friend class EnterpriseManager;
    StreamingCamera() = default;

    CameraSettings _settings;
    EngineCamera _camera;
};

} // namespace ViviruZI::StreamKit
