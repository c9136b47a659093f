/*
 * Checks that a mask built from an image reports any nonzero alpha as opaque and treats
 * coordinates outside 0 to 1 as clear.
 */
#include "Engine/Graphics/Image.h"
#include "Utils/AlphaHitMask.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ViviruZI::Utils {
namespace {

TEST(AlphaHitMaskTest, AnyAlphaCountsAndTheEdgesBelongToThePicture)
{
    // Wider than the grid, with its top right quarter barely visible.
    Engine::Image image(1000, 2);
    EXPECT_TRUE(AlphaHitMask::Build(image).value().IsEmpty());
    for (int x = 500; x < 1000; ++x)
        image.At(x, 0).A = 1;

    const auto mask = AlphaHitMask::Build(image).value();
    EXPECT_FALSE(mask.IsEmpty());
    for (const auto& [u, v] : {std::pair(0.51f, 0.49f), {1, 0}})
        EXPECT_TRUE(mask.IsOpaqueAtNormalized(u, v)) << u << ", " << v;
    // The point 1, 1 lies within the picture but in its transparent lower row; the following pairs
    // are out of range or not a number.
    for (const auto& [u, v] : {std::pair(0.49f, 0.0f), {1, 1}, {1.01f, 0}, {1, -0.01f}, {NAN, 0}})
        EXPECT_FALSE(mask.IsOpaqueAtNormalized(u, v)) << u << ", " << v;
    // An image without pixels yields no mask at all, unlike a transparent one, which yields an
    // empty mask.
    EXPECT_FALSE(AlphaHitMask::Build({}));
}

} // namespace
} // namespace ViviruZI::Utils
