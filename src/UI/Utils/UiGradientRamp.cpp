/*
 * Draws vertical alpha gradients as vertex-coloured meshes that follow an element's rounded
 * corners. The element's class selects a tint and its stops; `Convert` marks the element and
 * registers a drawing callback. Whenever that runs, `Paint` reads the current box and radii,
 * `BuildRows` makes a left and a right vertex for each depth, and neighbouring pairs are joined
 * into triangles.
 */
#include "UI/Utils/UiGradientRamp.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::UI::UiGradientRamp {

namespace {

// Ties a class to a tint and to alpha stops spaced evenly from top to bottom. The span does not
// own the stops, so they need static storage like the arrays below.
struct Spec {
    std::string_view Class;
    Color Tint;
    std::span<const float> Stops;
};

// The last value is repeated, so the lowest of the twenty intervals is fully opaque.
constexpr float BlackStopsDetails[] = {0,      0.053f, 0.105f, 0.158f, 0.211f, 0.263f, 0.316f,
                                       0.368f, 0.421f, 0.474f, 0.526f, 0.579f, 0.632f, 0.684f,
                                       0.737f, 0.789f, 0.842f, 0.895f, 0.947f, 1,      1};
constexpr float BlackStops[] = {0, 254 / 255.0f};
constexpr float WhiteStops[] = {5 / 255.0f,   27 / 255.0f,  48 / 255.0f,  70 / 255.0f,  100 / 255.0f, 123 / 255.0f,
                                143 / 255.0f, 175 / 255.0f, 197 / 255.0f, 218 / 255.0f, 250 / 255.0f};

constexpr Spec Specs[] = {
    {"scenario-details__thumbnail-gradient", Engine::Colors::Black, BlackStopsDetails},
    {"scenario-card__gradient", Engine::Colors::Black, BlackStops},
    {"vr-scroll-gradient-top", Engine::Colors::White, WhiteStops},
    {"vr-scroll-gradient-bottom", Engine::Colors::White, WhiteStops},
    {"vr-cd-scroll-gradient-top", Engine::Colors::White, WhiteStops},
    {"vr-cd-scroll-gradient-bottom", Engine::Colors::White, WhiteStops},
};

constexpr int StepsPerCorner = 10;

/// A corner that the element leaves square takes the rounding of its parent.
CornerRadii RadiiOf(const Element& element)
{
    using Style = Toolkit::ComputedStyle;
    // Each length is resolved against the width of the element it was read from, so an inherited
    // corner uses the parent's width.
    const auto radius = [&](Toolkit::Length Style::* corner) {
        const float own = (element.Resolved().*corner).Of(element.Width());
        const Ref<> parent = element.Parent();
        return own > 0 || !parent ? own : (parent->Resolved().*corner).Of(parent->Width());
    };
    return {radius(&Style::BorderTopLeftRadius), radius(&Style::BorderTopRightRadius),
            radius(&Style::BorderBottomLeftRadius), radius(&Style::BorderBottomRightRadius)};
}

// Gives the sorted distances from the top at which the mesh needs a row: one for each stop, where
// the alpha changes slope, and more inside the corners, where the outline curves. A height of 100
// with two stops gives 0 and 100; a radius of 20 adds 2 to 18 and 82 to 98 in steps of 2. There
// must be at least two stops, which `BuildRows` checks.
std::vector<float> RowDepths(float height, CornerRadii radii, std::size_t stopCount)
{
    std::vector<float> depths;
    for (std::size_t i = 0; i < stopCount; ++i)
        depths.push_back(height * static_cast<float>(i) / static_cast<float>(stopCount - 1));

    // Half the height is the limit, so that the rows of the top and bottom corners stay in their
    // own halves.
    const float radius =
        std::min(std::max({radii.TopLeft, radii.TopRight, radii.BottomLeft, radii.BottomRight}), height / 2);
    for (int i = 1; radius > 0.5f && i < StepsPerCorner; ++i) {
        const float step = radius * static_cast<float>(i) / StepsPerCorner;
        depths.insert(depths.end(), {step, height - step});
    }
    // Neighbouring rows become strips, so unsorted depths would make the strips overlap.
    std::ranges::sort(depths);
    return depths;
}

float AlphaAt(float fraction, std::span<const float> stops)
{
    // With the eleven white stops, a fraction of 0.25 gives position 2.5, halfway between 48 and
    // 70, so 59 / 255.
    const float position = fraction * static_cast<float>(stops.size() - 1);
    // At fraction 1 the position is the last index; stepping back one keeps `below + 1` inside the
    // stops.
    const std::size_t below = std::min(static_cast<std::size_t>(position), stops.size() - 2);
    return std::lerp(stops[below], stops[below + 1], std::min(position - static_cast<float>(below), 1.0f));
}

void Paint(Toolkit::Painter& painter, const Element& element, const Spec& spec)
{
    const auto vertices = BuildRows(painter.ContentBox(), RadiiOf(element), spec.Tint, spec.Stops);
    std::vector<std::uint32_t> indices;
    // Even indices are left vertices and odd ones right, so the first strip is the triangles 0 1 2
    // and 2 1 3.
    for (std::uint32_t left = 0; left + 3 < vertices.size(); left += 2)
        indices.insert(indices.end(), {left, left + 1, left + 2, left + 2, left + 1, left + 3});
    painter.DrawMesh(vertices, indices);
}

bool Convert(const Ref<>& element)
{
    // The mark keeps a second pass from adding the same gradient twice.
    if (!element || element->HasClass(ConvertedClass))
        return false;

    const auto spec = std::ranges::find_if(Specs, [&](const Spec& each) { return element->HasClass(each.Class); });
    if (spec == std::end(Specs))
        return false;

    element->AddClass(ConvertedClass);
    // `spec` points into a static table, so it stays valid for as long as the callback lives.
    element->AddDrawing([element, spec](Toolkit::Painter& painter) { Paint(painter, *element, *spec); });
    return true;
}

} // namespace

