// The screen of a flat scene.
#include "Video.glsl"
