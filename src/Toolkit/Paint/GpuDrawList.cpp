#include "Toolkit/Paint/GpuDrawList.h"

#include "Engine/Graphics/Gl/RenderState.h"
#include "Engine/Graphics/Gl/Shader.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Toolkit/Paint/DrawList.h"
#include "Toolkit/Text/GlyphAtlas.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <optional>

namespace ViviruZI::Toolkit {
namespace {

using namespace Engine;

/// Each combination is a program of its own, so that a plain fill pays for no texture, no corner and no layer.
const ShaderProgram& ProgramFor(Ink::Kinds kind, size_t cornerClips, bool isLayer, bool isWindowed)
{
    static constexpr const char* Kinds[] = {"SOLID", "GLYPHS", "PICTURE"};
    static constexpr const char* Clips[] = {"CLIPS 0", "CLIPS 1", "CLIPS 2"};
    static const auto shader = Shader::Find("Panel");
    ShaderKeywords keywords{Kinds[static_cast<size_t>(kind)], Clips[cornerClips]};
    if (isLayer)
        keywords.insert("LAYER");
    if (isWindowed)
        keywords.insert("WINDOW");
    return shader->Program(keywords);
}

Vec4 PlaneOf(const HalfSpace& side)
{
    return {side.Normal, side.Offset};
}

/// `fromLayer`, when there is one, takes a clip's planes from the panel to the coordinates of a layer within it.
void SetClip(const ShaderProgram& program, size_t slot, const CornerClip& clip, const Mat4* fromLayer)
{
    static constexpr const char* Names[] = {"_Clip0", "_Clip1"};
    const auto place = [fromLayer](const HalfSpace& side) {
        return fromLayer ? *fromLayer * PlaneOf(side) : PlaneOf(side);
    };
    program.Set(Names[slot], Mat4(place(clip.X), place(clip.Y), Vec4(clip.HalfSize, 0, 0), clip.Radii));
}

/// x, y, width and height in the window's pixels, as the viewport and the scissor take them.
using PixelBox = std::array<GLint, 4>;

/// The pixels of `view` that a layer's window keeps, where the scissor can keep them just as well: when the panel lies
/// flat on the screen and the window is upright. The shader's window tests each pixel's centre, and so does this.
std::optional<PixelBox> WindowOnScreen(const DrawList::Layer& layer, const Mat4& panelToClip, const PixelBox& view)
{
    // Clip space's x depends on the panel's x alone, its y on the panel's y, and w is 1.
    const Mat4& m = panelToClip;
    if (m[1][0] != 0 || m[2][0] != 0 || m[0][1] != 0 || m[2][1] != 0 || m[0][3] != 0 || m[1][3] != 0 || m[2][3] != 0 ||
        m[3][3] != 1 || m[0][0] == 0 || m[1][1] == 0)
        return std::nullopt;
    const auto [x, y, width, height] = view;
    // A pixel's position is `origin + slope * point` for a point of the panel, on each axis.
    const Vec2 slope{m[0][0] * static_cast<float>(width) / 2, m[1][1] * static_cast<float>(height) / 2};
    const Vec2 origin{static_cast<float>(x) + (m[3][0] + 1) * static_cast<float>(width) / 2,
                      static_cast<float>(y) + (m[3][1] + 1) * static_cast<float>(height) / 2};
    Vec2 low{static_cast<float>(x), static_cast<float>(y)};
    Vec2 high{static_cast<float>(x + width), static_cast<float>(y + height)};
    for (const auto& side : layer.Window) {
        const Vec3& normal = side.Normal;
        if (normal == Vec3(0))
            continue;
        if (normal.z != 0 || (normal.x != 0 && normal.y != 0))
            return std::nullopt;
        // The side keeps `normal * point + offset >= 0`, which is one side of a line of pixels.
        const auto axis = static_cast<glm::length_t>(normal.x != 0 ? 0 : 1);
        const float edge = origin[axis] - side.Offset * slope[axis] / normal[axis];
        if (normal[axis] / slope[axis] > 0)
            low[axis] = std::max(low[axis], edge);
        else
            high[axis] = std::min(high[axis], edge);
    }
    // The pixels whose centres lie between.
    const auto first = glm::ceil(low - 0.5f), last = glm::floor(high - 0.5f);
    const auto size = glm::max(last - first + 1.0f, 0.0f);
    return PixelBox{static_cast<GLint>(first.x), static_cast<GLint>(first.y), static_cast<GLint>(size.x),
                    static_cast<GLint>(size.y)};
}

} // namespace

GpuDrawList::GpuDrawList()
{
    glBindVertexArray(_layout.Id());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Id());
    const std::pair<GLint, size_t> attributes[] = {
        {3, offsetof(UiVertex, X)}, {2, offsetof(UiVertex, U)}, {4, offsetof(UiVertex, R)}};
    for (GLuint location = 0; const auto& [floats, offset] : attributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, floats, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset));
    }
}

