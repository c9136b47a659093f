#pragma once

#include <string>

namespace ViviruZI::inline Core {

/// A shared library that is opened the first time one of its functions is called rather than when the program starts,
/// so that a start which does not need it does not pay for binding it and the libraries it brings in.
struct LazyLibrary {
    /// The name the loader looks for, with the major version: "libcurl.so.4".
    const char* File;
    /// What it is to the program, for the messages: "HTTP library".
    const char* Kind;
    /// Throws the error that the library's callers expect, with the message given.
    void (*Fail)(const std::string& message);
};

/// Throws through `library.Fail`, with a message that names the library, when it cannot be opened.
void* OpenLibrary(const LazyLibrary& library);
/// Throws through `library.Fail` when the opened library has no function of that name.
void* FindFunction(const LazyLibrary& library, void* handle, const char* name);

template <const LazyLibrary& Library>
void* LibraryHandle()
{
    static void* const handle = OpenLibrary(Library);
    return handle;
}

/// The library's own function that the stand-in `Function` is named after, found once.
template <auto Function, const LazyLibrary& Library>
decltype(Function) RealFunction(const char* name)
{
    static const auto real =
        reinterpret_cast<decltype(Function)>(FindFunction(Library, LibraryHandle<Library>(), name));
    return real;
}

} // namespace ViviruZI::inline Core

/// Defines a function that stands in for the library's own of the same name, so that the compiler checks its signature
/// against the library's header. Stand-ins are hidden, so that the libraries' calls among themselves go straight to
/// each other.
#define NUVARO_STAND_IN extern "C" __attribute__((visibility("hidden")))
/// The library's function that the stand-in of this name calls.
#define NUVARO_REAL(library, function) ::ViviruZI::Core::RealFunction<function, library>(#function)
