// Where a direction lies on the sphere, for shaders that run on every pixel of the screen.

const float Pi = 3.14159265;

// atan(y, x) to within 0.00002, a fiftieth of a pixel of an 8K panorama. The built-in one spends most of its time on
// infinities, which shows where pixels are drawn in software.
float Angle(float y, float x)
{
    float ratio = min(abs(x), abs(y)) / max(max(abs(x), abs(y)), 1e-20);
    float s = ratio * ratio;
    float angle = ratio * (0.9998660 + s * (-0.3302995 + s * (0.1801410 + s * (-0.0851330 + s * 0.0208351))));
    angle = abs(y) > abs(x) ? 0.5 * Pi - angle : angle;
    angle = x < 0.0 ? Pi - angle : angle;
    return y < 0.0 ? -angle : angle;
}

// In radians: to the right of +z, and up from the horizon.
vec2 YawAndPitch(vec3 direction)
{
    return vec2(Angle(direction.x, direction.z), Angle(direction.y, length(direction.xz)));
}
