#include "Engine/Window/Drivers.h"

#include "Core/Text/Strings.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <epoxy/glx.h>

#include <dlfcn.h>
#include <link.h>

#include <thread>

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

namespace {

std::thread ahead;

/// The GL library binds a screen's driver when a display first asks for its configurations. A software rasteriser's
/// driver, tens of megabytes with its compiler, takes most of the time that a window takes to open; once loaded it
/// stays for the window's own connection.
void LoadGraphicsDriver()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int count = 0;
    if (GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count))
        XFree(configs);
    KeepDriversLoaded();
    XCloseDisplay(display);
}

} // namespace

void LoadGraphicsDriverAhead()
{
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (ahead.joinable() || !SDL_getenv("DISPLAY") || (driver && std::string_view(driver) != "x11"))
        return;
    // This connection and the window's then live on two threads.
    XInitThreads();
    ahead = std::thread(LoadGraphicsDriver);
}

void AwaitGraphicsDriver()
{
    if (ahead.joinable())
        ahead.join();
}

} // namespace ViviruZI::Engine
