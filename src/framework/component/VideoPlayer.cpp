/*
 * Plays a video from a source value and keeps a control bar in step with it. setValue closes the
 * old stream and, with autoPlay_, play opens the new address; metadataArrived then fits the
 * picture, scales and shows the bar and starts the timer. Each tick copies the stream's position
 * to the time slider unless follow_ is off, as during a drag. metadata_ decides between opening
 * and resuming, quietSlider_ keeps the player's own slider writes from seeking, and touchMoved_
 * and touchTapped_ swallow the mouse events that accompany touches.
 */
#include "framework/component/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "framework/ArrayList.h"
#include "framework/component/DesignFileChooser.h"
#include "framework/component/Label.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/Slider.h"
#include "framework/component/UIProperties.h"
#include "framework/component/WheelProperties.h"
#include "framework/component/videoplayer/FullScreenPresentation.h"
#include "framework/component/videoplayer/VideoUI.h"
#include "framework/icon/Icon.h"
#include "framework/icon/MenuIcon.h"
#include "framework/tools/UrlRequestUtil.h"
#include "platform/debug/Trace.h"
#include "platform/input/Event.h"
#include "platform/input/FullScreenEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/video/VideoSurface.h"

namespace orvo::framework::component {

using platform::display::Point;
using platform::value::makeFunction;
using platform::value::numberValue;
using platform::value::Value;
using platform::video::StreamStatus;
using platform::video::VideoMetadata;
using videoplayer::VideoUI;

namespace {

constexpr uint32_t kGround = 0x000000;

// The casts check nothing: they rely on the table from accessors() being used with a VideoPlayer.
VideoPlayer& player(UIComponent& c) { return static_cast<VideoPlayer&>(c); }
const VideoPlayer& player(const UIComponent& c) { return static_cast<const VideoPlayer&>(c); }

// The player a control's handler runs for: the nearest VideoPlayer at or above `ui`.
VideoPlayer* playerOf(const Value& ui) {
  // c holds the control while the raw pointers climb from it. A value that is no display object
  // gives a null pointer, and the loop does not run.
  auto c = ui.as<platform::display::DisplayObject>();
  for (auto* o = c.get(); o; o = o->parent()) {
    if (auto* p = dynamic_cast<VideoPlayer*>(o)) return p;
  }
  return nullptr;
}

// A handler of (ui, event) that runs `step` on the player.
Value step(void (*run)(VideoPlayer&, const Value&)) {
  // Captures just the function and looks the player up at each call, so a stored handler neither
  // owns the player nor dangles. A control outside any player does nothing.
  return Value(makeFunction([run](Value ui, Value event) {
    if (VideoPlayer* p = playerOf(ui)) run(*p, event);
  }));
}

// Rounds down and pads: 7.9 gives 07, 12.3 gives 12, and 100 keeps its three digits. The part must
// not be negative, which formatTime sees to.
std::u16string twoDigits(double part) {
  const auto whole = static_cast<long long>(std::floor(part));
  const std::u16string digits = Value(static_cast<double>(whole)).toString();
  return whole < 10 ? u"0" + digits : digits;
}

}  // namespace

VideoPlayer::VideoPlayer()
    : picture_(std::make_shared<platform::video::VideoSurface>()),
      ui_(std::make_shared<VideoUI>()),
      stream_(platform::video::VideoStream::create()),
      fullScreen_(std::make_unique<videoplayer::FullScreenPresentation>(*this)) {
  // The picture is added before the bar, so the bar is drawn over it.
  addChild(picture_);
  addChild(ui_);
  ui_->setVisible(false);
  stream_->attachSurface(picture_);
  platform::video::StreamEvents events;
  // The stream goes with the player, and reports nothing once closed.
  events.metadata = [this](const VideoMetadata& m) { metadataArrived(m); };
  events.status = [this](StreamStatus s, const std::u16string& why) { statusChanged(s, why); };
  stream_->setEvents(std::move(events));
  wire();
  // step takes plain function pointers, so the handlers are static functions without captures; as
  // members of a local class they have the constructor's access to the player.
  struct Steps {
    static void move(VideoPlayer& p, const Value& e) { p.pointerMoved(e); }
    static void touchMove(VideoPlayer& p, const Value&) { p.touchMoved_ = true; }
    static void tap(VideoPlayer& p, const Value& e) { p.tapped(e); }
    static void click(VideoPlayer& p, const Value&) { p.clicked(); }
    static void wheel(VideoPlayer& p, const Value& e) { p.wheel(e); }
  };
  addOrRemoveEvent(u"mouseMove", step(&Steps::move), u"begin");
  addOrRemoveEvent(u"touchMove", step(&Steps::touchMove), u"begin");
  addOrRemoveEvent(u"touchTap", step(&Steps::tap), u"begin");
  addOrRemoveEvent(u"click", step(&Steps::click), u"begin");
  addOrRemoveEvent(u"mouseWheel", step(&Steps::wheel), u"begin");
  // Unlike the handlers made by step, this one expects ui to be the player itself and does not
  // search its parents.
  setFullScreen(makeFunction([](Value ui, Value event) {
    if (auto p = ui.as<VideoPlayer>()) p->fullScreenChanged(event);
  }));
}

// The stream's callbacks hold a bare this, so the stream is let go in the body, before the members
// are destroyed.
VideoPlayer::~VideoPlayer() {
  stopTimer();
  stream_.reset();
}

std::u16string VideoPlayer::classPath() const { return std::u16string(kClassPath); }

uint32_t VideoPlayer::backgroundColor() const {
  // This ground shows beside a letterboxed picture; it is black while the property counts as
  // default.
  return isDefault(u"backgroundColor") ? kGround : UIComponent::backgroundColor();
}

// --- The source ---

Value VideoPlayer::getValue(const Value&, bool) const { return source_; }

void VideoPlayer::setValue(const Value& v, bool) {
  // Setting the same source again neither restarts playback nor reports a change.
  if (v.strictEquals(source_)) return;
  source_ = v;
  // A new source closes the stream of the previous one first.
  stream_->close();
  // Has to be cleared before play below, which would otherwise resume the closed stream instead of
  // opening the new address.
  metadata_.reset();
  stopTimer();
  // Quietly, because the slider's change handler would seek the stream just closed.
  setTimeSliderQuietly(0);
  ui_->timeSlider()->setColorChangePosition2(0);
  if (autoPlay_) play();
  valueChanged(selfValue());
}

// A file id and a text without a web scheme both become a download address; a text with one is
// used as it stands. Any other value has no address, and play then does nothing.
std::optional<std::u16string> VideoPlayer::sourceAddress(const Value& source) {
  if (tools::UrlRequestUtil::isFileId(source))
    return tools::UrlRequestUtil::getFileDownLoadUrl(source);
  if (!source.isString()) return std::nullopt;
  const std::u16string& text = source.asString();
  if (text.find(u"http://") != std::u16string::npos || text.starts_with(u"https://")) return text;
  return tools::UrlRequestUtil::getFileDownLoadUrl(source);
}

// --- Playback ---

void VideoPlayer::play() {
  const auto address = sourceAddress(source_);
  if (!address) return;
  // Until metadata has arrived the address is opened; afterwards the stream already holds the
  // video and only continues.
  if (!metadata_)
    stream_->play(*address);
  else
    stream_->resume();
  ui_->setPlaying(true);
}

void VideoPlayer::pause() {
  stream_->pause();
  ui_->setPlaying(false);
}

void VideoPlayer::seek(double seconds) {
  stream_->seek(seconds);
  // Without metadata there is no duration to scale the band by, so the display waits.
  if (!metadata_) return;
  showBand();
  showTimeText();
}

// --- Properties ---

void VideoPlayer::setVolume(double v) {
  // NaN would pass through clamp unchanged and end up in volume_.
  if (std::isnan(v)) return;
  volume_ = std::clamp(v, 0.0, 1.0);
  // The stream is not set here: the slider's change handler from wire passes the value on, and
  // metadataArrived applies volume_ once a video is known.
  ui_->volumeSlider()->setValue(numberValue(volume_));
}

// Derived from the stream instead of a flag, so dragging the slider to 0 counts as muted too.
bool VideoPlayer::muted() const { return stream_->volume() == 0; }

void VideoPlayer::setMuted(bool on) {
  // Muting twice would remember 0 as the volume to go back to.
  if (on == muted()) return;
  if (on)
    mute();
  else
    unmute();
}

void VideoPlayer::mute() {
  volumeBeforeMute_ = stream_->volume();
  stream_->setVolume(0);
  ui_->setMuted(true);
}

void VideoPlayer::unmute() {
  // Nothing remembered (the slider went to 0): the player's volume, or a middle one.
  double back = volumeBeforeMute_.value_or(volume_);
  // Going back to 0 would leave muted() true, so 0.5 stands in when volume_ is 0 as well.
  if (back <= 0) back = volume_ > 0 ? volume_ : 0.5;
  stream_->setVolume(back);
  ui_->setMuted(false);
}

double VideoPlayer::totalTime() const { return metadata_ ? metadata_->duration : 0; }

double VideoPlayer::currentTime() const { return stream_->time(); }

double VideoPlayer::bytesLoaded() const { return static_cast<double>(stream_->bytesLoaded()); }

double VideoPlayer::bytesTotal() const { return static_cast<double>(stream_->bytesTotal()); }

// 65 gives 01:05 and 3725 gives 01:02:05. Hours appear from 3600 seconds on and do not wrap at 24.
std::u16string VideoPlayer::formatTime(double seconds) {
  // Written as a negation so that NaN becomes 0 along with negative values.
  if (!(seconds >= 0)) seconds = 0;
  const std::u16string s = twoDigits(std::fmod(seconds, 60));
  const std::u16string m = twoDigits(std::fmod(seconds / 60, 60));
  const std::u16string h = twoDigits(seconds / 3600);
  return h == u"00" ? m + u":" + s : h + u":" + m + u":" + s;
}

bool VideoPlayer::presentedFullScreen() const { return fullScreen_->presented(); }

// --- Layout ---

void VideoPlayer::letterbox() {
  const double w = width(), h = height();
  // Without usable video dimensions the picture fills the player. The test of h also keeps the
  // ratio below from dividing by zero.
  if (!metadata_ || metadata_->width <= 0 || metadata_->height <= 0 || h <= 0) {
    picture_->setX(0);
    picture_->setY(0);
    picture_->setDisplaySize(w, h);
    return;
  }
  const double videoRatio = static_cast<double>(metadata_->width) / metadata_->height;
  // The player is wider than the video: at 400 by 200 a square video gets width 200 and x 100,
  // leaving equal strips left and right.
  if (w / h > videoRatio) {
    const double pw = h * videoRatio;
    picture_->setX((w - pw) / 2);
    picture_->setY(0);
    picture_->setDisplaySize(pw, h);
  } else {
    // The player is narrower or equal: at 400 by 400 a video of ratio 2 gets height 200 and y 100.
    const double ph = w / videoRatio;
    picture_->setX(0);
    picture_->setY((h - ph) / 2);
    picture_->setDisplaySize(w, ph);
  }
}

void VideoPlayer::layoutBar() {
  ui_->sizeChange(width(), kBarHeight);
  ui_->moveTo(0, height() - kBarHeight);
}

void VideoPlayer::refresh() {
  UIComponent::refresh();
  letterbox();
  layoutBar();
  wire();
  ui_->refresh();
}

bool VideoPlayer::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed) {
    letterbox();
    // Keeps the bar's present height, where layoutBar in refresh sets it back to kBarHeight.
    ui_->sizeChange(width(), ui_->height());
    ui_->moveTo(0, height() - ui_->height());
  }
  return changed;
}

