#pragma once

#include "Engine/Scene/Node.h"
#include "Player/Rendering/GroupRenderer.h"

namespace ViviruZI::Toolkit {
class Document;
}

namespace ViviruZI::Player {

/// Turns the groups of a scene into panels on the sphere or on the flat screen.
class PlayerElementsGroupManager {
public:
    struct GroupPanel {
        Engine::Handle<Engine::Node> PivotParent;
        Engine::Handle<Toolkit::Document> Document;
        std::shared_ptr<GroupRenderer> Renderer;
        /// The authored yaw and pitch of the group on the flat screen, in degrees; nothing on the sphere.
        std::optional<Engine::Vec2> FlatDegrees;
    };

    PlayerElementsGroupManager(Engine::Node& sphereRoot, float sphereRadius, RenderContext context,
                               PivotConfigAsset pivots = PivotConfigAsset::Standard());
    ~PlayerElementsGroupManager();

    /// One panel for each group that has elements, in the scene's order.
    void LoadScene(const std::shared_ptr<const PlaybackScene>& scene);
    /// Takes the panels away. Their renderers stay for as long as somebody else holds them.
    void ClearGroups();
    /// Follows the flat screen after its shape has changed.
    void RefreshFlatPlacement();

    const std::vector<GroupPanel>& GroupPanels() const { return _groupPanels; }

private:
    void CreateGroup(std::shared_ptr<const PlaybackGroup> group);

    Engine::Handle<Engine::Node> _sphereRoot;
    float _sphereRadius;
    RenderContext _context;
    PivotConfigAsset _pivots;
    std::vector<GroupPanel> _groupPanels;
};

} // namespace ViviruZI::Player
