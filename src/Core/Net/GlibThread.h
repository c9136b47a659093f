#pragma once

#include <functional>

namespace ViviruZI::inline Core::Detail {

/// The one thread that runs GLib's main context for the sockets and servers of `Core::Net`. It starts with the first
/// call and lives as long as the program.
namespace GlibThread {

/// Runs the action on that thread, soon, in the order given.
void Invoke(std::function<void()> action);

} // namespace GlibThread

} // namespace ViviruZI::inline Core::Detail
