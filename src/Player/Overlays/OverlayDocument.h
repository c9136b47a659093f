#pragma once

#include "Engine/Scene/Handle.h"
#include "Toolkit/Elements/Element.h"
#include "Toolkit/Panels/PanelSettings.h"

#include <string>
#include <string_view>

namespace ViviruZI::Engine {
class Node;
}

namespace ViviruZI::Player {

/// What covers what while a scenario runs.
namespace OverlayOrder {
inline constexpr int MediaPanelVR = 90;
inline constexpr int Controls = 100;
inline constexpr int TestPanelVR = 110;
inline constexpr int TestToolbar = 120;
inline constexpr int Subtitles = 140;
inline constexpr int TimerBar = 150;
inline constexpr int MediaPanel2D = 150;
inline constexpr int SceneGraph = 180;
inline constexpr int ScoreCard = 200;
} // namespace OverlayOrder

/// The scene object and document of one overlay. Its tree ends the moment it does, so handlers may capture the overlay.
class OverlayDocument {
public:
    /// The settings of every overlay on a phone or a tablet.
    static Toolkit::PanelSettings FlatSettings() { return Toolkit::PanelSettings::ScaledScreen({960, 540}, 0.5f); }

    OverlayDocument(std::string name, const Toolkit::PanelSettings& settings, int sortingOrder,
                    Engine::Node* parent = nullptr);
    OverlayDocument(const OverlayDocument&) = delete;
    OverlayDocument& operator=(const OverlayDocument&) = delete;
    ~OverlayDocument() { Dispose(); }

    /// Both are empty once the document is gone.
    Engine::Node* GetNode() const;
    Toolkit::Ref<> Root() const { return GetNode() ? _root : nullptr; }

    /// Adds a sheet of the folder "styles/player", or warns that there is none of that name.
    void AddStyleSheet(std::string_view name);

    void SetReceivesInput(bool receives);

    void Dispose();

private:
    Engine::Handle<Engine::Node> _node;
    Toolkit::Ref<> _root;
};

} // namespace ViviruZI::Player
