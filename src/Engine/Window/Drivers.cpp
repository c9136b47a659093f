#include "Engine/Window/Drivers.h"

#include "Core/Text/Strings.h"

#include <dlfcn.h>
#include <link.h>

/// For LeakSanitizer: system libraries that do not free everything they allocate. GStreamer and GLib keep their type
/// system, plug-in registry and thread pools for the life of the program, and a call that ends as the program does is
/// still being taken down, its encryption included.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\nleak:libopenxr_\nleak:libglib-2.0\nleak:libgobject-2.0\n"
           "leak:libgio-2.0\nleak:libgstreamer-1.0\nleak:libgst\nleak:libnice\nleak:libsoup-3.0\n"
           "leak:libcrypto\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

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

} // namespace ViviruZI::Engine
