#pragma once

#include <optional>
#include <string>
#include <string_view>

/// What a simulated device borrows from the computer that it runs on.
namespace ViviruZI::Engine::HostMachine {

/// 32 hexadecimal digits that stand for this machine and `salt`, without giving the machine's own id away.
std::string Identifier(std::string_view salt);

/// From the locale in the environment; empty for none.
std::string LanguageCode();

int MemoryMegabytes();
std::optional<float> BatteryLevel();

/// Hands an address to the desktop. Throws when that cannot be started.
void OpenInBrowser(const std::string& url);

} // namespace ViviruZI::Engine::HostMachine