void GpuDrawList::Upload(const DrawList& list)
{
    const auto bytes = [](size_t vertices) { return static_cast<GLsizeiptr>(vertices * sizeof(UiVertex)); };
    const size_t count = list.Vertices.size();
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Id());
    if (std::exchange(_revision, list.Revision) != list.Revision || count > _capacity) {
        _capacity = 2 * count;
        _uploaded = 0;
        glBufferData(GL_ARRAY_BUFFER, bytes(_capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (const size_t first = std::exchange(_uploaded, count); first < count)
        glBufferSubData(GL_ARRAY_BUFFER, bytes(first), bytes(count - first), list.Vertices.data() + first);
}

void GpuDrawList::Draw(const DrawList& list, const Mat4& panelToClip)
{
    if (list.Batches.empty())
        return;
    glBindVertexArray(_layout.Id());
    Upload(list);
    const Texture& glyphs = GlyphAtlas::Shared().Upload();
    RenderState{.Blend = BlendMode::Premultiplied, .DepthTest = false, .DepthWrite = false}.Apply(false);

    // A moving layer keeps triangles beyond the edges of the view, which the driver would otherwise cut one by one on
    // every frame. In a viewport twice as wide and high, centred on the view, they need no cutting, and the scissor
    // keeps to the view's edges. Halving the clip coordinates is exact, so every pixel is drawn as it would be.
    PixelBox viewport{};
    GLint largest[2] = {};
    if (!list.Layers.empty()) {
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    }
    const auto [x, y, width, height] = viewport;
    const bool widens = width > 0 && height > 0 && width % 2 == 0 && height % 2 == 0 && 2 * width <= largest[0] &&
                        2 * height <= largest[1];
    const Mat4 toClip = widens ? glm::scale(Mat4(1), {0.5f, 0.5f, 1}) * panelToClip : panelToClip;
    if (widens)
        glViewport(x - width / 2, y - height / 2, 2 * width, 2 * height);
    // Where the scissor does a window's work, the pixels beyond it are not even shaded, where the shader's window
    // would shade each of them to throw it away.
    std::optional<PixelBox> scissor;
    const auto cutTo = [&scissor](const std::optional<PixelBox>& box) {
        if (box && !scissor)
            glEnable(GL_SCISSOR_TEST);
        else if (!box && scissor)
            glDisable(GL_SCISSOR_TEST);
        if (box && box != scissor)
            glScissor((*box)[0], (*box)[1], (*box)[2], (*box)[3]);
        scissor = box;
    };
    const std::optional<PixelBox> view = widens ? std::optional(viewport) : std::nullopt;

    for (const auto& batch : list.Batches) {
        // A layer's batches carry the clips within it, in its coordinates, and then those around it, in the panel's.
        const auto* layer = batch.Layer >= 0 ? &list.Layers[static_cast<size_t>(batch.Layer)] : nullptr;
        const Mat4 fromLayer = layer ? glm::transpose(layer->ToPanel) : Mat4(1);
        std::array<std::pair<int, const Mat4*>, DrawList::MaxCornerClips> clips{};
        size_t cornerClips = 0;
        for (const int clip : batch.Clips)
            if (clip >= 0)
                clips[cornerClips++] = {clip, nullptr};
        for (const int clip : batch.Around)
            if (clip >= 0 && cornerClips < clips.size())
                clips[cornerClips++] = {clip, &fromLayer};
        const auto window = layer && batch.IsWindowed && width > 0 && height > 0
                                ? WindowOnScreen(*layer, panelToClip, viewport)
                                : std::nullopt;
        if (window && ((*window)[2] == 0 || (*window)[3] == 0))
            continue;
        cutTo(window ? window : view);
        const bool isWindowed = layer && batch.IsWindowed && !window;

        const auto& program = ProgramFor(batch.With.Kind, cornerClips, layer != nullptr, isWindowed);
        program.Use();
        program.Set("_PanelToClip", toClip);
        for (size_t slot = 0; slot < cornerClips; ++slot)
            SetClip(program, slot, list.Clips[static_cast<size_t>(clips[slot].first)], clips[slot].second);
        if (layer)
            program.Set("_LayerToPanel", layer->ToPanel);
        if (isWindowed) {
            const auto& window = layer->Window;
            program.Set("_Window", Mat4(fromLayer * PlaneOf(window[0]), fromLayer * PlaneOf(window[1]),
                                        fromLayer * PlaneOf(window[2]), fromLayer * PlaneOf(window[3])));
        }
        if (batch.With.Kind == Ink::Kinds::Glyphs) {
            glyphs.Bind();
        } else if (const auto& picture = batch.With.Picture) {
            picture->Bind();
            program.Set("_MipMapBias", picture->Options().MipMapBias);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.First), static_cast<GLsizei>(batch.Count));
    }
    cutTo(std::nullopt);
    if (widens)
        glViewport(x, y, width, height);
    glBindVertexArray(0);
}

} // namespace ViviruZI::Toolkit
