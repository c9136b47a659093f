#include "Engine/Device/Simulated/HostMachine.h"

#include "Core/Crypto/Hashes.h"
#include "Core/Text/Strings.h"

#include <SDL.h>

#include <fstream>
#include <stdexcept>

namespace ViviruZI::Engine::HostMachine {

std::string Identifier(std::string_view salt)
{
    std::string machine;
    std::ifstream("/etc/machine-id") >> machine;
    return HmacSha256Hex("nuvaro-player " + machine, salt).substr(0, 32);
}

std::string LanguageCode()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const std::string_view locale = value;
        const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
        return language.size() == 2 ? ToLower(language) : "";
    }
    return "";
}

int MemoryMegabytes()
{
    return SDL_GetSystemRAM();
}

std::optional<float> BatteryLevel()
{
    int percent = -1;
    SDL_GetPowerInfo(nullptr, &percent);
    return percent < 0 ? std::nullopt : std::optional(static_cast<float>(percent) / 100);
}

void OpenInBrowser(const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) != 0)
        throw std::runtime_error(SDL_GetError());
}

} // namespace ViviruZI::Engine::HostMachine
