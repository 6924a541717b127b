/*
 * Shows a stage's pixels in an SDL window and turns the window's events into input for the stage
 * host. Input flows from handleEvents, which drains SDL's queue, through handle to the host's
 * input router. Pixels flow the other way: the host calls the frame listener, which uploads the
 * dirty rectangles to a streaming texture and presents it. SDL gives positions in window points
 * while the stage counts pixels, so both directions depend on the scale factors, which
 * followWindowSize renews. Wishes of the stage for text input and a cursor are read after each
 * batch of events.
 */
#include "platform/sdl/WindowSession.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/debug/Trace.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Screen.h"
#include "platform/loop/CallbackGuard.h"
#include "platform/sdl/KeyMap.h"
#include "platform/sdl/WindowFit.h"
#include "platform/value/Utf.h"

namespace orvo::platform::sdl {

namespace {

// The touch point id of the mouse's left button.
constexpr int kMouseTouchPoint = 0;

// Call it straight after the SDL call that failed, since a later call may replace the message
// SDL_GetError returns.
std::runtime_error sdlError(const char* what) {
  return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// Tells the screen facts of the display the window opened on.
void tellScreenFacts(SDL_Window* window) {
  int index = SDL_GetWindowDisplayIndex(window);
  if (index < 0) return;
  float dpi = 0;
  if (SDL_GetDisplayDPI(index, &dpi, nullptr, nullptr) != 0) dpi = 0;
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(index, &mode) != 0) mode.w = mode.h = 0;
  display::Screen::setFacts(dpi, mode.w, mode.h);
}

// Asks about display 0 because no window exists yet. A failed query gives 0 by 0, which
// WindowFit::fit takes as unknown.
WindowFit::Size usableArea() {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {};
  return {r.w, r.h};
}

}  // namespace

WindowSession::WindowSession(const SdlWindow::Options& options, loop::MainLoop& loop)
    : loop_(loop) {
  WindowFit::Size size{options.width, options.height};
  // Both branches go through fit, which raises sides below 1 to 1, so the scale divisions below
  // never divide by zero. Asked 1600 by 1200 on a usable 1280 by 900, the scale is min(0.8, 0.75)
  // = 0.75 and the window opens at 1200 by 900.
  if (options.fitToScreen)
    size = WindowFit::fit(size, usableArea());
  else
    size = WindowFit::fit(size, {});
  // Created hidden and shown only at the end, once the renderer, texture, host and handlers are in
  // place.
  window_.reset(SDL_CreateWindow(
      options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
      size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  if (!window_) throw sdlError("SDL window cannot open");
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw sdlError("SDL renderer cannot start");
  tellScreenFacts(window_.get());

  int pw = size.width, ph = size.height;
  if (SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph) != 0) {
    pw = size.width;
    ph = size.height;
  }
  // An 800 by 600 window whose renderer puts out 1600 by 1200 pixels gets a scale of 2 on both
  // axes. When the output size is unknown, the scale is 1.
  pixelScaleX_ = double(pw) / size.width;
  pixelScaleY_ = double(ph) / size.height;
  host_ = std::make_unique<display::StageHost>(pw, ph, loop_);
  makeTexture(host_->stage().stageWidth(), host_->stage().stageHeight());
  host_->setFrameListener([this] { frame(); });
  host_->stage().setDisplayStateHandler(
      [this](display::DisplayState requested) { applyDisplayState(requested); });

  // SDL turns text input on by itself at start-up; here it follows the stage's focus.
  SDL_StopTextInput();
  SDL_ShowWindow(window_.get());
  syncStageRequests();
}

// The handlers capture this object, so they are detached before any member goes. The members then
// die in reverse order of declaration: the host before the texture, the texture before its
// renderer and window, and the video subsystem last.
WindowSession::~WindowSession() {
  if (textInput_) SDL_StopTextInput();
  host_->stage().setDisplayStateHandler(nullptr);
  host_->setFrameListener(nullptr);
}

void WindowSession::handleEvents(double maxWaitMs) {
  SDL_Event event;
  int got;
  // Written as a negated comparison so that NaN, like zero and negative values, means no waiting.
  if (!(maxWaitMs > 0)) {
    got = SDL_PollEvent(&event);
  } else if (std::isinf(maxWaitMs)) {
    got = SDL_WaitEvent(&event);
  } else {
    // Rounded up: waking before the work is due would only turn the loop round idle.
    got = SDL_WaitEventTimeout(&event, int(std::min(std::ceil(maxWaitMs), double(INT_MAX))));
  }
  // Only the first event may be waited for; the rest are polled, so the queue empties without
  // blocking. After a timeout got is 0 and the loop is skipped.
  while (got) {
    loop::CallbackGuard::run(u"error in window input", [&] { handle(event); });
    got = SDL_PollEvent(&event);
  }
  // Runs even when no event came, since the stage's focus or cursor may have changed in the
  // meantime.
  syncStageRequests();
}

void WindowSession::handle(const SDL_Event& event) {
  input::InputRouter& in = host_->input();
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == SDL_GetWindowID(window_.get())) handleWindowEvent(event.window);
      break;
    case SDL_MOUSEMOTION:
      mouse_ = toStage(event.motion.x, event.motion.y);
      // With the button held, motion belongs to the open touch; otherwise it is only a hover.
      if (leftDown_)
        in.pointerMove(kMouseTouchPoint, mouse_.x, mouse_.y);
      else
        in.mouseHover(mouse_.x, mouse_.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      handleButton(event.button, true);
      break;
    case SDL_MOUSEBUTTONUP:
      handleButton(event.button, false);
      break;
    case SDL_MOUSEWHEEL: {
      int steps = event.wheel.y;
      // SDL reports the opposite sign when the system's scrolling is flipped. Negating it again
      // gives steps the same meaning on both settings: a flipped -1 becomes 1.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps != 0) in.mouseWheel(mouse_.x, mouse_.y, steps);
      break;
    }
    case SDL_KEYDOWN:
      handleKey(event.key, true);
      break;
    case SDL_KEYUP:
      handleKey(event.key, false);
      break;
    case SDL_TEXTINPUT:
      // Text that was typed before the focus moved away is dropped with the input method.
      if (textInput_) in.textInput(value::fromUtf8(event.text.text));
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The renderer lost its textures: make ours anew and send everything up again.
      makeTexture(host_->stage().stageWidth(), host_->stage().stageHeight());
      break;
    default:
      break;
  }
}

void WindowSession::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      followWindowSize();
      reportDisplayState();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The window system lost what the window showed; the texture still holds it.
      present();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      releasePointer();
      break;
    default:
      break;
  }
}

