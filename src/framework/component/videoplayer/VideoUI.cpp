/*
 * Builds the bar's six controls and keeps their pictures, text and places in step with its marks.
 * The setters return early on an equal value and otherwise update just the control concerned.
 * layout() computes the places from the bar's current size and runs from refresh() and after a
 * real size change. The property table exposes the same setters by name, so a value set by name
 * changes the bar as a direct call does.
 */
#include "framework/component/videoplayer/VideoUI.h"

#include "framework/component/Label.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/Slider.h"
#include "framework/component/WheelProperties.h"
#include "framework/icon/Icon.h"
#include "framework/icon/MenuIcon.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component::videoplayer {

using platform::value::Value;

namespace {

constexpr double kPlaySide = 45;
constexpr double kPlayBottom = 5;
constexpr double kFullSide = 20;
constexpr double kMuteSide = 18;
constexpr double kEdge = 15;
constexpr double kMuteGap = 20;
constexpr double kVolumeGap = 5;
constexpr double kVolumeWidth = 80, kVolumeHeight = 20;
constexpr double kTimeHeight = 25, kTimeGap = 10;
constexpr double kTextWidth = 100;
constexpr uint32_t kTextColor = 0xFFFFFF;
// Plain pixels, like the bar's sizes: "00:00/00:00" fits the text's 100 pixels.
constexpr int32_t kTextSize = 12;

// The cast is unchecked: the table's functions that use it may be given only a VideoUI.
VideoUI& bar(UIComponent& c) { return static_cast<VideoUI&>(c); }
const VideoUI& bar(const UIComponent& c) { return static_cast<const VideoUI&>(c); }

// A picture control: the picture at the left ("right" captions), on a transparent ground
// (the frame follows the ground) that never takes the picture's colours.
void pictureAtLeft(icon::Icon& c) {
  c.setDirection(u"right");
  c.setUseImageBackGround(false);
}

// Used for the mute and full-screen controls; the play control gets just pictureAtLeft() and keeps
// its ground.
void transparent(icon::Icon& c) {
  pictureAtLeft(c);
  c.setBackgroundAlpha(0);
}

}  // namespace

VideoUI::VideoUI()
    : currentAndTotalTimeUI_(std::make_shared<Label>()),
      timeSlider_(std::make_shared<Slider>()),
      playIcon_(std::make_shared<icon::MenuIcon>()),
      volumeIcon_(std::make_shared<icon::Icon>()),
      volumeSlider_(std::make_shared<Slider>()),
      fulllScreenIcon_(std::make_shared<icon::Icon>()) {
  addChild(currentAndTotalTimeUI_);
  addChild(timeSlider_);
  addChild(playIcon_);
  addChild(volumeIcon_);
  addChild(volumeSlider_);
  addChild(fulllScreenIcon_);
  timeSlider_->bubble = false;
  volumeSlider_->bubble = false;
  // Set before the pictures load, which read them.
  pictureAtLeft(*playIcon_);
  transparent(*volumeIcon_);
  transparent(*fulllScreenIcon_);
  // The pictures are set directly here, since the marks start as false and setPlaying(false), for
  // one, would return before setting a picture.
  playIcon_->setIcon(Value(playIconPath));
  volumeIcon_->setIcon(Value(volumeIconPath));
  fulllScreenIcon_->setIcon(Value(fullScreenIconPath));
  showTime();
}

VideoUI::~VideoUI() = default;

std::u16string VideoUI::classPath() const { return std::u16string(kClassPath); }

double VideoUI::backgroundAlpha() const {
  // The bar's own value counts only while the property is unset; once set, the base class answers,
  // even if the value set is the same 0.2.
  return isDefault(u"backgroundAlpha") ? 0.2 : UIComponent::backgroundAlpha();
}

uint32_t VideoUI::backgroundColor() const {
  return isDefault(u"backgroundColor") ? 0x5A5A5A : UIComponent::backgroundColor();
}

void VideoUI::setCurrentTime(const std::u16string& t) {
  // An unset time differs from every string, so a first "00:00" is stored although the text
  // already reads that way.
  if (currentTime_ == t) return;
  currentTime_ = t;
  showTime();
}

void VideoUI::setTotalTime(const std::u16string& t) {
  if (totalTime_ == t) return;
  totalTime_ = t;
  showTime();
}

void VideoUI::showTime() {
  // Reads through the getters so that an unset half still shows: "01:05" with no total gives
  // "01:05/00:00".
  currentAndTotalTimeUI_->setValueWithOutChange(Value(currentTime() + u"/" + totalTime()));
}

void VideoUI::setPlaying(bool on) {
  if (playing_ == on) return;
  playing_ = on;
  playIcon_->setIcon(Value(on ? pauseIconPath : playIconPath));
}

// Changes the mark and the picture alone; the volume slider keeps its value.
void VideoUI::setMuted(bool on) {
  if (muted_ == on) return;
  muted_ = on;
  volumeIcon_->setIcon(Value(on ? mutedIconPath : volumeIconPath));
}

// FullScreenPresentation reads this mark when the control is pressed to tell whether the full
// screen belongs to this player, so it carries state as well as choosing the picture.
void VideoUI::setIsFullScreen(bool on) {
  if (isFullScreen_ == on) return;
  isFullScreen_ = on;
  fulllScreenIcon_->setIcon(Value(on ? exitFullScreenIconPath : fullScreenIconPath));
}

