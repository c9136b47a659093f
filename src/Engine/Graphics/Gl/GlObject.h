#pragma once

#include <utility>

namespace ViviruZI::Engine {

enum class GlKind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };

/// Owns the name of one OpenGL object. It may outlive its context, which takes the object with it.
class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GlKind kind);
    GlObject(GlObject&& other) noexcept { Swap(other); }
    GlObject& operator=(GlObject other) noexcept
    {
        Swap(other);
        return *this;
    }
    ~GlObject();

    unsigned Id() const { return _id; }

    /// False when empty, and when the context that made it is gone.
    explicit operator bool() const;

    /// Called by the window as it destroys its context.
    static void ForgetContext();

private:
    void Swap(GlObject& other) noexcept
    {
        std::swap(_kind, other._kind);
        std::swap(_id, other._id);
        std::swap(_context, other._context);
    }

    GlKind _kind = GlKind::Texture;
    unsigned _id = 0;
    unsigned _context = 0;
};

} // namespace ViviruZI::Engine
