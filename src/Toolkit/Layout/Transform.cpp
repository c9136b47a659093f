/*
 * Maps points, vectors and rectangles between an element, its ancestors and the panel. ToParent
 * builds one step from the element's box and style, and ToPanel chains those steps up to the root.
 * A map without a matrix is a plain shift, and the methods take a short path for it; one step with
 * a rotation or scale turns the whole product into a matrix.
 */
#include "Toolkit/Layout/Transform.h"

#include "Toolkit/Elements/ElementParts.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <limits>

namespace ViviruZI::Toolkit {

using Engine::Mat4;

Transform Transform::ToParent(const Element& element)
{
    const auto& parts = element.Parts();
    const auto& style = parts.Style.Computed();
    const auto& box = element.Layout();
    // Percentages of a translation refer to the element's own box, not to the parent's.
    const Vec2 shift(box.X + parts.Shift.x + style.Translate.X.Of(box.Width),
                     box.Y + parts.Shift.y + style.Translate.Y.Of(box.Height));
    if (style.Rotate.Degrees == 0 && style.Scale.x == 1 && style.Scale.y == 1)
        return Transform(shift);

    // The steps below apply to a point from last to first: the origin moves to zero, then scaling,
    // rotation and the move back with the shift. With a width of 100, an origin at 50 and a scale
    // of 2, the left edge goes from 0 to -50, to -100, and back to -50 plus the shift.
    const Vec3 origin(style.TransformOrigin.X.Of(box.Width), style.TransformOrigin.Y.Of(box.Height), 0);
    Mat4 matrix = glm::translate(Mat4(1), Vec3(shift, 0) + origin);
    matrix = glm::rotate(matrix, glm::radians(style.Rotate.Degrees), style.Rotate.Axis);
    matrix = glm::scale(matrix, Vec3(style.Scale, 1));
    return Transform(glm::translate(matrix, -origin));
}

// Styles are refreshed first because ToParent reads them as they stand. Each ancestor is
// multiplied on the left, so the element's own step applies first.
Transform Transform::ToPanel(const Element& element)
{
    element.Parts().Style.RefreshWithAncestors();
    Transform transform;
    for (const Element* step = &element; step; step = step->Parts().Parent())
        transform = ToParent(*step) * transform;
    return transform;
}

Mat4 Transform::Matrix() const
{
    return _matrix ? *_matrix : glm::translate(Mat4(1), Vec3(_shift, 0));
}

Transform Transform::operator*(const Transform& inner) const
{
    if (IsShift() && inner.IsShift())
        return Transform(_shift + inner._shift);
    return Transform(Matrix() * inner.Matrix());
}

Transform Transform::Inverse() const
{
    return _matrix ? Transform(glm::inverse(*_matrix)) : Transform(-_shift);
}

Vec3 Transform::Apply(Vec3 point) const
{
    if (!_matrix)
        return {point.x + _shift.x, point.y + _shift.y, point.z};
    // The last column holds the translation; the map is affine, so there is no division by w.
    return ApplyToVector(point) + Vec3((*_matrix)[3]);
}

Vec3 Transform::ApplyToVector(Vec3 vector) const
{
    if (!_matrix)
        return vector;
    const auto &x = (*_matrix)[0], &y = (*_matrix)[1], &z = (*_matrix)[2];
    return {x.x * vector.x + y.x * vector.y + z.x * vector.z, x.y * vector.x + y.y * vector.y + z.y * vector.z,
            x.z * vector.x + y.z * vector.y + z.z * vector.z};
}

// Maps the four corners and drops their depth.
Rect Transform::Bounds(const Rect& rect) const
{
    if (!_matrix)
        return {rect.X + _shift.x, rect.Y + _shift.y, rect.Width, rect.Height};
    Vec2 low(std::numeric_limits<float>::max());
    Vec2 high(std::numeric_limits<float>::lowest());
    for (const float x : {rect.X, rect.Right()}) {
        for (const float y : {rect.Y, rect.Bottom()}) {
            const Vec2 corner(Apply({x, y, 0}));
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Vec2 Transform::Unproject(Vec2 point) const
{
    if (!_matrix)
        return point - _shift;
    // Leaves out depth and solves the remaining two equations for the point in the plane. If the
    // axes fall on one line, as with a scale of 0, there is no single answer and zero is returned.
    const glm::mat2 axes{Vec2((*_matrix)[0]), Vec2((*_matrix)[1])};
    return glm::determinant(axes) == 0 ? Vec2(0) : glm::inverse(axes) * (point - Vec2((*_matrix)[3]));
}

} // namespace ViviruZI::Toolkit
