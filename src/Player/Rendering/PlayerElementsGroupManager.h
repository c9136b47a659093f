#pragma once

#include "Core/Event.h"
#include "Engine/Scene/Node.h"
#include "Player/Rendering/GroupRenderer.h"

namespace ViviruZI::Toolkit {
class Document;
}

namespace ViviruZI::Player {

class ElementController;

/// Turns the groups of a scene into panels on the sphere or on the flat screen, and hands them to the timeline.
class PlayerElementsGroupManager {
public:
    struct GroupPanel {
        Engine::Handle<Engine::Node> PivotParent;
        Engine::Handle<Toolkit::Document> Document;
        std::shared_ptr<GroupRenderer> Renderer;
        /// Where the group lies on the flat screen; nothing on the sphere.
        std::optional<Engine::Vec2> FlatUV;
    };

    /// Raised for a scene that has groups, once its timeline runs.
    Event<> OnGroupsCreated;

    PlayerElementsGroupManager(ElementController& elements, Engine::Node& sphereRoot, float sphereRadius,
                               RenderContext context, const PivotConfigAsset& pivots = PivotConfigAsset::Standard());
    ~PlayerElementsGroupManager();

    /// The scene must outlive its panels.
    void LoadScene(const PlaybackScene& scene);
    void ClearGroups();
    /// Follows the flat screen after its shape has changed.
    void RefreshFlatPlacement();

    const std::vector<GroupPanel>& GroupPanels() const { return _groupPanels; }

private:
    void CreateGroup(const PlaybackGroup& group);

    ElementController& _elements;
    Engine::Handle<Engine::Node> _sphereRoot;
    float _sphereRadius;
    RenderContext _context;
    const PivotConfigAsset& _pivots;
    std::vector<GroupPanel> _groupPanels;
};

} // namespace ViviruZI::Player
