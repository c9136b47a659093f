/*
 * Prepares the documents in which the gallery shows its screens. A phone or tablet gets one
 * document that is both container and layer. A headset gets two documents fixed to the main
 * camera, the layer in front of the container, with a top bar that outlives the single screens.
 * Clear empties both places and resets the bar, and Show calls it before it adds a panel.
 */
#include "GalleryStage.h"

#include "SampleContent.h"

#include "Engine/Graphics/Rendering/Camera.h"
#include "Toolkit/Panels/Document.h"
#include "UI/Utils/ScreenMetrics.h"
#include "UI/Utils/Theme.h"

namespace ViviruZI::DevTools {

using namespace UI;
using Toolkit::PanelSettings;

namespace {

Ref<> AddThemedDocument(Engine::Node& node, const PanelSettings& settings, int sortingOrder = 0)
{
    const Ref<> root = node.Add<Toolkit::Document>(settings, sortingOrder).Root();
    Theme::Apply(root);
    return root;
}

// The node hangs below the main camera, so `distance` counts from the viewer and the document
// moves along with the camera. A main camera must exist by then.
Ref<> AddWorldDocument(const char* name, float distance, int sortingOrder)
{
    Engine::Node& node = Engine::Node::Create(name);
    node.SetParent(&Engine::Camera::Main()->GetNode());
    node.SetLocalPosition({0, 0, distance});
    node.SetLocalScale(0.5f);
    return AddThemedDocument(node, PanelSettings::World(ScreenMetrics::VRPixelsPerUnit, ScreenMetrics::VRLayer),
                             sortingOrder);
}

} // namespace

GalleryStage::GalleryStage(const std::string& locale)
{
    _texts.SetAddress("website", "https://nuvaro.example");
    _texts.SetAddress("terms", "https://nuvaro.example/terms");
    Localization::LocalizationManager::ChangeCurrentLanguageWithLocale(locale);

    if (CurrentFormFactor() == FormFactor::VR) {
        BuildInWorld();
        return;
    }
    const Vec2 size = CurrentFormFactor() == FormFactor::Tablet ? ScreenMetrics::Tablet : ScreenMetrics::Phone;
    _container = _layer = AddThemedDocument(Engine::Node::Create("Gallery"), PanelSettings::ScaledScreen(size, 0));
    _container->Style().SetBackgroundColor(Engine::Colors::White);
}

// The layer is nearer, 2.3 against 2.5, and sorts higher. The container is only the part of the
// root below the top bar, so clearing it leaves the bar in place.
void GalleryStage::BuildInWorld()
{
    Engine::Camera::Main()->SetBackgroundColor({0.27f, 0.29f, 0.34f, 1});
    const Ref<> root = AddWorldDocument("Gallery", 2.5f, 0);
    _layer = AddWorldDocument("Gallery layer", 2.3f, 10);

    _topBar.emplace(*Theme::LoadLayout(ScreenLayout::TopBar));
    _topBar->Configure(SampleContent::SmallLogo(), {});
    _topBar->UpdateClock();
    _topBar->UpdateBattery(0.8f);
    root->Add(_topBar->Root());
    _container = root->Add().WithStyle("flex-grow: 1; flex-basis: 0").Unpickable();
}

// The panel object goes first, then the elements in both places. The bar is reset because previews
// change it: Greet logs a user in and ShowOffline marks it as offline.
void GalleryStage::Clear()
{
    _panel.reset();
    _container->Clear();
    _layer->Clear();
    if (_topBar) {
        _topBar->SetLoggedOut();
        _topBar->SetOnline();
    }
}

} // namespace ViviruZI::DevTools
