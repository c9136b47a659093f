#include "Core/Net/GlibThread.h"

#include <glib.h>

#include <thread>

namespace ViviruZI::inline Core::Detail::GlibThread {
namespace {

struct Runner {
    Runner() : ContextHandle(g_main_context_new()), Loop(g_main_loop_new(ContextHandle, false))
    {
        std::thread([this] {
            g_main_context_push_thread_default(ContextHandle);
            g_main_loop_run(Loop);
        }).detach();
    }

    GMainContext* ContextHandle;
    GMainLoop* Loop;
};

Runner& TheRunner()
{
    // Never destroyed: sockets may still close on it while the program exits.
    static auto* runner = new Runner();
    return *runner;
}

} // namespace

void Invoke(std::function<void()> action)
{
    auto* held = new std::function<void()>(std::move(action));
    g_main_context_invoke_full(
        TheRunner().ContextHandle, G_PRIORITY_DEFAULT,
        [](gpointer data) {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

} // namespace ViviruZI::inline Core::Detail::GlibThread
