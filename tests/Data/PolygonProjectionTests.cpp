/*
 * Checks how yaw and pitch corners become a flat outline, and when they give none. Project returns
 * an optional holding the outline's size, corners, centre and widest angle from that centre, and
 * FitsOnePlane then judges that angle.
 */
#include "Data/Conversion/PolygonProjection.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using PolygonProjection::Project;

TEST(PolygonProjection, GivesUpOnWhatNoPlaneCanHold)
{
    // Refused in turn: two corners, a ring right round the horizon, corners 85 degrees off centre
    // and a NaN.
    EXPECT_FALSE(Project({{0, 0}, {10, 0}}));
    EXPECT_FALSE(Project({{0, 0}, {120, 0}, {240, 0}}));
    EXPECT_FALSE(Project({{-85, 0}, {0, 0}, {85, 0}}));
    EXPECT_FALSE(Project({{0, 0}, {10, 0}, {NAN, 5}}));
}

TEST(PolygonProjection, MeasuresFromTheTopLeftCorner)
{
    const HotspotPolygon square = Project({{-30, 30}, {30, 30}, {30, -30}, {-30, -30}}).value();
    // The width is 2 * tan(30). Each corner is also 30 degrees to the side, so the height is 2 *
    // tan(30) / cos(30).
    EXPECT_NEAR(square.WidthUnits, 1.1547, 1e-4);
    EXPECT_NEAR(square.HeightUnits, 1.3333, 1e-4);
    const HotspotPoint corners[] = {{0, 0}, {1.1547f, 0}, {1.1547f, 1.3333f}, {0, 1.3333f}};
    for (std::size_t index = 0; index < std::size(corners); ++index) {
        EXPECT_NEAR(square.PlanePoints.at(index).X, corners[index].X, 1e-4) << index;
        EXPECT_NEAR(square.PlanePoints.at(index).Y, corners[index].Y, 1e-4) << index;
    }
    EXPECT_NEAR(square.MaxVertexAngleDegrees, 41.41, 1e-2);
}

TEST(PolygonProjection, CentresAcrossTheSeamAndAroundTheZenith)
{
    const HotspotPolygon behind = Project({{170, 0}, {-170, 0}, {180, 10}}).value();
    EXPECT_NEAR(std::abs(behind.CentreYawDegrees), 180, 1e-3);
    EXPECT_NEAR(behind.CentrePitchDegrees, 5.0125, 1e-3);

    const HotspotPolygon above = Project({{0, 80}, {120, 80}, {240, 80}}).value();
    EXPECT_NEAR(above.CentreYawDegrees, 0, 1e-3);
    // The middle of the projected extent counts, not the corners' average, which would be the
    // zenith at 90.
    EXPECT_NEAR(above.CentrePitchDegrees, 87.476, 1e-3);
    EXPECT_NEAR(above.MaxVertexAngleDegrees, 11.47, 1e-2);
}

TEST(PolygonProjection, OnePlaneHoldsUpTo75Degrees)
{
    const HotspotPolygon wide = Project({{-80, 0}, {0, 0}, {80, 0}}).value();
    EXPECT_NEAR(wide.WidthUnits, 11.3426, 1e-3);
    EXPECT_FALSE(wide.FitsOnePlane());
    EXPECT_TRUE(HotspotPolygon{.MaxVertexAngleDegrees = 75}.FitsOnePlane());
    // A NaN angle must not pass, so the limit can't be written as "not above 75".
    EXPECT_FALSE(HotspotPolygon{.MaxVertexAngleDegrees = NAN}.FitsOnePlane());
}

} // namespace
} // namespace ViviruZI::Testing
