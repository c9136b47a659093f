/*
 * Opens the one SDL window and its OpenGL ES 3 context, shows what is drawn, and passes on what
 * the desktop reports. An in-memory window takes the same path with a tiny SDL window that only
 * carries the context, while the picture goes to `_memory`; whether that is set decides the branch
 * in most methods. `_size` is always read back from the real target, and each reading asks for a
 * redraw. Video has to start before the window is made, and the context must exist before any GL
 * call.
 */
#include "Engine/Window/Window.h"

#include "Core/ScopeExit.h"
#include "Engine/Graphics/Gl/Framebuffers.h"
#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/Redraw.h"
#include "Engine/Window/Drivers.h"
#include "Engine/Window/SdlInput.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <stdexcept>

namespace ViviruZI::Engine {

namespace {

constexpr int SmallestSide = 200;

void StartVideo(Window::Kind kind)
{
    // The override priority beats even an `SDL_VIDEODRIVER` set in the environment, which would
    // win over an ordinary hint.
    if (kind == Window::Kind::InMemory)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // The click that brings the window to the front also counts as a click in it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Without this a touch would arrive twice, as a finger and as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // EGL, which the in-memory windows use too, opens a window's context in a fraction of the time that GLX takes
    // on a screen that offers many configurations, as a virtual one does.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");

    // Left to itself SDL would try every driver, noisily, and settle for one that shows nothing.
    const bool canShow = SDL_GetHint(SDL_HINT_VIDEODRIVER) || SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
    // The lowest priority, so a driver named in the environment or chosen above stays. It has to
    // come after `canShow`, which would otherwise find this hint set every time.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11",
                            SDL_HINT_DEFAULT);
    if (!canShow || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error("There is no display to open a window on. Set DISPLAY, or use --headless.");
}

} // namespace

Window::Window(Kind kind, const std::string& title, PixelSize size) : _size(size)
{
    StartVideo(kind);
    // A constructor that throws gets no destructor call, so this guard releases whatever `Open`
    // had made by then.
    ScopeExit undo([this] { Close(); });
    Open(kind, title);
    undo.Dismiss();
}

Window::~Window()
{
    Close();
}

void Window::Open(Kind kind, const std::string& title)
{
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    AwaitGraphicsDriver();
    KeepGlxLibraryLoaded();
    // One pixel is enough for an in-memory window, whose picture has a framebuffer of its own.
    const PixelSize surface = kind == Kind::Desktop ? _size : PixelSize(1);
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, surface.x, surface.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    _context = _window ? SDL_GL_CreateContext(_window) : nullptr;
    if (!_context)
        throw std::runtime_error(fmt::format("OpenGL ES 3 is not available on this machine ({}).", SDL_GetError()));
    KeepDriversLoaded();
    glFrontFace(GL_CW);
    // GL starts with dithering on, which may alter colours slightly from pixel to pixel.
    glDisable(GL_DITHER);

    if (kind == Kind::InMemory) {
        // Creates GL objects, so it has to wait for the context.
        _memory = std::make_unique<RenderTexture>(_size.x, _size.y, TextureOptions{}, DepthBuffer::DepthAndStencil);
    } else {
        SDL_SetWindowMinimumSize(_window, SmallestSide, SmallestSide);
        SDL_GL_SetSwapInterval(1);
    }
    ReadSize();
}

void Window::Close()
{
    // Goes first, while the context that owns its GL objects still exists. The context then goes
    // before its window. Either may be null when `Open` failed halfway.
    _memory.reset();
    GlObject::ForgetContext();
    if (_context)
        SDL_GL_DeleteContext(_context);
    if (_window)
        SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Shuts SDL down as a whole only when no other subsystem is still in use.
    if (!SDL_WasInit(SDL_INIT_EVERYTHING))
        SDL_Quit();
}

void Window::Resize(PixelSize size)
{
    if (_memory) {
        _memory->Resize(size.x, size.y);
    } else {
        // About its middle, as a device turns in the hand.
        PixelSize corner;
        SDL_GetWindowPosition(_window, &corner.x, &corner.y);
        // Shrinking from 800 to 600 at 100 moves the corner to 200. Growing from 400 to 800 at 50
        // would give -150, which is held at 0; a corner that was already negative may stay there
        // but goes no further out.
        corner = glm::max(corner + (_size - size) / 2, glm::min(corner, 0));
        SDL_SetWindowSize(_window, size.x, size.y);
        SDL_SetWindowPosition(_window, corner.x, corner.y);
        // A software renderer only notices the new size when it next shows a picture.
        SDL_GL_SwapWindow(_window);
    }
    ReadSize();
}

void Window::ReadSize()
{
    if (_memory)
        _size = _memory->Size();
    else
        SDL_GL_GetDrawableSize(_window, &_size.x, &_size.y);
    RequestRedraw();
}

unsigned Window::Framebuffer() const
{
    // 0 is GL's name for the window's own framebuffer.
    return _memory ? _memory->FramebufferId() : 0;
}

Image Window::Read() const
{
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Framebuffer());
    // `glClear` obeys the scissor test, which would leave part of the picture untouched.
    glDisable(GL_SCISSOR_TEST);
    // Only alpha may be written, so the clear makes every pixel opaque and keeps its colour.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    return ReadFramebuffer(Framebuffer(), _size);
}

void Window::Present()
{
    // There is nothing to swap in memory, so this waits until the drawing is done.
    if (_memory)
        glFinish();
    else
        SDL_GL_SwapWindow(_window);
}

void Window::PumpEvents(Input& input)
{
    SDL_Event event;
    // Events are handled in order, so a size change updates `_size` before later touches in the
    // queue are scaled by it.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            OnCloseRequested.Raise();
        else if (event.type == SDL_WINDOWEVENT)
            HandleWindowEvent(event.window.event);
        else if (auto translated = TranslateInput(event, _size))
            input.Post(std::move(*translated));
    }
}

void Window::HandleWindowEvent(int event)
{
    switch (event) {
    case SDL_WINDOWEVENT_EXPOSED: RequestRedraw(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: ReadSize(); break;
    case SDL_WINDOWEVENT_MINIMIZED: OnMinimizedChanged.Raise(true); break;
    // A minimized window may come back maximized. Listeners can therefore hear `false` without a
    // `true` before it.
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: OnMinimizedChanged.Raise(false); break;
    default: break;
    }
}

} // namespace ViviruZI::Engine