void Attach(const Ref<>& element)
{
    Convert(element);
}

int ConvertIn(const Ref<>& root)
{
    // The predicate does the converting, so the count covers only elements newly converted in this
    // pass.
    return root ? static_cast<int>(std::ranges::count_if(root->FindAll(), Convert)) : 0;
}

float Inset(float distanceFromEdge, float radius)
{
    if (radius <= 0 || distanceFromEdge >= radius)
        return 0;
    // Circle equation: with radius 10 and distance 4 this is 6, and the side moves in by 10 - 8 =
    // 2. At distance 0 it moves in by the whole radius.
    const float fromCentre = radius - distanceFromEdge;
    return radius - std::sqrt(std::max(0.0f, radius * radius - fromCentre * fromCentre));
}

std::vector<Toolkit::ColoredVertex> BuildRows(const Toolkit::Rect& box, CornerRadii radii, Color color,
                                              std::span<const float> stops)
{
    // A single stop would make `RowDepths` divide by zero.
    if (box.Width <= 0 || box.Height <= 0 || stops.size() < 2)
        return {};

    std::vector<Toolkit::ColoredVertex> vertices;
    for (const float fromTop : RowDepths(box.Height, radii, stops.size())) {
        const float fromBottom = box.Height - fromTop;
        const float left = box.X + std::max(Inset(fromTop, radii.TopLeft), Inset(fromBottom, radii.BottomLeft));
        const float right =
            box.Right() - std::max(Inset(fromTop, radii.TopRight), Inset(fromBottom, radii.BottomRight));
        const Color tint = color.WithAlpha(AlphaAt(fromTop / box.Height, stops));
        vertices.push_back({{left, box.Y + fromTop}, tint});
        // Where the corners' insets add up to more than the width, the row shrinks to a point
        // instead of turning inside out.
        vertices.push_back({{std::max(left, right), box.Y + fromTop}, tint});
    }
    return vertices;
}

} // namespace ViviruZI::UI::UiGradientRamp
