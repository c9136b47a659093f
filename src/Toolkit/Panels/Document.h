#pragma once

#include "Engine/Graphics/Rendering/Drawable.h"
#include "Engine/Scene/Node.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Panels/PanelSettings.h"

#include <memory>
#include <optional>
#include <vector>

namespace ViviruZI::Toolkit {

class GpuDrawList;
class UiSystem;

/// Shows a tree on the screen or in the world: `node.Add<Document>(PanelSettings::World(250), 100).Root()`.
///
/// The tree can be built at once. It is attached while the component is active and enabled, and destroyed with it.
/// World documents are not depth-tested; they cover each other by sorting order and then by creation order.
class Document : public Engine::Drawable {
public:
    explicit Document(PanelSettings settings = {}, int sortingOrder = 0);
    ~Document() override;

    /// The active documents, the topmost first: those on the screen, then those in the world.
    static std::vector<Document*> All();
    /// Null for an element that is not attached to one.
    static Document* Of(const Ref<>& element);

    Ref<> Root() const { return _panel.Root(); }
    Panel& GetPanel() { return _panel; }

    const PanelSettings& Settings() const { return _settings; }

    /// Off makes every pointer pass through the whole document.
    bool ReceivesInput() const { return _receivesInput; }
    void SetReceivesInput(bool receives) { _receivesInput = receives; }

    /// For a world document: from panel coordinates to the world.
    Engine::Mat4 PanelToWorld() const;
    Vec3 LocalToWorld(const Ref<>& element, Vec2 local) const;
    /// A ray of the world in panel coordinates. Distances along it stay the same.
    Ray ToPanelRay(const Ray& world) const;
    /// Where a world ray meets the plane of an element, rotation in depth included, inside its box or not.
    std::optional<PickHit> Project(const Ref<>& element, const Ray& world) const;
    /// The topmost pickable element under a world ray.
    std::optional<PickHit> Raycast(const Ray& world) const;

    /// For a screen document: a screen pixel in panel coordinates.
    Vec2 ScreenToPanel(Vec2 pixel) const;
    /// The screen pixels that an element covers, through the main camera for a world document; nothing when it is
    /// behind the camera.
    std::optional<Rect> ScreenRect(const Ref<>& element) const;

    bool IsScreenSpace() const override { return !_settings.IsWorld(); }
    int RenderQueue() const override { return _renderQueue; }
    void SetRenderQueue(int queue);
    Vec3 SortPosition() const override;
    void Draw(const Engine::RenderView& view) override;

    /// Fits the panel to the screen and runs its frame; the toolkit does so once a frame.
    void UpdatePanel();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FitPanel();
    void FitResolution(const Engine::RenderView& view);

    PanelSettings _settings;
    Panel _panel;
    std::shared_ptr<UiSystem> _system;
    std::unique_ptr<GpuDrawList> _buffers;
    int _renderQueue = Engine::RenderQueues::Transparent;
    bool _receivesInput = true;
};

} // namespace ViviruZI::Toolkit
