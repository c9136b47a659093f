#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "UI/LogCategories.h"
#include "UI/ViewTypes.h"

#include <string_view>

namespace ViviruZI::UI {

/// Fetches the picture for a key, such as an address or a client id. It may give none, fail, or be cancelled.
using PictureLoader = std::function<Task<Picture>(std::string key, CancellationToken token)>;

/// Makes a picture the element's background and gives it the class "has-picture". Without a picture or an element
/// nothing changes.
void ShowPicture(const Ref<>& element, const Picture& picture);

/// An element whose picture arrives late, and which may meanwhile have been given to something else. Only the latest
/// request can paint it.
class PictureSlot {
public:
    struct Request {
        std::string Key;
        PictureLoader Loader;
        /// Shown at once in place of loading.
        Picture Known;
        /// Takes the picture for later. With it, the load runs on even when the slot no longer wants it.
        Callback<Picture> Keep;
        /// Who asks: the warning when the load fails goes under its category.
        Log::Category Owner = Logs::Plain;
    };

    explicit PictureSlot(Ref<> element = {}) : _element(std::move(element)) {}
    PictureSlot(const PictureSlot&) = delete;
    PictureSlot& operator=(const PictureSlot&) = delete;
    ~PictureSlot() { _wanted.Cancel(); }

    /// Empties the slot, and loads when there is a key and a loader.
    void Fill(Request request);
    /// Gives up the load and returns to the sheet's background.
    void Clear();

    Picture Current() const;

private:
    Ref<> _element;
    CancellationTokenSource _wanted;
};

} // namespace ViviruZI::UI
