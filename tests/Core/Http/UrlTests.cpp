#include "Core/Http/Url.h"

#include <gtest/gtest.h>

namespace ViviruZI::Testing {
namespace {

TEST(Url, ReadsPlainAndUnusualAddressesAlike)
{
    struct Case {
        const char* Text;
        const char* Whole;
        const char* Host;
        const char* Origin;
    };
    const Case cases[] = {
        {"http://127.0.0.1:4000/graphql", "http://127.0.0.1:4000/graphql", "127.0.0.1", "http://127.0.0.1:4000"},
        {"https://example.com", "https://example.com/", "example.com", "https://example.com"},
        {"https://example.com:443/a", "https://example.com:443/a", "example.com", "https://example.com:443"},
        {"http://127.1/", "http://127.0.0.1/", "127.0.0.1", "http://127.0.0.1"},
        {"http://example.com:0080/", "http://example.com:80/", "example.com", "http://example.com:80"},
        {"HTTP://Example.COM/a b/\u00e9", "http://Example.COM/a%20b/%c3%a9", "Example.COM", "http://Example.COM"},
        {"http://a/b/../c?d e", "http://a/c?d+e", "a", "http://a"},
        {"http://user@host:/x", "http://user@host/x", "host", "http://host"},
    };
    for (const auto& [text, whole, host, origin] : cases) {
        const auto url = Url::Parse(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->Text, whole) << text;
        EXPECT_EQ(url->Host, host) << text;
        EXPECT_EQ(url->Origin, origin) << text;
    }
}

TEST(Url, RefusesRelativeMalformedAndOtherAddresses)
{
    for (const char* text : {"", "/graphql", "ftp://a/", "http://a:65536/", "http://a:-1/", "http://"})
        EXPECT_FALSE(Url::Parse(text)) << text;
}

} // namespace
} // namespace ViviruZI::Testing
