#include "Core/Support/LocalPlatform.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ViviruZI::Testing {
namespace {

TEST(LocalPlatform, AnswersAdminCallsAndThrowsOnRefusedOnes)
{
    const LocalPlatform platform;
    platform.Post("faults", R"({"operation":"Clients","type":"drop"})");
    EXPECT_EQ(platform.Get("faults"), R"([{"operation":"Clients","type":"drop"}])");
    platform.Reset();
    EXPECT_EQ(platform.Get("faults"), "[]");
    EXPECT_THROW(platform.Post("faults", R"({"operation":"Clients","type":"dorp"})"), std::runtime_error);
}

} // namespace
} // namespace ViviruZI::Testing
