#include "Application/DeepLink/DeepLinkHandler.h"

#include <gtest/gtest.h>

namespace ViviruZI::Application {
namespace {

const std::string Code = "0123456789abcdef0123456789abcdef";

TEST(DeepLink, IsAnAbsoluteAddressThatEndsInACode)
{
    const std::pair<std::string, std::optional<std::string>> emailByLink[] = {
        {"https://nuvaro.example/login/" + Code, ""},
        {"nuvaro://open/" + Code + "/?x=1&Email=robin%2Bvr%40example.org#top", "robin+vr@example.org"},
        {"https://nuvaro.example/" + Code + "?email=100%", "100%"},
        {"https://nuvaro.example/" + Code + "0", std::nullopt},
        {"https://nuvaro.example/" + Code + "/more", std::nullopt},
        {"https://nuvaro.example/?code=" + Code, std::nullopt},
        {"https://" + Code, std::nullopt},
        {"/login/" + Code, std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, email] : emailByLink) {
        const auto link = DeepLinkHandler::Parse(url);
        EXPECT_EQ(link ? std::optional(link->Email) : std::nullopt, email) << url;
        EXPECT_EQ(link ? link->LongCode : Code, Code) << url;
    }
}

TEST(DeepLink, IsLoggedWithoutItsSecrets)
{
    const auto logged =
        DeepLinkHandler::Redact("https://robin:hunter2@nuvaro.example:8443/login/" + Code + "?email=robin#hunter2");
    EXPECT_TRUE(logged.starts_with("https://nuvaro.example/login/")) << logged;
    for (const auto& secret : {Code, std::string("robin"), std::string("hunter2")})
        EXPECT_EQ(logged.find(secret), std::string::npos) << logged;
}

} // namespace

} // namespace ViviruZI::Application
