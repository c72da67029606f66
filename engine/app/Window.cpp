/*
 * Opens an SDL window with an OpenGL 3.3 core context, hands a GL backend to the render system and
 * links SDL to the engine. Open builds these in order and undoes them on failure; after that a
 * frame calls PumpEvents, which turns SDL events into Input, Application and Screen calls, and
 * later Present, which shows the picture. Pointer and touch positions pass from window coordinates
 * through drawable pixels to screen coordinates. SDL itself is shared through a use count, so a
 * display probe and an open window can overlap, and the destructor gives back the window's hold
 * last.
 */
#include "engine/app/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/gui/ImGuiOverlay.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/Input.h"
#include "engine/render/GLBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

#include <SDL.h>

#include <chrono>
#include <string>
#include <thread>

namespace engine {
namespace {

// Successful InitSdl calls not yet matched by QuitSdl. SDL starts when the count leaves 0 and
// stops when it returns there. It is a plain int without a lock.
int g_sdlUsers = 0;

// A failed start leaves the count as it was, so QuitSdl must be called once per true result and
// not after a false one.
bool InitSdl(std::string* why) {
    if (g_sdlUsers == 0) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as touches, not as a mouse too
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            if (why) *why = SDL_GetError();
            return false;
        }
    }
    ++g_sdlUsers;
    return true;
}

void QuitSdl() {
    if (--g_sdlUsers == 0) SDL_Quit();
}

// Without a display SDL falls back to its offscreen or dummy driver: a window nobody can see. Only
// a run that asks for that driver by name gets it.
bool OnUnaskedFallbackDriver() {
    // The driver name is null until SDL's video part is up, so this check belongs after InitSdl.
    // With SDL_VIDEODRIVER=dummy the dummy driver is accepted; with the variable unset the same
    // driver counts as a fallback.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
           !(asked && SDL_strcmp(asked, driver) == 0);
}

// Translates by keycode, which follows the keyboard layout and not the position of the key. Keys
// without a counterpart give None, which PumpEvents drops.
KeyCode MapKey(SDL_Keycode k) {
    // The four range checks rely on KeyCode listing these runs without gaps and in SDL's order:
    // SDLK_c is SDLK_a + 2, so it becomes KeyCode::A + 2. Reordering the enum would break them
    // silently.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_PAUSE: return KeyCode::Pause;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_DELETE: return KeyCode::Delete;
        // SDL places keypad 0 after keypad 9, so it falls outside the 1 to 9 range above and needs
        // its own case.
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: return KeyCode::None;
    }
}

// Finds the SDL key by trying candidates through MapKey, so the two directions cannot disagree.
// The candidates are letters, digits and the keys listed below; others, such as F1, give
// SDLK_UNKNOWN.
SDL_Keycode UnmapKey(KeyCode key) {
    for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k)
        if (MapKey(k) == key) return k;
    for (SDL_Keycode k = SDLK_0; k <= SDLK_9; ++k)
        if (MapKey(k) == key) return k;
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_RETURN, SDLK_BACKSPACE, SDLK_SPACE, SDLK_TAB, SDLK_UP, SDLK_DOWN, SDLK_LEFT,
                          SDLK_RIGHT, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT})
        if (MapKey(k) == key) return k;
    return SDLK_UNKNOWN;
}