void VideoUI::refresh() {
  // The base runs first, and the bar's settings for its controls are applied after it.
  UIComponent::refresh();
  pictureAtLeft(*playIcon_);
  transparent(*fulllScreenIcon_);
  transparent(*volumeIcon_);
  volumeSlider_->setBackground(false);
  timeSlider_->setBackground(false);
  timeSlider_->setColor1(kPlayedColor);
  timeSlider_->setColor2(kBufferedColor);
  timeSlider_->setColor3(kRestColor);
  currentAndTotalTimeUI_->setBackground(false);
  currentAndTotalTimeUI_->setFontColor(kTextColor);
  // The font is set before layout(), which reads the label's height to centre it.
  currentAndTotalTimeUI_->setFontSize(kTextSize);
  layout();
  for (int i = 0; i < numChildren(); ++i) {
    // Children that are no UIComponent are passed over.
    if (auto c = std::dynamic_pointer_cast<UIComponent>(getChildAt(i))) c->refresh();
  }
  showTime();
}

bool VideoUI::sizeChange(double w, double h) {
  // The base must take the new size first, because layout() reads width() and height() back.
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed) layout();
  return changed;
}

// For a bar of 640 by 360: playX is (640 − 45) / 2 = 297.5, playY is 360 − 45 − 5 = 310 and middle
// is 332.5. The full-screen control goes to (605, 322.5), the mute control to (362.5, 323.5), the
// volume slider to (385.5, 322.5), and the time slider, 610 wide, to (15, 275). Nothing is
// clamped, so in a narrow bar the controls overlap.
void VideoUI::layout() {
  const double w = width(), h = height();
  const double playX = (w - kPlaySide) / 2;
  const double playY = h - kPlaySide - kPlayBottom;
  const double middle = playY + kPlaySide / 2;
  playIcon_->sizeChange(kPlaySide, kPlaySide);
  playIcon_->moveTo(playX, playY);
  fulllScreenIcon_->sizeChange(kFullSide, kFullSide);
  fulllScreenIcon_->moveTo(w - kFullSide - kEdge, middle - kFullSide / 2);
  const double muteX = playX + kPlaySide + kMuteGap;
  volumeIcon_->sizeChange(kMuteSide, kMuteSide);
  volumeIcon_->moveTo(muteX, middle - kMuteSide / 2);
  volumeSlider_->sizeChange(kVolumeWidth, kVolumeHeight);
  volumeSlider_->moveTo(muteX + kMuteSide + kVolumeGap, middle - kVolumeHeight / 2);
  timeSlider_->sizeChange(w - 2 * kEdge, kTimeHeight);
  timeSlider_->moveTo(kEdge, playY - kTimeHeight - kTimeGap);
  // NaN stands in for a height, and the next line uses the height the label then reports.
  currentAndTotalTimeUI_->sizeChange(kTextWidth, NAN);
  currentAndTotalTimeUI_->moveTo(kEdge, middle - currentAndTotalTimeUI_->height() / 2);
}

const PropertyAccessors& VideoUI::accessors() const {
  // Built once, at the first call, and shared by all bars; it must therefore hold nothing that
  // belongs to one bar.
  static const PropertyAccessors t = buildTable(UIComponent::accessors());
  return t;
}

PropertyAccessors VideoUI::buildTable(const PropertyAccessors& base) {
  // Starts from a copy, so the base class's own table gains none of the bar's entries.
  PropertyAccessors t = base;
  using W = WheelProperties;
  // Reads and writes go through the member functions, so setting the property also rewrites the
  // time text. The last argument matches what the getter gives while unset.
  const auto text = [](std::u16string (VideoUI::*get)() const,
                       void (VideoUI::*set)(const std::u16string&)) {
    return W::field([get](const UIComponent& c) { return Value((bar(c).*get)()); },
                    [set](UIComponent& c, const Value& v) { (bar(c).*set)(v.toString()); },
                    Value(u"00:00"));
  };
  const auto mark = [](bool (VideoUI::*get)() const, void (VideoUI::*set)(bool)) {
    return W::field([get](const UIComponent& c) { return Value((bar(c).*get)()); },
                    [set](UIComponent& c, const Value& v) { (bar(c).*set)(v.toBoolean()); },
                    Value(false));
  };
  // Writes the path field itself without touching a control, unlike the two helpers above.
  const auto picture = [](std::u16string VideoUI::*field, std::u16string_view initial) {
    return W::field([field](const UIComponent& c) { return Value(bar(c).*field); },
                    [field](UIComponent& c, const Value& v) { bar(c).*field = v.toString(); },
                    Value(initial));
  };
  t.add(u"currentTime", text(&VideoUI::currentTime, &VideoUI::setCurrentTime));
  t.add(u"totalTime", text(&VideoUI::totalTime, &VideoUI::setTotalTime));
  t.add(u"playing", mark(&VideoUI::playing, &VideoUI::setPlaying));
  t.add(u"muted", mark(&VideoUI::muted, &VideoUI::setMuted));
  t.add(u"isFullScreen", mark(&VideoUI::isFullScreen, &VideoUI::setIsFullScreen));
  t.add(u"playIconPath", picture(&VideoUI::playIconPath, kPlayIconPath));
  t.add(u"pauseIconPath", picture(&VideoUI::pauseIconPath, kPauseIconPath));
  t.add(u"volumeIconPath", picture(&VideoUI::volumeIconPath, kVolumeIconPath));
  t.add(u"mutedIconPath", picture(&VideoUI::mutedIconPath, kMutedIconPath));
  t.add(u"fullScreenIconPath", picture(&VideoUI::fullScreenIconPath, kFullScreenIconPath));
  t.add(u"exitFullScreenIconPath",
        picture(&VideoUI::exitFullScreenIconPath, kExitFullScreenIconPath));
  return t;
}

platform::value::ClassInfo VideoUI::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<VideoUI>(); };
  return c;
}

namespace {
// Constructed during static initialisation, so the class needs no explicit registering call; it is
// handed a function that makes the class info, not the info itself.
const platform::value::ClassRegistration registration{[] { return VideoUI::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component::videoplayer
