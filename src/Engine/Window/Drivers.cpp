#include "Engine/Window/Drivers.h"

#include "Core/Text/Strings.h"

#include <dlfcn.h>
#include <link.h>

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
