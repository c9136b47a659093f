/*
 * Hooks the signal that bins raise for a new element, holds the first one whose factory matches,
 * and posts an error in its name when told to. The hook runs on whichever thread adds the element,
 * so the shared state is read and written under its lock. After Fail, a weak reference on the
 * element reports its destruction through Gone.
 */
#include "Engine/Support/FailingElement.h"

#include <gst/gst.h>

#include <mutex>
#include <stdexcept>

namespace ViviruZI::Engine::Testing {

struct FailingElement::State {
    std::string Factory;
    std::mutex Lock;
    GstElement* Caught = nullptr; // guarded by Lock; a reference of ours until it fails
    std::string Name;             // guarded by Lock
    bool Failed = false;          // guarded by Lock
    bool Gone = false;            // guarded by Lock
};

namespace {

// "deep-element-added" is raised by every bin above a new element, on the thread that adds it.
gboolean OnElementAdded(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
{
    auto& state = *static_cast<FailingElement::State*>(data);
    // The values are the bin that emits, the bin that was added to and the element. Returning TRUE
    // keeps the hook installed for later emissions.
    if (count < 3)
        return TRUE;
    auto* element = GST_ELEMENT(g_value_get_object(&values[2]));
    auto* factory = element ? gst_element_get_factory(element) : nullptr;
    if (!factory || state.Factory != GST_OBJECT_NAME(factory))
        return TRUE;
    const std::scoped_lock lock(state.Lock);
    // The same element arrives once for each bin above it, so later calls must neither take a
    // second reference nor replace the first catch.
    if (!state.Caught && !state.Failed) {
        state.Caught = GST_ELEMENT(gst_object_ref(element));
        state.Name = GST_OBJECT_NAME(element);
    }
    return TRUE;
}

} // namespace

FailingElement::FailingElement(std::string factory) : _state(std::make_shared<State>())
{
    _state->Factory = std::move(factory);
    gst_init(nullptr, nullptr);
    // GObject registers a class's signals when the class is first initialised. Without this
    // reference the lookup below could find no signal to hook.
    _binClass = g_type_class_ref(GST_TYPE_BIN);
    _hook = g_signal_add_emission_hook(g_signal_lookup("deep-element-added", GST_TYPE_BIN), 0, OnElementAdded,
                                       _state.get(), nullptr);
}

FailingElement::~FailingElement()
{
    g_signal_remove_emission_hook(g_signal_lookup("deep-element-added", GST_TYPE_BIN), _hook);
    g_type_class_unref(_binClass);
    const std::scoped_lock lock(_state->Lock);
    if (_state->Caught)
        gst_object_unref(_state->Caught);
}

std::optional<std::string> FailingElement::Name() const
{
    const std::scoped_lock lock(_state->Lock);
    return _state->Caught || _state->Failed ? std::optional(_state->Name) : std::nullopt;
}

void FailingElement::Fail(const std::string& message)
{
    GstElement* element = nullptr;
    {
        const std::scoped_lock lock(_state->Lock);
        // Takes over the reference under the lock, so the destructor will not release it again,
        // and leaves the posting to happen outside the lock.
        element = std::exchange(_state->Caught, nullptr);
        _state->Failed = element != nullptr;
    }
    if (!element)
        throw std::logic_error("no " + _state->Factory + " has been taken in to fail");
    // The state outlives this object for as long as the element does.
    g_object_weak_ref(
        G_OBJECT(element),
        [](gpointer data, GObject*) {
            auto* held = static_cast<std::shared_ptr<State>*>(data);
            {
                // The lock must be released before the delete below, which may drop the last share
                // of the state and the mutex with it.
                const std::scoped_lock lock((*held)->Lock);
                (*held)->Gone = true;
            }
            delete held;
        },
        new std::shared_ptr<State>(_state));
    // What GST_ELEMENT_ERROR posts.
    auto* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_DECODE, message.c_str());
    gst_element_post_message(element, gst_message_new_error(GST_OBJECT_CAST(element), error, nullptr));
    g_error_free(error);
    // Our reference keeps the element alive through the post. It may be the last one, so the weak
    // reference has to be in place before this.
    gst_object_unref(element);
}

bool FailingElement::IsGone() const
{
    const std::scoped_lock lock(_state->Lock);
    return _state->Gone;
}

} // namespace ViviruZI::Engine::Testing
