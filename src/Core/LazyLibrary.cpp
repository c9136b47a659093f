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

void* OpenWithLoader(const char* file, std::string& reason)
{
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        reason = dlerror();
    return handle;
}

void* OpenLibrary(const LazyLibrary& library)
{
    std::string reason;
    void* handle = library.Open(library.File, reason);
    if (!handle)
        Fail(library, fmt::format("The {} {} cannot be opened: {}", library.Kind, library.File, reason));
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
