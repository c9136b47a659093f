#include "Toolkit/Panels/UiSystem.h"

#include "Engine/Input/Input.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Node.h"
#include "Toolkit/Elements/ElementStore.h"
#include "Toolkit/Panels/Document.h"

#include <algorithm>

namespace ViviruZI::Toolkit {
namespace {

using namespace Engine;

constexpr float LinesPerNotch = 3;
Handle<UiSystem> current;

} // namespace

std::shared_ptr<UiSystem> UiSystem::Acquire()
{
    if (!current)
        current = Node::Create("UI System").Add<UiSystem>();
    return std::static_pointer_cast<UiSystem>(current->shared_from_this());
}

UiSystem* UiSystem::Find()
{
    return current.Get();
}

UiSystem::~UiSystem()
{
    ElementStore::Collect();
}

std::vector<Document*> UiSystem::Documents()
{
    std::vector<Document*> active;
    for (const auto& document : _documents) {
        if (document && document->IsActiveAndEnabled())
            active.push_back(document.Get());
    }
    std::ranges::sort(active, std::greater(), [](const Document* document) {
        return std::tuple(document->IsScreenSpace(), document->RenderQueue() >= RenderQueues::Overlay,
                          document->SortingOrder(), document->RenderQueue(), document->CreationOrder());
    });
    return active;
}

void UiSystem::Awake()
{
    auto& runtime = Runtime::Current();
    _subscriptions += runtime.OnLayout.Subscribe([this] {
        // By position, so that a document that a handler creates is laid out in the same frame.
        for (size_t next = 0; next < _documents.size(); ++next) {
            if (auto* document = _documents[next].Get(); document && document->IsActiveAndEnabled())
                document->UpdatePanel();
        }
    });
    _subscriptions += runtime.OnEndOfFrame.Subscribe([this] {
        std::erase_if(_documents, [](const auto& document) { return !document; });
        ElementStore::Collect();
    });

    auto& input = runtime.GetInput();
    _subscriptions += input.OnPointer.Subscribe([this](const PointerEvent& event) { OnPointer(event); });
    _subscriptions += input.OnWheel.Subscribe([this](const WheelEvent& event) { OnWheel(event); });
    _subscriptions += input.OnKey.Subscribe([this](const KeyEvent& event) { OnKey(event); });
    _subscriptions += input.OnText.Subscribe([this](const TextEvent& event) {
        if (auto* document = FocusedDocument())
            document->GetPanel().SendText(event.Text);
    });
}

void UiSystem::OnDestroy()
{
    _subscriptions.Clear();
}

void UiSystem::OnPointer(const PointerEvent& event)
{
    const auto aim = PointerAim::AtScreen(event.Position);
    if (event.Phase == PointerPhase::Hover)
        return _mouse.Update(aim, false);

    _mouse.Cancel();
    auto& finger = _fingers.try_emplace(event.PointerId, event.PointerId, PointerKind::Touch).first->second;
    if (event.Phase != PointerPhase::Cancel)
        finger.Update(aim, event.Phase != PointerPhase::Up);
    // A finger that has lifted hovers over nothing.
    if (event.Phase == PointerPhase::Up || event.Phase == PointerPhase::Cancel)
        finger.Cancel();
}

void UiSystem::OnWheel(const WheelEvent& event)
{
    const auto aim = PointerAim::AtScreen(event.Position);
    const auto hit = PickAcrossDocuments(aim);
    if (auto* document = hit ? Document::Of(hit->Target) : nullptr) {
        const auto& input = Input::Current();
        document->GetPanel().SendWheel(*aim.On(*document), event.Delta * LinesPerNotch,
                                       {input.IsKeyDown(Key::Shift), input.IsKeyDown(Key::Control)});
    }
}

void UiSystem::OnKey(const KeyEvent& event)
{
    if (!event.IsDown)
        return;
    auto* document = FocusedDocument();
    // Tab starts in the topmost document on the screen. In a headset the keys steer the simulator instead.
    if (const auto all = Documents(); !document && !all.empty() && all.front()->IsScreenSpace())
        document = all.front();
    if (document)
        document->GetPanel().SendKey(event.Code, {event.Shift, event.Control});
}

Document* UiSystem::FocusedDocument()
{
    const auto all = Documents();
    const auto found =
        std::ranges::find_if(all, [](Document* document) { return static_cast<bool>(document->GetPanel().Focused()); });
    return found == all.end() ? nullptr : *found;
}

} // namespace ViviruZI::Toolkit