// Runs in the constructor and again at each refresh, setting the same handlers and limits, so it
// must stay repeatable.
void VideoPlayer::wire() {
  struct Controls {
    static void play(VideoPlayer& p, const Value&) { p.playControl(); }
    static void volume(VideoPlayer& p, const Value&) { p.volumeControl(); }
    static void full(VideoPlayer& p, const Value&) { p.fullScreenControl(); }
    static void volumeSlid(VideoPlayer& p, const Value&) {
      p.stream_->setVolume(p.ui_->volumeSlider()->value());
    }
    static void timeSlid(VideoPlayer& p, const Value&) {
      // The timer moves this slider too; without the check each tick would seek the stream to the
      // position just read from it.
      if (p.quietSlider_) return;
      p.stream_->seek(p.ui_->timeSlider()->value());
      p.showTimeText();
    }
  };
  ui_->playIcon()->setClick(step(&Controls::play));
  ui_->volumeIcon()->setClick(step(&Controls::volume));
  ui_->fulllScreenIcon()->setClick(step(&Controls::full));
  // Matches the stream's volume range of 0 to 1, so the slider's value is passed on unscaled.
  ui_->volumeSlider()->setMaximum(1);
  ui_->volumeSlider()->setChange(step(&Controls::volumeSlid));
  ui_->timeSlider()->setChange(step(&Controls::timeSlid));
  // The drag callbacks are plain functions: they reach the player through the slider.
  const std::shared_ptr<Slider>& time = ui_->timeSlider();
  // The callbacks are stored in the slider itself, so a strong reference would form a cycle and
  // keep it alive forever.
  const std::weak_ptr<Slider> slider = time;
  const auto along = [slider](void (*run)(VideoPlayer&)) {
    return Value(makeFunction([slider, run] {
      if (auto s = slider.lock()) {
        if (VideoPlayer* p = playerOf(Value(std::static_pointer_cast<UIComponent>(s)))) run(*p);
      }
    }));
  };
  // While the thumb is held, tick must not pull it back to the playing position; thumbDragEnd lets
  // it follow again.
  time->thumbDragStart = along([](VideoPlayer& p) { p.follow_ = false; });
  time->thumbDraging = along([](VideoPlayer& p) { p.showTimeText(); });
  time->thumbDragEnd = along([](VideoPlayer& p) { p.follow_ = true; });
}

