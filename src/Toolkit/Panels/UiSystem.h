#pragma once

#include "Engine/Input/InputEvents.h"
#include "Engine/Scene/Component.h"
#include "Toolkit/Panels/Pointer.h"

#include <map>

namespace ViviruZI::Toolkit {

/// Ties the documents of a scene to the frame loop and to touches, the mouse and the keyboard.
class UiSystem : public Engine::Component {
public:
    /// The scene's own, which its first document creates.
    static std::shared_ptr<UiSystem> Acquire();
    /// Null before that.
    static UiSystem* Find();
    ~UiSystem() override;

    void Register(Document& document) { _documents.emplace_back(document); }
    /// The active ones, the topmost first.
    std::vector<Document*> Documents();

private:
    void Awake() override;
    void OnDestroy() override;
    void OnPointer(const Engine::PointerEvent& event);
    void OnWheel(const Engine::WheelEvent& event);
    void OnKey(const Engine::KeyEvent& event);
    Document* FocusedDocument();
    /// The front-most document on the screen in which a popup or a sheet holds the keys.
    Document* ScopedDocument();
    void GiveKeysBack();

    std::vector<Engine::Handle<Document>> _documents;
    std::map<int, Pointer> _fingers;
    Pointer _mouse{Pointer::FirstRayId - 1, PointerKind::Mouse};
    /// A document of its own that took the keys while it holds them, such as a map over the scene, and what had the
    /// focus in another document before: it has it again once the keys come back.
    Engine::Handle<Document> _borrower;
    Ref<> _lender;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Toolkit
