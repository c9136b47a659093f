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
    std::array<GLint, 4> viewport{};
    GLint largest[2] = {};
    if (!list.Layers.empty()) {
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    }
    const auto [x, y, width, height] = viewport;
    const bool widens = width > 0 && height > 0 && width % 2 == 0 && height % 2 == 0 && 2 * width <= largest[0] &&
                        2 * height <= largest[1];
    const Mat4 toClip = widens ? glm::scale(Mat4(1), {0.5f, 0.5f, 1}) * panelToClip : panelToClip;
    if (widens) {
        glViewport(x - width / 2, y - height / 2, 2 * width, 2 * height);
        glScissor(x, y, width, height);
        glEnable(GL_SCISSOR_TEST);
    }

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
        const bool isWindowed = layer && batch.IsWindowed;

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
    if (widens) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(x, y, width, height);
    }
    glBindVertexArray(0);
}

} // namespace ViviruZI::Toolkit
