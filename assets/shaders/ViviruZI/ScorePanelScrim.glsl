// The dark backdrop behind a card in passthrough; the alpha of the main texture fades it out at the edges.
#include "Unlit.glsl"