// --- The stream's reports ---

void VideoPlayer::metadataArrived(const VideoMetadata& m) {
  // Stored first, because letterbox reads the video's dimensions from it.
  metadata_ = m;
  letterbox();
  stream_->setBufferTime(bufferTime_);
  ui_->setVisible(true);
  // Sets the player's volume on the stream before the slider is given the stream's value in turn.
  stream_->setVolume(volume_);
  ui_->volumeSlider()->setValue(numberValue(stream_->volume()));
  ui_->setTotalTime(formatTime(m.duration));
  // The maximum is the duration in seconds, so slider values, seek positions and the loaded band
  // share one scale. It is set before the timer begins to write positions.
  ui_->timeSlider()->setMaximum(m.duration);
  startTimer();
}

void VideoPlayer::statusChanged(StreamStatus status, const std::u16string& detail) {
  switch (status) {
    case StreamStatus::Started:
      showTimeText();
      break;
    case StreamStatus::Stopped:
      // The video is rewound in both cases; without loop_ it is also paused and the bar's play
      // state cleared.
      seek(0);
      if (!loop_) {
        pause();
        follow_ = false;
      }
      break;
    case StreamStatus::Paused:
      follow_ = false;
      break;
    case StreamStatus::Resumed:
      follow_ = true;
      break;
    case StreamStatus::Closed:
      stopTimer();
      break;
    case StreamStatus::Failed:
      platform::debug::Trace::write(u"VideoPlayer: the video cannot be played: " + detail);
      break;
  }
}

