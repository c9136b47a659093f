#pragma once

#include <string>

namespace ViviruZI::inline Core {

/// Opens a library with the loader's own `dlopen`, its functions bound now and kept to itself; null, with the
/// loader's reason in `reason`, when it cannot.
void* OpenWithLoader(const char* file, std::string& reason);

/// A shared library that is opened the first time one of its functions is called rather than when the program starts,
/// so that a start which does not need it does not pay for binding it and the libraries it brings in.
struct LazyLibrary {
    /// The name the loader looks for, with the major version: "libcurl.so.4".
    const char* File;
    /// What it is to the program, for the messages: "HTTP library".
    const char* Kind;
    /// Throws the error that the library's callers expect, with the message given.
    void (*Fail)(const std::string& message);
    /// Opens the file and returns the loader's handle of it, or null with the reason in `reason`.
    void* (*Open)(const char* file, std::string& reason) = OpenWithLoader;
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
/// A stand-in that passes its arguments on as they are, given the types of its parameters:
/// NUVARO_FORWARD(Library, int, f, const char*, int).
#define NUVARO_FORWARD(library, result, function, ...)                                                                 \
    NUVARO_APPLY(NUVARO_FORWARD_, library, result, function, NUVARO_SIGNATURE(__VA_ARGS__))
#define NUVARO_FORWARD_(library, result, function, parameters, arguments)                                              \
    NUVARO_STAND_IN result function parameters                                                                         \
    {                                                                                                                  \
        return NUVARO_REAL(library, function) arguments;                                                               \
    }
#define NUVARO_APPLY(macro, ...) macro(__VA_ARGS__)
#define NUVARO_SIGNATURE(...) NUVARO_APPLY(NUVARO_JOIN, NUVARO_SIGNATURE_, NUVARO_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define NUVARO_JOIN(a, b) a##b
#define NUVARO_COUNT(...) NUVARO_COUNT_(__VA_ARGS__ __VA_OPT__(, ) 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define NUVARO_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, count, ...) count
// The parameters, named, and the arguments that pass them on.
#define NUVARO_SIGNATURE_0() (), ()
#define NUVARO_SIGNATURE_1(A) (A a), (a)
#define NUVARO_SIGNATURE_2(A, B) (A a, B b), (a, b)
#define NUVARO_SIGNATURE_3(A, B, C) (A a, B b, C c), (a, b, c)
#define NUVARO_SIGNATURE_4(A, B, C, D) (A a, B b, C c, D d), (a, b, c, d)
#define NUVARO_SIGNATURE_5(A, B, C, D, E) (A a, B b, C c, D d, E e), (a, b, c, d, e)
#define NUVARO_SIGNATURE_6(A, B, C, D, E, F) (A a, B b, C c, D d, E e, F f), (a, b, c, d, e, f)
#define NUVARO_SIGNATURE_7(A, B, C, D, E, F, G) (A a, B b, C c, D d, E e, F f, G g), (a, b, c, d, e, f, g)
#define NUVARO_SIGNATURE_8(A, B, C, D, E, F, G, H) (A a, B b, C c, D d, E e, F f, G g, H h), (a, b, c, d, e, f, g, h)
