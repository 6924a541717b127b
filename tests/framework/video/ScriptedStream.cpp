/*
 * Implements the scripted stream. Calls from the player are counted or stored, and the position is
 * a base in seconds plus the loop time passed since an anchor in milliseconds, counted only while
 * running and not paused. A static list of live streams ties the factory to the test that
 * installed it.
 */
#include "ScriptedStream.h"

#include <algorithm>

#include "platform/loop/MainLoop.h"
#include "platform/video/VideoSurface.h"

namespace orvo::framework::component::test {

using platform::video::StreamStatus;
using platform::video::VideoStream;

std::vector<ScriptedStream*>& ScriptedStream::made() {
  static std::vector<ScriptedStream*> list;
  return list;
}

ScriptedStream::Install::Install() {
  made().clear();
  VideoStream::setFactory([] { return std::make_unique<ScriptedStream>(); });
}

ScriptedStream::Install::~Install() {
  VideoStream::setFactory(nullptr);
  made().clear();
}

ScriptedStream::ScriptedStream() { made().push_back(this); }

// Leaving the list here keeps it from holding a dangling pointer when a player goes before the
// Install does.
ScriptedStream::~ScriptedStream() { std::erase(made(), this); }

void ScriptedStream::attachSurface(std::shared_ptr<platform::video::VideoSurface> s) {
  surface = std::move(s);
}

void ScriptedStream::play(const std::u16string& address) {
  played.push_back(address);
  open = true;
  paused = running_ = false;
  base_ = 0;
}

double ScriptedStream::time() const {
  double t = base_;
  if (running_ && !paused) t += (platform::loop::MainLoop::monotonicNow() - anchorMs_) / 1000;
  return duration_ > 0 ? std::min(t, duration_) : t;
}

// Folds the elapsed time into the base. Callers do this before they flip a flag, because time()
// reads the old state: flipped first, a pause would lose the span just played and a resume would
// add the span spent paused.
void ScriptedStream::hold() {
  base_ = time();
  anchorMs_ = platform::loop::MainLoop::monotonicNow();
}

// The weak pointer is tested first, so a call queued by a destroyed stream never touches its
// members; a close before the next turn drops the report too.
void ScriptedStream::later(StreamStatus status) {
  const std::weak_ptr<int> alive = alive_;
  platform::loop::MainLoop::current()->callLater([this, alive, status] {
    if (alive.lock() && open) reportStatus(status);
  });
}

void ScriptedStream::pause() {
  ++pauses;
  if (!open || paused) return;
  hold();
  paused = true;
  later(StreamStatus::Paused);
}

void ScriptedStream::resume() {
  ++resumes;
  if (!open || !paused) return;
  hold();
  paused = false;
  later(StreamStatus::Resumed);
}

void ScriptedStream::seek(double seconds) {
  seeks.push_back(seconds);
  base_ = std::max(0.0, seconds);
  anchorMs_ = platform::loop::MainLoop::monotonicNow();
}

void ScriptedStream::close() {
  ++closes;
  open = running_ = false;
}

void ScriptedStream::sendMetadata(double duration, int width, int height, uint32_t colour) {
  duration_ = duration;
  if (surface && width > 0 && height > 0) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF000000 | colour);
    surface->showFrame(width, height, pixels);
  }
  reportMetadata({duration, width, height});
}

void ScriptedStream::sendStatus(StreamStatus status, const std::u16string& detail) {
  if (status == StreamStatus::Started) {
    hold();
    running_ = true;
  } else if (status == StreamStatus::Stopped) {
    running_ = false;
    base_ = duration_;
  } else if (status == StreamStatus::Closed) {
    open = running_ = false;
  }
  reportStatus(status, detail);
}

}  // namespace orvo::framework::component::test