// --- Following the position ---

void VideoPlayer::startTimer() {
  // Cancels a running timer first, so metadata arriving again does not leave two timers ticking.
  stopTimer();
  timerLoop_ = platform::loop::MainLoop::current();
  // Without a main loop no timer runs, and the slider and time text do not follow by themselves.
  if (!timerLoop_) return;
  // A weak reference, so the timer does not keep the player alive; a tick after its end finds
  // nothing to lock.
  const std::weak_ptr<UIComponent> self =
      std::static_pointer_cast<UIComponent>(selfValue().asInstance());
  timer_ = timerLoop_->addTimer(kTickMs, 0, [self] {
    if (auto p = std::static_pointer_cast<VideoPlayer>(self.lock())) p->tick();
  });
}

void VideoPlayer::stopTimer() {
  // The timer is cancelled only from the loop it was added to. Under another loop, or none, its id
  // is just forgotten.
  if (timer_ && timerLoop_ && timerLoop_ == platform::loop::MainLoop::current())
    timerLoop_->cancel(timer_);
  timer_ = 0;
  timerLoop_ = nullptr;
}

void VideoPlayer::tick() {
  showBand();
  if (follow_) {
    setTimeSliderQuietly(stream_->time());
    showTimeText();
  }
  fullScreen_->fitToScreen();
}

