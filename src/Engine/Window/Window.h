#pragma once

#include "Core/Event.h"
#include "Engine/Graphics/Image.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace ViviruZI::Engine {

class Input;
class RenderTexture;

/// The OpenGL ES 3 context and what it draws to: a desktop window, or a picture in memory. One at a time.
class Window {
public:
    enum class Kind { Desktop, InMemory };

    /// Throws `std::runtime_error` with one line for the user.
    Window(Kind kind, const std::string& title, PixelSize size);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    PixelSize Size() const { return _size; }
    void Resize(PixelSize size);

    unsigned Framebuffer() const;
    /// What has been drawn and not yet presented, as the screen would show it: opaque.
    Image Read() const;
    void Present();

    /// Hands the desktop's input to `input`, and raises the events below.
    void PumpEvents(Input& input);

    /// The window was closed, or the process got SIGTERM or SIGINT.
    Event<> OnCloseRequested;
    Event<bool> OnMinimizedChanged;

private:
    void Open(Kind kind, const std::string& title);
    void Close();
    void HandleWindowEvent(int event);
    void ReadSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<RenderTexture> _memory;
    PixelSize _size;
};

} // namespace ViviruZI::Engine