// The left button acts as one touch point, and leftDown_ keeps its downs and ups in pairs: an up
// without an open press is ignored. The right button counts on release only, and other buttons do
// nothing.
void WindowSession::handleButton(const SDL_MouseButtonEvent& event, bool down) {
  // Updated before a stale press is ended below, so that press is released at the new position.
  mouse_ = toStage(event.x, event.y);
  input::InputRouter& in = host_->input();
  if (event.button == SDL_BUTTON_LEFT) {
    if (down) {
      // A release the window never heard of (it happened elsewhere) ends the old touch first.
      if (leftDown_) releasePointer();
      leftDown_ = true;
      in.pointerDown(kMouseTouchPoint, mouse_.x, mouse_.y);
    } else if (leftDown_) {
      leftDown_ = false;
      in.pointerUp(kMouseTouchPoint, mouse_.x, mouse_.y);
    }
  } else if (event.button == SDL_BUTTON_RIGHT && !down) {
    in.rightClick(mouse_.x, mouse_.y);
  }
}

void WindowSession::releasePointer() {
  if (!leftDown_) return;
  // Cleared before the call, so a pointerUp that throws does not leave the press marked as open.
  leftDown_ = false;
  host_->input().pointerUp(kMouseTouchPoint, mouse_.x, mouse_.y);
}

void WindowSession::handleKey(const SDL_KeyboardEvent& event, bool down) {
  uint32_t code = KeyMap::keyCode(event.keysym.sym);
  // Keys that KeyMap gives no code are dropped here. Repeats that SDL sends for a held key are not
  // filtered and arrive as further keyDown calls.
  if (code == 0) return;
  uint32_t ch = KeyMap::charCode(event.keysym.sym, event.keysym.mod);
  const input::KeyModifiers held = KeyMap::modifiers(event.keysym.mod);
  if (down)
    host_->input().keyDown(code, ch, held);
  else
    host_->input().keyUp(code, ch, held);
}

// At a scale of 1.5, the window point (100, 50) becomes the stage pixel (150, 75).
display::Point WindowSession::toStage(int x, int y) const {
  return {x * pixelScaleX_, y * pixelScaleY_};
}

