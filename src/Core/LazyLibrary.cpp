#include "Core/LazyLibrary.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <stdexcept>

namespace ViviruZI::inline Core {
namespace {

[[noreturn]] void Fail(const LazyLibrary& library, const std::string& message)
{
    library.Fail(message);
    throw std::runtime_error(message);
}

} // namespace

void* OpenLibrary(const LazyLibrary& library)
{
    void* handle = dlopen(library.File, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        Fail(library, fmt::format("The {} {} cannot be opened: {}", library.Kind, library.File, dlerror()));
    return handle;
}

void* FindFunction(const LazyLibrary& library, void* handle, const char* name)
{
    void* function = dlsym(handle, name);
    if (!function)
        Fail(library, fmt::format("The {} {} has no {}", library.Kind, library.File, name));
    return function;
}

} // namespace ViviruZI::inline Core