void VideoPlayer::showBand() {
  const double total = static_cast<double>(stream_->bytesTotal());
  // With 2 of 8 million bytes loaded and a duration of 120 seconds the band ends at 30. An unknown
  // total gives 0 and avoids dividing by it.
  const double band =
      total > 0 ? static_cast<double>(stream_->bytesLoaded()) / total * totalTime() : 0;
  Slider& time = *ui_->timeSlider();
  if (band != time.colorChangePosition2()) time.setColorChangePosition2(band);
}

void VideoPlayer::showTimeText() {
  // Read from the slider, not from the stream, so the text follows the thumb during a drag.
  const std::u16string text = formatTime(ui_->timeSlider()->getLiveValue());
  if (text != ui_->currentTime()) ui_->setCurrentTime(text);
}

void VideoPlayer::setTimeSliderQuietly(double seconds) {
  // Works because the change handler runs inside setValue; one that ran later would find the flag
  // cleared and seek.
  quietSlider_ = true;
  ui_->timeSlider()->setValue(numberValue(seconds));
  quietSlider_ = false;
}

// --- Controls ---

void VideoPlayer::playControl() {
  // The bar's play state, set by play and pause, decides here, not the stream's own.
  if (ui_->playing())
    pause();
  else
    play();
}

void VideoPlayer::volumeControl() {
  if (muted())
    unmute();
  else
    mute();
}

void VideoPlayer::fullScreenControl() { fullScreen_->controlPressed(); }

void VideoPlayer::fullScreenChanged(const Value& event) {
  if (auto e = event.as<platform::input::FullScreenEvent>())
    fullScreen_->screenChanged(e->fullScreen());
}

// --- Pointer ---

std::optional<Point> VideoPlayer::localPointer(const Value& event) const {
  // Stage coordinates are converted to the player's own, so they can be compared with height() and
  // the bar's y.
  if (auto m = event.as<platform::input::MouseEvent>())
    return globalToLocal({m->stageX(), m->stageY()});
  if (auto t = event.as<platform::input::TouchEvent>())
    return globalToLocal({t->stageX(), t->stageY()});
  return std::nullopt;
}

void VideoPlayer::pointerMoved(const Value& event) {
  // The move the platform sends with a touch move changes nothing.
  if (std::exchange(touchMoved_, false)) return;
  // With a height of 300, a bar of 30 and, say, a band of 20, the bar shows while the pointer is
  // below y 250.
  if (auto p = localPointer(event))
    ui_->setVisible(p->y > height() - (ui_->height() + kPointerBand));
}

void VideoPlayer::tapped(const Value& event) {
  // Set before the early return, so the click that follows a tap on the bar is swallowed too.
  touchTapped_ = true;
  // A tap on the bar leaves it, also when the tap's own control changed the layout (full
  // screen) so that its point now lies elsewhere.
  if (auto e = event.as<platform::input::Event>()) {
    auto* target = dynamic_cast<platform::display::DisplayObject*>(e->target().get());
    for (auto* o = target; o; o = o->parent())
      if (o == ui_.get()) return;
  }
  const auto p = localPointer(event);
  // A hidden bar is shown by a tap anywhere; a visible one is hidden only by a tap above it, and
  // stays when the event has no position.
  if (!ui_->visible() || (p && p->y < ui_->y())) ui_->setVisible(!ui_->visible());
}

void VideoPlayer::clicked() {
  // The click the platform sends with a touch tap does nothing more.
  if (std::exchange(touchTapped_, false)) return;
  // A click toggles playback only while the bar is hidden; otherwise its play control does.
  if (!ui_->visible()) playControl();
}

void VideoPlayer::wheel(const Value& event) {
  // A delta of 3 adds 0.03; setVolume keeps the result within 0 and 1.
  if (auto m = event.as<platform::input::MouseEvent>()) setVolume(volume_ + m->delta() / 100.0);
}

// --- Life cycle ---

void VideoPlayer::destory() {
  // While the full-screen presentation keeps the player, being torn down is skipped altogether, so
  // playback goes on.
  if (fullScreen_->keepsPlayer()) return;
  stopTimer();
  // The surface is detached and the stream closed before the base class tears the component down.
  stream_->attachSurface(nullptr);
  stream_->close();
  UIComponent::destory();
}

