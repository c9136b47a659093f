#include "StreamKit/PictureSource.h"

#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"
#include "StreamKit/KitSettings.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using StreamKit::KitSettings;
using StreamKit::PictureSource;

// A stream that starts on a view that has stopped changing, as one rebuilt after a wake does, still carries it: frames
// in which nothing changed are not drawn, so the source cannot wait for the next drawing to take its first picture.
TEST(PictureSource, AStreamBegunOnAStillViewCarriesIt)
{
    TestRuntime engine(RuntimeOptions{.Size = PixelSize{200, 100}});
    Node& node = Node::Create("Quad");
    node.SetLocalPosition({0, 0, 2});
    const auto material = Material::Create("Unlit", {});
    material->SetMainColor(Color{1, 0, 0});
    node.Add<MeshRenderer>(Primitives::Quad(), material);
    engine.StepFrames(3);
    const long drawn = engine.Runtime().FramesDrawn();
    engine.StepFrames(3);
    ASSERT_EQ(engine.Runtime().FramesDrawn(), drawn) << "the view is still";

    std::vector<EncodedPicture> pictures;
    const PictureSource source(KitSettings{.Width = 64, .Height = 32, .FramesPerSecond = 25, .BitrateKbps = 200},
                               [&](EncodedPicture picture) { pictures.push_back(std::move(picture)); });
    engine.RunUntil([&] { return !pictures.empty(); }, 2min);
    EXPECT_EQ(engine.Runtime().FramesDrawn(), drawn + 1) << "one drawing for the stream, and no more";
    EXPECT_TRUE(pictures.front().IsKey);
    EXPECT_FALSE(pictures.front().Bytes.empty());
}

} // namespace
} // namespace ViviruZI::Testing
