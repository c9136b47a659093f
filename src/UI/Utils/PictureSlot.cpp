/*
 * Paints an element's background with a picture that is at hand, or loads one in a detached
 * coroutine. `Fill` goes through `Clear` first, which renews the token source, so an earlier load
 * finds itself unwanted and does not paint over the later request.
 */
#include "UI/Utils/PictureSlot.h"

#include "Core/Log.h"
#include "UI/LogCategories.h"

namespace ViviruZI::UI {

namespace {

constexpr std::string_view HasPictureClass = "has-picture";

// The parameters are taken by value because the coroutine outlives the call that starts it.
Task<> LazyLoadImage(Ref<> element, PictureSlot::Request request, CancellationToken wanted)
{
    try {
        const Picture picture = co_await request.Loader(request.Key, request.Keep ? CancellationToken() : wanted);
        if (picture)
            Notify(request.Keep, picture);
        // A load that ran on for `Keep` can finish after the slot was given to something else.
        if (!wanted.IsCancellationRequested())
            ShowPicture(element, picture);
    } catch (const OperationCanceled&) {
        // The card has scrolled away.
    } catch (const std::exception& error) {
        Log::Warning(request.Owner, "LazyLoadImage failed for {}: {}", request.Key, error.what());
    }
}

} // namespace

void ShowPicture(const Ref<>& element, const Picture& picture)
{
    if (!element || !picture)
        return;
    element->Style().SetBackgroundImage(picture);
    element->AddClass(HasPictureClass);
}

void PictureSlot::Fill(Request request)
{
    Clear();
    if (request.Known)
        ShowPicture(_element, request.Known);
    else if (_element && request.Loader && !request.Key.empty())
        LazyLoadImage(_element, std::move(request), _wanted.Token()).Forget();
}

void PictureSlot::Clear()
{
    _wanted.Renew();
    if (!_element)
        return;
    _element->Style().Clear(Property::BackgroundImage);
    _element->RemoveClass(HasPictureClass);
}

Picture PictureSlot::Current() const
{
    // Without the class, a resolved image could be the sheet's own.
    return _element && _element->HasClass(HasPictureClass) ? _element->Resolved().BackgroundImage.Picture : nullptr;
}

} // namespace ViviruZI::UI