std::shared_ptr<ArrayList> VideoPlayer::propertyList() const {
  auto list = UIProperties::basic(true, true, true, true, false, true, true, true, true, false,
                                  true, false, false, false, true, false, false);
  DesignFileChooser::browseRow(list, u"value", u"VideoPlayer", {u"flv", u"f4v", u"mp4"});
  list->addAll(Value(UIProperties::skin()));
  list->addAll(Value(UIProperties::media()));
  return list;
}

// The values compared here repeat the initial values in buildTable and have to change together
// with them.
bool VideoPlayer::isDefault(std::u16string_view p) const {
  if (p == u"autoPlay") return autoPlay_;
  if (p == u"loop") return !loop_;
  if (p == u"bufferTime") return bufferTime_ == 10;
  if (p == u"volume") return volume_ == 0.5;
  if (p == u"muted") return !muted();
  return UIComponent::isDefault(p);
}

const PropertyAccessors& VideoPlayer::accessors() const {
  // Built once, at the first call, and shared by all players; that is why its getters and setters
  // take the component as an argument.
  static const PropertyAccessors t = buildTable(UIComponent::accessors());
  return t;
}

PropertyAccessors VideoPlayer::buildTable(const PropertyAccessors& base) {
  // Starts from a copy of the base table, so the inherited properties stay available beside the
  // player's own.
  PropertyAccessors t = base;
  using W = WheelProperties;
  const auto flag = [](bool (VideoPlayer::*get)() const, void (VideoPlayer::*set)(bool),
                       bool initial) {
    return W::field([get](const UIComponent& c) { return Value((player(c).*get)()); },
                    [set](UIComponent& c, const Value& v) { (player(c).*set)(v.toBoolean()); },
                    Value(initial));
  };
  const auto number = [](double (VideoPlayer::*get)() const, void (VideoPlayer::*set)(double),
                         double initial) {
    return W::field([get](const UIComponent& c) { return numberValue((player(c).*get)()); },
                    [set](UIComponent& c, const Value& v) { (player(c).*set)(v.toNumber()); },
                    numberValue(initial));
  };
  // These values come from the stream and its metadata, so they get no setter.
  const auto reading = [](double (VideoPlayer::*get)() const) {
    return W::readOnly([get](const UIComponent& c) { return numberValue((player(c).*get)()); });
  };
  t.add(u"autoPlay", flag(&VideoPlayer::autoPlay, &VideoPlayer::setAutoPlay, true));
  t.add(u"loop", flag(&VideoPlayer::loop, &VideoPlayer::setLoop, false));
  t.add(u"muted", flag(&VideoPlayer::muted, &VideoPlayer::setMuted, false));
  t.add(u"bufferTime", number(&VideoPlayer::bufferTime, &VideoPlayer::setBufferTime, 10));
  t.add(u"volume", number(&VideoPlayer::volume, &VideoPlayer::setVolume, 0.5));
  t.add(u"totalTime", reading(&VideoPlayer::totalTime));
  t.add(u"currentTime", reading(&VideoPlayer::currentTime));
  t.add(u"bytesLoaded", reading(&VideoPlayer::bytesLoaded));
  t.add(u"bytesTotal", reading(&VideoPlayer::bytesTotal));
  return t;
}

platform::value::ClassInfo VideoPlayer::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<VideoPlayer>(); };
  const auto method = [](void (VideoPlayer::*run)()) {
    return platform::value::Method{0,
                                   [run](platform::value::Instance& self, std::span<const Value>) {
                                     // An instance of another class is ignored and the call
                                     // returns an empty value.
                                     if (auto* p = dynamic_cast<VideoPlayer*>(&self)) (p->*run)();
                                     return Value();
                                   }};
  };
  c.methods[u"play"] = method(&VideoPlayer::play);
  c.methods[u"pause"] = method(&VideoPlayer::pause);
  c.methods[u"seek"] = {1, [](platform::value::Instance& self, std::span<const Value> a) {
                          if (auto* p = dynamic_cast<VideoPlayer*>(&self))
                            p->seek(a.empty() ? 0 : a[0].toNumber());
                          return Value();
                        }};
  c.statics[u"formatTime"] = Value(makeFunction(
      [](Value seconds) { return Value(VideoPlayer::formatTime(seconds.toNumber())); }));
  return c;
}

namespace {
// Constructed during static initialization, so the class is registered without a call from
// elsewhere.
const platform::value::ClassRegistration registration{[] { return VideoPlayer::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