// Gives -1 for a button the engine has no name for, and the caller then posts nothing.
int MapPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(GamepadButton::A);
        case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(GamepadButton::B);
        case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(GamepadButton::X);
        case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(GamepadButton::Y);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(GamepadButton::LeftShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(GamepadButton::RightShoulder);
        case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(GamepadButton::Back);
        case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(GamepadButton::Start);
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return static_cast<int>(GamepadButton::LeftStick);
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return static_cast<int>(GamepadButton::RightStick);
        case SDL_CONTROLLER_BUTTON_GUIDE: return static_cast<int>(GamepadButton::Guide);
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(GamepadButton::DPadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(GamepadButton::DPadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(GamepadButton::DPadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(GamepadButton::DPadRight);
        default: return -1;
    }
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLRenderBackend* backend = nullptr;  // owned by the render system
    SDL_GameController* pad = nullptr;
    // The instance id of the open pad, which later pad events carry; -1 while none is open.
    SDL_JoystickID padId = -1;
    // Remembers whether a pause was announced, so that pause and resume notices come in pairs.
    bool minimised = false;
    // The swap interval last asked for. The start value -1 equals neither 0 nor 1, so the first
    // Present sets it.
    int vsync = -1;
    std::unique_ptr<gui::ImGuiOverlay> overlay;  // made when the first overlay receiver shows up

    // Takes the size in pixels, not in window units; on a high-density display the two differ
    // because the window allows high DPI.
    void UpdateSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::SetWindowSize(w, h);
    }
    // Window coordinates (points, y down) to screen pixels (y up).
    Vector2 ToScreen(float x, float y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        // Scales window units to drawable pixels: with an 800 wide window and a 1600 wide
        // drawable, x = 100 becomes 200. The lower bound of 1 keeps a window reported with zero
        // size from causing a division by zero.
        float sx = static_cast<float>(Screen::windowWidth()) / static_cast<float>(std::max(1, ww));
        float sy = static_cast<float>(Screen::windowHeight()) / static_cast<float>(std::max(1, wh));
        return Screen::WindowToScreen(Vector2(x * sx, y * sy));
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

// Starts SDL just for the question and lets go of it again, which leaves it running if a window
// already holds it. The reason is written only when the answer is no.
bool Window::DisplayAvailable(std::string* why) {
    if (!InitSdl(why)) return false;
    bool ok = SDL_GetNumVideoDisplays() > 0;
    if (!ok && why) *why = SDL_GetError();
    // The driver is looked at while SDL is still up; after QuitSdl there may be no current driver
    // to name.
    if (ok && OnUnaskedFallbackDriver()) {
        ok = false;
        if (why) *why = "neither DISPLAY nor WAYLAND_DISPLAY names a display (run under a desktop or xvfb-run, or use --headless)";
    }
    QuitSdl();
    return ok;
}

// Returns null and fills the error, if one was passed, when a step fails. Each failure path
// releases what the earlier steps made, including the hold on SDL.
std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
    std::string why;
    // A display that was there a moment ago can refuse a connection (a busy X server); SDL would then
    // fall back to an invisible window, so the connection is tried again and then refused.
    for (int attempt = 0;; ++attempt) {
        if (!InitSdl(&why)) {
            if (error) *error = "no display: " + why;
            return nullptr;
        }
        if (!OnUnaskedFallbackDriver()) break;
        // Copied into a string, since the text SDL returned must not be relied on after QuitSdl.
        const std::string driver = SDL_GetCurrentVideoDriver();
        // Letting go brings the count back to 0 when nobody else holds SDL, so the next InitSdl
        // really connects again instead of just counting up.
        QuitSdl();
        // Attempts 0, 1 and 2 make three tries with two waits of 250 ms between them, so a refusal
        // takes at least half a second.
        if (attempt == 2) {
            if (error) *error = "the display refused the connection (SDL fell back to its " + driver + " driver)";
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::unique_ptr<Window> w(new Window());
    Impl& im = *w->impl_;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    im.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!im.window) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        QuitSdl();
        return nullptr;
    }
    im.context = SDL_GL_CreateContext(im.window);
    if (!im.context) {
        if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(im.window);
        // With the window pointer null, the destructor of the half-built Window returns at once
        // and does not release the same things a second time.
        im.window = nullptr;
        QuitSdl();
        return nullptr;
    }
    // GL calls act on the thread's current context, so this comes before the backend is created.
    SDL_GL_MakeCurrent(im.window, im.context);
    std::string glError;
    auto backend = GLRenderBackend::Create(&glError);
    if (!backend) {
        if (error) *error = glError;
        // Undone in reverse order: the context goes before the window it was made for.
        SDL_GL_DeleteContext(im.context);
        SDL_DestroyWindow(im.window);
        im.context = nullptr;
        im.window = nullptr;
        QuitSdl();
        return nullptr;
    }
    // The raw pointer is taken before the move, which hands ownership to the render system and
    // leaves the local one empty.
    im.backend = backend.get();
    RenderSystem::instance().SetBackend(std::move(backend));
    // Gives Screen its first size; the log line below and later position conversions read it.
    im.UpdateSize();
    Debug::Log("Window: " + std::to_string(Screen::windowWidth()) + "x" + std::to_string(Screen::windowHeight()) +
               " on " + im.backend->rendererName() + " (" + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + ")");
    Input::EnsureHooked();
    return w;
}

Window::~Window() {
    Impl& im = *impl_;
    // A Window that Open gave up on has no SDL window left, and its hold on SDL is already
    // returned.
    if (!im.window) return;
    // The overlay was built on this window and context, so it goes while both still exist.
    im.overlay.reset();
    // The renderer's GL objects go while their context is still current.
    RenderSystem::instance().SetBackend(nullptr);
    if (im.pad) SDL_GameControllerClose(im.pad);
    SDL_GL_DeleteContext(im.context);
    SDL_DestroyWindow(im.window);
    // Matches the InitSdl that succeeded in Open, and comes last because the calls above still
    // need SDL.
    QuitSdl();
}

int Window::drawableWidth() const { return Screen::windowWidth(); }
int Window::drawableHeight() const { return Screen::windowHeight(); }
std::string Window::rendererName() const { return impl_->backend ? impl_->backend->rendererName() : ""; }

// Puts a made-up key press or release into SDL's own queue, so it takes the same road as a real
// one: the overlay may consume it, and the game gets it at the next PumpEvents. A key that
// UnmapKey does not know comes back as None there and is dropped.
void Window::PushKeyEvent(KeyCode key, bool down) {
    // Zeroing the event also leaves its repeat mark at 0; PumpEvents would discard a repeated key.
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = UnmapKey(key);
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(ev.key.keysym.sym);
    SDL_PushEvent(&ev);
}

void Window::PushTextEvent(const std::string& text) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    // The event holds a fixed buffer, 32 bytes in SDL 2, so text beyond 31 bytes is cut off and
    // the copy still ends in a zero.
    SDL_strlcpy(ev.text.text, text.c_str(), sizeof(ev.text.text));
    SDL_PushEvent(&ev);
}

// Drains the queue and passes each event on in the order it arrived. It should run before the
// world's step, so that the step sees this frame's input.
void Window::PumpEvents() {
    Impl& im = *impl_;
    SDL_Event ev;
    using T = InputEvent::Type;
    while (SDL_PollEvent(&ev)) {
        // Once the overlay exists it sees events first, and what it consumes does not reach the
        // game.
        if (im.overlay && im.overlay->Consumes(ev)) continue;
        InputEvent e;
        switch (ev.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Application::NotifyFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The release of a key let go while another window has the focus does not
                        // arrive here, so input is released first and the game hears of the lost
                        // focus after that.
                        Input::ReleaseAll();
                        Application::NotifyFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!im.minimised) {
                            im.minimised = true;
                            Application::NotifyPause(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // Shown and maximised also arrive without a minimise before them, for
                        // instance when the window first appears. The flag keeps those from
                        // sending a resume that no pause came before.
                        if (im.minimised) {
                            im.minimised = false;
                            Application::NotifyPause(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The size is read afresh from SDL rather than from the event, whose numbers
                    // are in window units. Getting both events for one resize does no harm.
                    case SDL_WINDOWEVENT_RESIZED: im.UpdateSize(); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Holding a key makes the system send repeated key-downs, which are not new
                // presses. Repeated characters still come in as text events.
                if (ev.key.repeat) break;
                e.type = ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
                e.key = MapKey(ev.key.keysym.sym);
                if (e.key != KeyCode::None) Input::Post(e);
                break;
            case SDL_TEXTINPUT:
                e.type = T::Text;
                e.text = ev.text.text;
                Input::Post(e);
                break;
            case SDL_MOUSEMOTION:
                // Skips mouse events that SDL makes out of touches, which would otherwise count
                // one finger twice. The same test guards the buttons and the wheel.
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                e.type = T::MouseMove;
                e.position = im.ToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                Input::Post(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                e.type = ev.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
                // SDL numbers left 1, middle 2, right 3; the game numbers left 0, right 1, middle 2.
                int b = ev.button.button;
                // Further buttons shift down by one: SDL's 4 and 5 become 3 and 4, which clear the
                // three numbers above.
                e.button = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b - 1;
                e.position = im.ToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                Input::Post(e);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                e.type = T::MouseWheel;
                // For the wheel the position field carries the scroll amount on both axes, so it
                // does not go through ToScreen.
                e.position = Vector2(static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y));
                Input::Post(e);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                e.type = ev.type == SDL_FINGERDOWN ? T::TouchDown : ev.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
                // Keep device fingers apart from the mouse's touch (-1).
                e.finger = static_cast<long long>(ev.tfinger.fingerId) & 0x7fffffffffffffffLL;
                int ww = 1, wh = 1;
                SDL_GetWindowSize(im.window, &ww, &wh);
                // SDL gives finger positions as fractions of the window, while ToScreen expects
                // window units: 0.25 across an 800 wide window is 200.
                e.position = im.ToScreen(ev.tfinger.x * static_cast<float>(ww), ev.tfinger.y * static_cast<float>(wh));
                Input::Post(e);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // One pad is used at a time; another that is plugged in while it is open is left
                // alone.
                if (!im.pad) {
                    im.pad = SDL_GameControllerOpen(ev.cdevice.which);
                    if (im.pad) {
                        // When a pad is added, the event holds a device index, but removal, button
                        // and axis events hold an instance id. The id is therefore looked up here
                        // for the comparisons below.
                        im.padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(im.pad));
                        e.type = T::GamepadConnected;
                        const char* name = SDL_GameControllerName(im.pad);
                        e.text = name ? name : "";
                        Input::Post(e);
                        Debug::Log("Gamepad: " + (e.text.empty() ? std::string("?") : e.text));
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // The removal of a pad that was not opened here is ignored.
                if (im.pad && ev.cdevice.which == im.padId) {
                    SDL_GameControllerClose(im.pad);
                    im.pad = nullptr;
                    im.padId = -1;
                    e.type = T::GamepadDisconnected;
                    Input::Post(e);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (ev.cbutton.which != im.padId) break;
                e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? T::GamepadButtonDown : T::GamepadButtonUp;
                e.button = MapPadButton(ev.cbutton.button);
                if (e.button >= 0) Input::Post(e);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                if (ev.caxis.which != im.padId) break;
                // Brings SDL's 16-bit value to about -1 to 1: 32767 gives 1, and -32768 lands a
                // hair below -1. Triggers run from 0 to 1. No dead zone is applied here.
                float v = static_cast<float>(ev.caxis.value) / 32767.0f;
                e.type = T::GamepadAxisMoved;
                switch (ev.caxis.axis) {
                    // The button field carries the axis number for this event type.
                    case SDL_CONTROLLER_AXIS_LEFTX: e.button = static_cast<int>(GamepadAxis::LeftX); break;
                    // SDL counts a stick pushed down as positive; the sign is turned on both
                    // vertical axes so that up is positive.
                    case SDL_CONTROLLER_AXIS_LEFTY: e.button = static_cast<int>(GamepadAxis::LeftY); v = -v; break;
                    case SDL_CONTROLLER_AXIS_RIGHTX: e.button = static_cast<int>(GamepadAxis::RightX); break;
                    case SDL_CONTROLLER_AXIS_RIGHTY: e.button = static_cast<int>(GamepadAxis::RightY); v = -v; break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: e.button = static_cast<int>(GamepadAxis::LeftTrigger); break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: e.button = static_cast<int>(GamepadAxis::RightTrigger); break;
                    default: e.button = -1; break;
                }
                e.value = v;
                if (e.button >= 0) Input::Post(e);
                break;
            }
            default: break;
        }
    }
}

// Draws in layers on the back buffer, first the frame and then the overlay, and swaps last so that
// both appear together.
void Window::Present() {
    Impl& im = *impl_;
    // A count above 1 still asks for an interval of 1, and the interval is set again only when the
    // wish changes.
    int vs = QualitySettings::vSyncCount() > 0 ? 1 : 0;
    if (vs != im.vsync) {
        SDL_GL_SetSwapInterval(vs);
        im.vsync = vs;
    }
    // Someone may have swapped the renderer out; then there is nothing of ours to show.
    if (&RenderSystem::instance().backend() == im.backend)
        im.backend->Present(Screen::windowWidth(), Screen::windowHeight());
    // The developer overlay, over everything; only while something draws on it.
    if (gui::receiverCount() > 0) {
        // Made on first use, so a run without receivers does not pay for it. It is then kept until
        // the window closes, even if the receivers go away.
        if (!im.overlay) im.overlay = std::make_unique<gui::ImGuiOverlay>(im.window, im.context);
        im.overlay->Frame();
    }
    SDL_GL_SwapWindow(im.window);
}

}  // namespace engine
