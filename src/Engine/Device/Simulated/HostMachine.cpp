/*
 * Answers a simulated device's questions from the computer itself, by way of a system file,
 * environment variables and SDL.
 */
#include "Engine/Device/Simulated/HostMachine.h"

#include "Core/Crypto/Hashes.h"
#include "Core/Text/Strings.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace ViviruZI::Engine::HostMachine {

std::string Identifier(std::string_view salt)
{
    std::string machine;
    std::ifstream("/etc/machine-id") >> machine;
    // Without a readable id file `machine` stays empty, and the result then depends on the salt
    // alone.
    return HmacSha256Hex("nuvaro-player " + machine, salt).substr(0, 32);
}

std::string LanguageCode()
{
    const auto read = [](const char* variable) {
        return std::string(std::getenv(variable) ? std::getenv(variable) : "");
    };
    std::string locale;
    // The first variable that is set and not empty wins; with none, `locale` ends up empty.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!(locale = read(variable)).empty())
            break;

    // In gettext's order: the list in LANGUAGE first, unless the locale has been set to plain C.
    std::vector<std::string> choices;
    if (locale != "C" && locale != "POSIX")
        choices = Split(read("LANGUAGE"), ':');
    choices.push_back(locale);
    for (const std::string_view choice : choices) {
        const std::string_view language = choice.substr(0, choice.find_first_of("_-.@"));
        // `de_DE.UTF-8` is cut to `de` and accepted, while `C` or a three-letter code is passed
        // over for the next choice.
        if (language.size() == 2)
            return ToLower(language);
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
    // SDL gives -1 when it cannot tell the charge, which becomes no value instead of a level.
    return percent < 0 ? std::nullopt : std::optional(static_cast<float>(percent) / 100);
}

void OpenInBrowser(const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) != 0)
        throw std::runtime_error(SDL_GetError());
}

} // namespace ViviruZI::Engine::HostMachine
