#include "Conditions.h"

#include <charconv>
#include <sstream>

namespace ViviruZI::NetworkLab {
namespace {

bool Number(std::string_view text, double& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<std::string> Conditions::Read(const std::string& words)
{
    Conditions read = *this;
    std::istringstream stream(words);
    for (std::string word; stream >> word;) {
        const auto equals = word.find('=');
        if (equals == std::string::npos)
            return word;
        const auto name = word.substr(0, equals);
        const std::string_view value = std::string_view(word).substr(equals + 1);
        double number = 0;
        if (name == "loss" && Number(value, number) && number >= 0 && number <= 1)
            read.Loss = number;
        else if (name == "delay" && Number(value, number) && number >= 0)
            read.DelayMs = number;
        else if (name == "jitter" && Number(value, number) && number >= 0)
            read.JitterMs = number;
        else if (name == "order" && (value == "keep" || value == "any"))
            read.KeepOrder = value == "keep";
        else if (double count = 0, bytes = 0; name == "drop" && value.find(':') != std::string_view::npos &&
                                              Number(value.substr(0, value.find(':')), count) &&
                                              Number(value.substr(value.find(':') + 1), bytes) && count >= 0)
            read.DropCount = static_cast<int>(count), read.DropMinBytes = static_cast<int>(bytes);
        else
            return word;
    }
    *this = read;
    return std::nullopt;
}

} // namespace ViviruZI::NetworkLab