void WindowSession::frame() {
  const std::vector<display::PixelRect>& dirty = host_->render();
  // An idle frame costs no upload and no present, unless a new texture still waits for its first
  // full upload.
  if (!texture_ || (dirty.empty() && !uploadAll_)) return;
  const display::Surface& surface = host_->surface();
  const int w = std::min(surface.width(), textureWidth_);
  const int h = std::min(surface.height(), textureHeight_);
  auto upload = [&](display::PixelRect r) {
    // Kept inside both the surface and the texture.
    int x0 = std::clamp(r.x, 0, w), y0 = std::clamp(r.y, 0, h);
    // For a surface 800 wide, a rectangle at x = -10 with width 30 gives x0 = 0 and x1 = 20. One
    // wholly outside collapses to nothing and is skipped below.
    int x1 = std::clamp(r.x + r.width, 0, w), y1 = std::clamp(r.y + r.height, 0, h);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    // Points at the rectangle's first pixel, at 4 bytes a pixel. The pitch passed on is still the
    // whole surface's stride, so SDL steps from row to row correctly.
    const uint8_t* pixels = surface.data() + size_t(y0) * surface.stride() + size_t(x0) * 4;
    if (SDL_UpdateTexture(texture_.get(), &rect, pixels, surface.stride()) != 0)
      debug::Trace::write(std::string("SDL texture upload failed: ") + SDL_GetError());
  };
  if (uploadAll_) {
    upload({0, 0, w, h});
    uploadAll_ = false;
  } else {
    for (const display::PixelRect& r : dirty) upload(r);
  }
  present();
}

// The null rectangles below stretch the whole texture over the whole output, so a texture of
// another size is scaled rather than cropped.
void WindowSession::present() {
  if (!texture_) return;
  // The back buffer holds nothing defined after a present, so the whole texture goes to it;
  // only the uploads above are limited to what changed.
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer_.get());
}

void WindowSession::makeTexture(int width, int height) {
  // The old texture is freed before the new one is asked for. If that fails, texture_ stays empty,
  // which frame and present both check.
  texture_.reset();
  // ARGB8888 is SDL's name for 32-bit ARGB words in native byte order, the surface's layout;
  // the stage is opaque, so premultiplied and straight alpha agree.
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, width, height));
  if (!texture_) throw sdlError("SDL texture cannot be made");
  // Without blending the copy replaces what is in the back buffer, so present needs no clear
  // first.
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
  textureWidth_ = width;
  textureHeight_ = height;
  uploadAll_ = true;
}

void WindowSession::followWindowSize() {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph) != 0) {
    pw = ww;
    ph = wh;
  }
  // Keeps the last scale and stage size, and keeps zero out of the divisions below.
  if (ww < 1 || wh < 1 || pw < 1 || ph < 1) return;  // minimised
  pixelScaleX_ = double(pw) / ww;
  pixelScaleY_ = double(ph) / wh;
  host_->resize(pw, ph);
  const display::Stage& stage = host_->stage();
  // Compared with the stage's own size after the resize, so a size event that changes nothing
  // keeps the texture and its pixels.
  if (stage.stageWidth() != textureWidth_ || stage.stageHeight() != textureHeight_) {
    try {
      makeTexture(stage.stageWidth(), stage.stageHeight());
    } catch (const std::exception& e) {
      // The old texture is gone; frames show nothing until a later size works.
      debug::Trace::write(e.what());
    }
  }
}

void WindowSession::applyDisplayState(display::DisplayState requested) {
  Uint32 flags = requested == display::DisplayState::FullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  if (SDL_SetWindowFullscreen(window_.get(), flags) != 0)
    debug::Trace::write(std::string("SDL full screen switch failed: ") + SDL_GetError());
  // Reports what the window really is, not what was requested, so after a refused switch the stage
  // learns the true state.
  reportDisplayState();
}

void WindowSession::reportDisplayState() {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test finds
  // desktop full screen too.
  bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  host_->stage().displayStateChanged(full ? display::DisplayState::FullScreen
                                          : display::DisplayState::Normal);
}

// Starts or stops SDL's text input only when the stage's wish differs from textInput_, so it can
// run after every batch of events.
void WindowSession::syncStageRequests() {
  display::Stage& stage = host_->stage();
  bool want = stage.wantsTextInput();
  if (want && !textInput_) {
    // The input method's candidate window opens next to the focused field.
    auto focus = stage.focus();
    display::Rectangle b = focus ? focus->getBounds(&stage) : display::Rectangle();
    if (!b.isEmpty() && std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.right()) &&
        std::isfinite(b.bottom())) {
      // The reverse of toStage: 300 stage pixels at a scale of 2 are 150 points. Limiting values
      // to half the int range keeps a position plus a size from overflowing.
      auto point = [](double v, double scale) {
        return int(std::clamp(v / scale, double(INT_MIN / 2), double(INT_MAX / 2)));
      };
      SDL_Rect r{point(b.x, pixelScaleX_), point(b.y, pixelScaleY_), point(b.width, pixelScaleX_),
                 point(b.height, pixelScaleY_)};
      SDL_SetTextInputRect(&r);
    }
    SDL_StartTextInput();
  } else if (!want && textInput_) {
    SDL_StopTextInput();
  }
  textInput_ = want;
  cursors_.show(stage.cursor(), stage.cursorVisible());
}

}  // namespace orvo::platform::sdl
