/*
 * Finds the topmost element under an aim and turns the state of one pointer into actions for a
 * panel. PickAcrossDocuments converts the aim to each document's own coordinates; Update uses the
 * hit to choose the current document, and Send passes the actions to that one alone.
 */
#include "Toolkit/Panels/Pointer.h"

#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Headset.h"
#include "Toolkit/Events/Picker.h"
#include "Toolkit/Events/PointerTracker.h"
#include "Toolkit/Panels/Document.h"

namespace ViviruZI::Toolkit {

using Actions = PointerInput::Actions;

PointerAim PointerAim::AtScreen(Vec2 pixel)
{
    const auto* camera = Engine::Headset::Current() ? nullptr : Engine::Camera::Main();
    return {pixel, camera ? std::optional(camera->ScreenToRay(pixel)) : std::nullopt};
}

std::optional<Ray> PointerAim::On(const Document& document) const
{
    if (document.IsScreenSpace())
        return Screen ? std::optional(AimAt(document.ScreenToPanel(*Screen))) : std::nullopt;
    return World ? std::optional(document.ToPanelRay(*World)) : std::nullopt;
}

std::optional<PickHit> PickAcrossDocuments(const PointerAim& aim)
{
    for (const Document* document : Document::All()) {
        const auto ray = document->ReceivesInput() && document->Root() ? aim.On(*document) : std::nullopt;
        const auto hit = ray ? PickElement(*document->Root(), *ray) : std::nullopt;
        // Reach is in metres, so it does not apply to screen documents, whose distances are in
        // panel units. A hit beyond it does not block: the search goes on to the documents below.
        if (hit && (document->IsScreenSpace() || hit->Distance <= aim.Reach))
            return hit;
    }
    return std::nullopt;
}

Pointer::~Pointer()
{
    Cancel();
}

void Pointer::Update(const PointerAim& aim, bool isPressed)
{
    _hit = PickAcrossDocuments(aim);
    // `_isPressed` still holds the state of the last update here, so a release reaches the
    // document that got the press, even if the pointer is now over another.
    if (Document* under = _hit ? Document::Of(_hit->Target) : nullptr; !_isPressed && under != _document.Get()) {
        // Taken as a handle before Exit is sent, since handlers run in between and might destroy
        // the document.
        const Engine::Handle<Document> next(under);
        Send(Actions::Exit, aim);
        _document = next;
    }
    Send(Actions::Move, aim);
    if (std::exchange(_isPressed, isPressed) == isPressed)
        return;

    // There is one keyboard, so the focus is in one document at most.
    for (Document* other : isPressed ? Document::All() : std::vector<Document*>()) {
        // Comes before the press is sent, so the old field has lost the focus by the time the new
        // document reacts.
        if (const auto focused = other->GetPanel().Focused(); focused && other != _document.Get())
            focused->Blur();
    }
    Send(isPressed ? Actions::Press : Actions::Release, aim);
}

void Pointer::Cancel()
{
    Send(Actions::Exit, {});
    _document = nullptr;
    _isPressed = false;
    _hit.reset();
}

void Pointer::WithholdClick()
{
    if (_document)
        _document->GetPanel().Pointers().WithholdClick(_id);
}

void Pointer::Send(Actions action, const PointerAim& aim)
{
    if (!_document)
        return;
    const auto ray = aim.On(*_document);
    // When the aim no longer reaches the document, any action becomes Exit, even a release, so a
    // press that loses its aim does not end in a click.
    _document->GetPanel().SendPointer({ray ? action : Actions::Exit, ray.value_or(Ray()), _id, _kind});
}

} // namespace ViviruZI::Toolkit
