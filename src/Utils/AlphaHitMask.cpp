/*
 * Reduces a picture to a grid of yes-or-no cells, so that a hit can be tested without the image.
 * Build samples one pixel for each cell, row after row, and lookups find the cell with the same
 * index arithmetic.
 */
#include "Utils/AlphaHitMask.h"

#include "Engine/Graphics/Image.h"

#include <algorithm>

namespace ViviruZI::Utils {
namespace {

int IndexAt(float fraction, int count)
{
    // A fraction of exactly 1 would land one past the end, so it is held to the last index.
    return std::min(count - 1, static_cast<int>(fraction * static_cast<float>(count)));
}

int PixelUnderCell(int cell, int cells, int pixels)
{
    // Samples the middle of the cell: with 256 cells over 1024 pixels, cell 0 reads pixel 2.
    return IndexAt((static_cast<float>(cell) + 0.5f) / static_cast<float>(cells), pixels);
}

} // namespace

std::optional<AlphaHitMask> AlphaHitMask::Build(const Engine::Image& image)
{
    if (image.Pixels().empty())
        return std::nullopt;
    AlphaHitMask mask;
    mask._width = std::min(image.Width(), MaxResolution);
    mask._height = std::min(image.Height(), MaxResolution);
    for (int row = 0; row < mask._height; ++row) {
        const int y = PixelUnderCell(row, mask._height, image.Height());
        for (int column = 0; column < mask._width; ++column)
            mask._cells.push_back(image.At(PixelUnderCell(column, mask._width, image.Width()), y).A != 0);
    }
    return mask;
}

bool AlphaHitMask::IsOpaqueAtNormalized(float u, float v) const
{
    const bool isInside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
    // The bounds test short-circuits, so neither an outside point nor a NaN is turned into an
    // index.
    return isInside && _cells[static_cast<std::size_t>(IndexAt(v, _height) * _width + IndexAt(u, _width))];
}

bool AlphaHitMask::IsEmpty() const
{
    return std::find(_cells.begin(), _cells.end(), true) == _cells.end();
}

} // namespace ViviruZI::Utils
