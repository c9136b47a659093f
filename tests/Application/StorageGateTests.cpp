/*
 * Lets a simulated Android device come up without its external storage and checks that the gate
 * holds back, reports the wait after a while, and sets the storage root once the folder appears.
 */
#include "Application/Bootstrap/StorageGate.h"
#include "Core/ScopeExit.h"
#include "Engine/Device/Device.h"
#include "Engine/Support/TestRuntime.h"
#include "Utils/AppStorage.h"

#include <gtest/gtest.h>

namespace ViviruZI::Application {
namespace {

// Reports no external folder until a test fills in External, as if the storage were mounted late.
struct LateStorage : Engine::IAndroidStorage {
    std::optional<std::filesystem::path> ExternalFilesDir() const override { return External; }
    std::filesystem::path FilesDir() const override { return "/internal"; }
    std::int64_t AvailableBytes(const std::filesystem::path&) const override { return 0; }

    std::optional<std::filesystem::path> External;
};

TEST(StorageGate, WaitsForTheExternalStorageAndSaysSoAfterAMoment)
{
    Testing::TestRuntime engine;
    // The root is global, so it is cleared however the test ends.
    const ScopeExit forgetRoot([] { Utils::AppStorage::SetRoot({}); });
    const auto storage = std::make_shared<LateStorage>();
    Engine::Device::Current().Android().Storage = storage;

    const auto gate = std::make_shared<StorageGate>();
    const auto resolved = gate->ResolveAsync();
    engine.Advance(1s);
    // One second is too short to count as waiting; at four seconds in total it does.
    EXPECT_FALSE(gate->IsWaiting());
    engine.Advance(3s);
    EXPECT_TRUE(gate->IsWaiting());
    EXPECT_FALSE(resolved.IsCompleted());

    storage->External = "/external";
    engine.Await(resolved);
    EXPECT_FALSE(gate->IsWaiting());
    EXPECT_EQ(Utils::AppStorage::Root(), "/external");
}

} // namespace

} // namespace ViviruZI::Application
