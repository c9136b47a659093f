#include "Engine/Window/Drivers.h"

#include "Core/Text/Strings.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <epoxy/egl.h>

#include <dlfcn.h>
#include <link.h>

#include <thread>
#include <utility>

namespace ViviruZI::Engine {

void KeepDriversLoaded()
{
    std::vector<std::string> libraries;
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void* names) {
            static_cast<std::vector<std::string>*>(names)->emplace_back(library->dlpi_name);
            return 0;
        },
        &libraries);
    for (const std::string& library : libraries)
        for (const char* driver : {"_dri.so", "_mesa.so", "libgallium", "libopenxr_"})
            if (Contains(library, driver))
                dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

void KeepGlxLibraryLoaded()
{
    // Whenever it resolves a GL function, the dispatcher asks the loader whether the GLX library is loaded, to learn
    // whether the current context is GLX's. With an EGL context nothing else loads that library, so each first call of
    // a function searched the library path under the loader's lock.
    static void* const library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    (void)library;
}

namespace {

std::jthread ahead;
bool eventsStartedAhead = false;

/// EGL binds a screen's driver when a display is first initialised. A software rasteriser's driver, tens of megabytes
/// with its compiler, takes most of the time that a window takes to open; once loaded it stays for the window's own
/// connection.
void LoadGraphicsDriver()
{
    KeepGlxLibraryLoaded();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const EGLDisplay egl = eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_KHR, display, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (egl != EGL_NO_DISPLAY && eglInitialize(egl, &major, &minor)) {
        KeepDriversLoaded();
        eglTerminate(egl);
    }
    XCloseDisplay(display);
}

} // namespace

void LoadGraphicsDriverAhead()
{
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (ahead.joinable() || !SDL_getenv("DISPLAY") || (driver && std::string_view(driver) != "x11"))
        return;
    // SDL's first start connects to the session bus, which opens a library and may start a helper. While the driver
    // loads, the loader's lock holds both up, and with them the window; so that comes first.
    eventsStartedAhead = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    // This connection and the window's then live on two threads.
    XInitThreads();
    ahead = std::jthread(LoadGraphicsDriver);
}

void AwaitGraphicsDriver()
{
    if (ahead.joinable())
        ahead.join();
    // The window's video holds the events from now on.
    if (std::exchange(eventsStartedAhead, false))
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace ViviruZI::Engine
