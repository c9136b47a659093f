#pragma once

#include "UI/ViewTypes.h"

#include <memory>

namespace ViviruZI::UI {

/// The frame of every popup: an overlay over its host, and in it a container that slides or fades in and out.
///
/// Make a popup with `std::make_shared` and `Show` it in the same frame. From then on its elements keep it alive, so
/// the caller need not. It is used once and answers once: while it leaves, it ignores all input. Every call is
/// harmless after it has gone.
class Popup : public std::enable_shared_from_this<Popup> {
public:
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;
    virtual ~Popup();

    /// The overlay.
    Ref<> Root() const { return _overlay; }
    /// Until it has been answered or removed, or its host has gone.
    bool IsOpen() const { return _state == State::Open && _overlay; }

    /// `safeAreaBottom` keeps the content clear of the system's bar.
    void Show(const Ref<>& parent, float safeAreaBottom);
    /// Runs `onDismiss` and starts the exit.
    void Remove();

protected:
    /// `block` starts the classes of the popup's parts, such as "confirm-popup" for "confirm-popup__container".
    Popup(std::string block, Action onDismiss);

    const Ref<>& Container() const { return _container; }

    /// Appends a part of the popup with the class `block__part`.
    template <class T = Element, class... Args>
    Ref<T> AddPart(const Ref<>& parent, const char* part, Args&&... args) const
    {
        return parent->Add(Make<T>(std::forward<Args>(args)...)).WithClass(_block + "__" + part);
    }
    /// A title and, beside it, the button `<button>-btn` with its label `<button>-label`.
    void AddHeader(const Ref<>& parent, const char* part, std::string title, const std::string& button,
                   std::string buttonText, Action onButton) const;
    /// Does nothing for an empty text.
    Ref<Label> AddParagraph(const Ref<>& parent, const char* part, const std::string& text) const;
    static void AddSpacer(const Ref<>& parent, float height);

    /// Reports the user's answer and closes.
    void Close(const Action& report);
    /// A handler that does so.
    Action Closing(Action report);
    /// Without this, a tap beside the container is ignored.
    void OnOverlayTap(Action action);
    /// Runs a step of the popup later, unless it has closed by then.
    void Later(std::chrono::milliseconds delay, Action step);
    /// The entrance has begun.
    virtual void OnEntered() {}
    /// What has the focus as the popup opens, such as the current choice, so that the keys start from there.
    void FocusOnOpening(Ref<> element) { _firstFocus = std::move(element); }

private:
    enum class State { Open, Answered, Leaving };

    void SetEntered(bool entered);

    std::string _block;
    Action _onDismiss;
    Ref<> _overlay;
    Ref<> _container;
    Ref<> _firstFocus;
    State _state = State::Open;
};

} // namespace ViviruZI::UI
