/*
 * Wraps GStreamer's start-up, element making and pad probing, and runs pipeline teardowns on
 * threads of their own. `MakeElement` and `MakeChain` start GStreamer themselves, while the other
 * helpers work on objects that already exist. Teardowns share one process-wide list of threads,
 * which `TearDownLater` adds to and `WaitForTeardowns` empties.
 */
#include "Engine/Rtc/GstSupport.h"

#include "Engine/Rtc/GstLibraries.h"
#include "Engine/Rtc/RtcTypes.h"

#include <list>
#include <mutex>
#include <thread>

namespace ViviruZI::Engine::Detail {

void EnsureGstreamer()
{
    // If opening the libraries throws, the flag stays unset and the next caller tries again.
    // Callers that arrive during the first run wait for it to end.
    static std::once_flag started;
    std::call_once(started, [] {
        OpenGstreamerLibraries();
        gst_init(nullptr, nullptr);
    });
}

GstElement* MakeElement(const char* factory, const char* name)
{
    EnsureGstreamer();
    auto* element = gst_element_factory_make(factory, name);
    if (!element)
        throw RtcError(std::string("the media stack has no '") + factory + "': is its GStreamer plug-in installed?");
    return element;
}

GstElement* MakeChain(const std::string& description)
{
    EnsureGstreamer();
    GError* error = nullptr;
    auto* bin = gst_parse_bin_from_description(description.c_str(), true, &error);
    if (!bin) {
        std::string reason = error ? error->message : "it does not parse";
        if (error)
            g_error_free(error);
        throw RtcError("the media stack cannot make '" + description + "': " + reason);
    }
    // The parser can return a bin and still set an error, for a problem it could recover from. The
    // bin is kept and only the error is freed.
    if (error)
        g_error_free(error);
    return bin;
}

namespace {

/// The threads that take pipelines down; finished ones are joined as new ones start, the rest at exit.
class Teardowns {
public:
    ~Teardowns() { WaitForAll(); }

    void Start(std::function<void()> work)
    {
        std::lock_guard lock(_lock);
        // Joining under the lock is brief here: `Done` is set after the work has returned, so the
        // thread has nothing left but to end.
        std::erase_if(_running, [](Running& running) {
            if (!running.Done->load())
                return false;
            running.Thread.join();
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        _running.push_back({std::thread([work = std::move(work), done] {
                                work();
                                *done = true;
                            }),
                            done});
    }

    void WaitForAll()
    {
        // The list is taken out under the lock and joined outside it, so that `Start` does not
        // block for as long as the slowest teardown. Work started after the swap is left for a
        // later call.
        std::list<Running> running;
        {
            std::lock_guard lock(_lock);
            running.swap(_running);
        }
        for (auto& each : running)
            each.Thread.join();
    }

private:
    struct Running {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };

    std::mutex _lock;
    std::list<Running> _running; // guarded by _lock
};

Teardowns& AllTeardowns()
{
    // Made on first use; its destructor joins what is left when the program exits.
    static Teardowns teardowns;
    return teardowns;
}

} // namespace

std::string_view NickOf(GObject* object, const char* property)
{
    auto* spec = g_object_class_find_property(G_OBJECT_GET_CLASS(object), property);
    // An unknown property and one that is not an enumeration both give an empty view, before
    // `g_object_get` writes into an integer.
    if (!spec || !G_IS_PARAM_SPEC_ENUM(spec))
        return {};
    gint value = 0;
    g_object_get(object, property, &value, nullptr);
    const auto* found = g_enum_get_value(G_PARAM_SPEC_ENUM(spec)->enum_class, value);
    return found ? found->value_nick : "";
}

void TearDownLater(std::function<void()> work)
{
    AllTeardowns().Start(std::move(work));
}

void WaitForTeardowns()
{
    AllTeardowns().WaitForAll();
}

std::string_view FactoryNameOf(GstElement* element)
{
    auto* factory = gst_element_get_factory(element);
    return factory ? std::string_view(GST_OBJECT_NAME(factory)) : std::string_view();
}

void WatchBuffers(GstElement* element, const char* padName, GstPadProbeCallback watch, gpointer data,
                  GDestroyNotify release)
{
    if (auto* pad = gst_element_get_static_pad(element, padName)) {
        gst_pad_add_probe(pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                          watch, data, release);
        gst_object_unref(pad);
    }
}

} // namespace ViviruZI::Engine::Detail
