/*
 * Holds the process-wide style values and converts design sizes to window pixels. Values start
 * from the constants in `initial`; setSystemStyle passes the root's width and the screen's dots
 * per inch to applyStyle, which computes the factors first and then multiplies the size members in
 * place. reset copies the constants back, so it has to run between two applications if the second
 * is to scale from the design sizes again.
 */
#include "framework/system/Theme.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "framework/ArrayList.h"
#include "framework/system/IMain.h"
#include "framework/system/OrvoSystem.h"
#include "platform/debug/Trace.h"
#include "platform/display/Screen.h"
#include "platform/system/Device.h"
#include "platform/system/Settings.h"
#include "platform/value/Array.h"
#include "platform/value/NumberText.h"

namespace orvo::framework::system {

namespace {

// Arithmetic on NaN gives NaN, so a physical size computed before the style is applied does not
// pass for a real one.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The values before the style is applied.
namespace initial {
// These constants feed both the definitions of the static members and reset, so a new member needs
// a constant here, a definition and a line in reset; otherwise its value survives a reset.
constexpr double ratio = 1;
constexpr double ratio1242 = 1;
constexpr double ratio320 = 1;
constexpr double dpi = kNaN;
constexpr uint32_t systemColor = 0x17B3ED;
constexpr uint32_t systemBackgroundColor = 0xF0F0F0;
constexpr uint32_t backgroundColor = 0xFFFFFF;
constexpr double backgroundAlpha = 1;
constexpr uint32_t borderColor = 0xBBBBBB;
constexpr double borderAlpha = 1;
constexpr uint32_t textBorderColor = 0xA0A0A0;
constexpr double textBorderAlpha = 1;
constexpr double borderSize = 2;
constexpr double cornerRadius = 5;
constexpr double componentHeight = 60;
constexpr double left = 20;
constexpr double right = 20;
constexpr double top = 20;
constexpr double bottom = 20;
constexpr double gap = 20;
constexpr std::u16string_view fontFamily = u"微软雅黑";
constexpr uint32_t fontColor = 0x000000;
constexpr int32_t fontSize = 27;
constexpr int32_t fontSize_small = 23;
constexpr int32_t fontSize_big = 31;
constexpr double formItemHeight = 115;
constexpr uint32_t mainColor = 0x003880;
constexpr double mainAlpha = 0.95;
constexpr uint32_t selectedColor = 0x0068D3;
constexpr double selectedAlpha = 0.2;
constexpr uint32_t buttonColor = 0xD5D5D5;
// The decimal points matter: 103 / 240 in integers would be 0, while this gives about 0.429.
constexpr double taskIconScale = 103.0 / 240.0;
constexpr bool showTop = true;
constexpr bool showMenus = true;
constexpr bool showPopUpWindowCloseIcon = false;
constexpr std::u16string_view systemStyle = u"metro";
}  // namespace initial

constexpr double kMillimetresPerInch = 25.4;
// The width of the phone screen the sizes were designed on.
constexpr double kDesignWidth = 720;

// A function-local static is built on the first call, so it is ready whatever the initialisation
// order across source files. applyStyle and reset assign through the returned reference.
std::u16string& styleName() {
  static std::u16string name{initial::systemStyle};
  return name;
}

// `value` truncated toward zero, kept inside the range of a 32-bit integer.
int32_t truncated(double value) {
  const double t = std::trunc(value);
  // The test is negated so that NaN, for which each comparison is false, also ends at the minimum.
  // Both limits are checked before the cast because casting a double outside the int32_t range is
  // undefined. In range, 40.5 gives 40 and -1.5 gives -1.
  if (!(t > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (t > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(t);
}

// The running main object decides when there is one; before it exists the operating system's name
// is tested instead, so applyStyle can choose a font either way.
bool isIOS() {
  if (const IMain* main = OrvoSystem::Main()) return main->isIOS();
  return IMain::isIOSName(platform::system::Device::osName());
}

// Pixels per millimetre of the screen the app shows on.
double pixelsPerMillimetre(double screenDpi, double rootWidth) {
  // The model test comes first, so it wins over the desktop rule. With 400 reported dots per inch
  // it gives 400 * 1242 / 1080 = 460 per inch, about 18.1 pixels per millimetre. On a desktop
  // `screenDpi` is ignored: settings of 320 and a root 360 pixels wide give 320 / 25.4 * 360 /
  // 720, about 6.3.
  const std::u16string os = platform::system::Device::osName();
  // This model reports the dots per inch of a 1080-pixel-wide screen for its 1242 pixels.
  if (os.find(u"iPhone7,1") != std::u16string::npos)
    return screenDpi * 1242 / 1080 / kMillimetresPerInch;
  // A desktop window stands for the phone the screens were designed on, whatever the
  // monitor: a 720-pixel-wide screen of the dots per inch the settings name, scaled to the
  // window, so that physical sizes keep their proportion to the design-pixel ones.
  if (!IMain::realPhone())
    return platform::system::Settings::current().dpi() / kMillimetresPerInch * rootWidth /
           kDesignWidth;
  // Any other phone is taken at its reported density: 254 dots per inch make 10 pixels per
  // millimetre.
  return screenDpi / kMillimetresPerInch;
}

}  // namespace

// The numeric, colour and flag members start from compile-time constants, so they already hold
// these values when dynamic initialisers elsewhere in the program read them.
double Theme::ratio = initial::ratio;
double Theme::ratio1242 = initial::ratio1242;
double Theme::ratio320 = initial::ratio320;
double Theme::dpi = initial::dpi;
uint32_t Theme::systemColor = initial::systemColor;
uint32_t Theme::systemBackgroundColor = initial::systemBackgroundColor;
uint32_t Theme::backgroundColor = initial::backgroundColor;
double Theme::backgroundAlpha = initial::backgroundAlpha;
uint32_t Theme::borderColor = initial::borderColor;
double Theme::borderAlpha = initial::borderAlpha;
uint32_t Theme::textBorderColor = initial::textBorderColor;
double Theme::textBorderAlpha = initial::textBorderAlpha;
double Theme::borderSize = initial::borderSize;
double Theme::cornerRadius = initial::cornerRadius;
double Theme::componentHeight = initial::componentHeight;
double Theme::left = initial::left;
double Theme::right = initial::right;
double Theme::top = initial::top;
double Theme::bottom = initial::bottom;
double Theme::gap = initial::gap;
std::u16string Theme::fontFamily{initial::fontFamily};
uint32_t Theme::fontColor = initial::fontColor;
int32_t Theme::fontSize = initial::fontSize;
int32_t Theme::fontSize_small = initial::fontSize_small;
int32_t Theme::fontSize_big = initial::fontSize_big;
double Theme::formItemHeight = initial::formItemHeight;
uint32_t Theme::mainColor = initial::mainColor;
double Theme::mainAlpha = initial::mainAlpha;
uint32_t Theme::selectedColor = initial::selectedColor;
double Theme::selectedAlpha = initial::selectedAlpha;
uint32_t Theme::buttonColor = initial::buttonColor;
double Theme::taskIconScale = initial::taskIconScale;
bool Theme::showTop = initial::showTop;
bool Theme::showMenus = initial::showMenus;
bool Theme::showPopUpWindowCloseIcon = initial::showPopUpWindowCloseIcon;

const std::shared_ptr<ArrayList>& Theme::fontList() {
  // The lambda runs on the first call only. Later calls return a reference to the same pointer,
  // which stays valid until the program's statics are destroyed.
  static const std::shared_ptr<ArrayList> list = [] {
    using platform::value::Value;
    auto names = platform::value::Array::of(
        {Value(u"微软雅黑"),     Value(u"宋体"),   Value(u"新宋体"),    Value(u"楷体"),
         Value(u"黑体"),         Value(u"仿宋"),   Value(u"@微软雅黑"), Value(u"@宋体"),
         Value(u"@新宋体"),      Value(u"@楷体"),  Value(u"@黑体"),     Value(u"@仿宋"),
         Value(u"Verdana"),      Value(u"Tahoma"), Value(u"Shruti"),    Value(u"Segoe Print"),
         Value(u"Segoe Script"), Value(u"Miriam"), Value(u"Meiryo"),    Value(u"Mangal"),
         Value(u"Arial")});
    return ArrayList::make(Value(names));
  }();
  return list;
}

platform::text::TextFormat Theme::getDefaultTextFormat() {
  // The members are copied at the time of the call: a format made before the style is applied
  // keeps size 27, and one already handed out does not follow later theme changes.
  platform::text::TextFormat format;
  format.font = fontFamily;
  format.color = fontColor;
  format.size = fontSize;
  // The margins are fixed and not multiplied by `ratio`, so they stay at 3 on a root of any width.
  format.leftMargin = 3;
  format.rightMargin = 3;
  return format;
}

void Theme::setSystemStyle(std::u16string_view name) {
  // The root's width is read once, here. A later resize of the root changes neither the factors
  // nor the scaled sizes.
  const OrvoSystem* root = OrvoSystem::current();
  if (root == nullptr) {
    platform::debug::Trace::write(u"Theme: no root system component, the style is not applied");
    return;
  }
  applyStyle(name, root->width(), platform::display::Screen::dpi());
}

void Theme::applyStyle(std::u16string_view name, double rootWidth, double screenDpi) {
  // The negated comparison refuses NaN along with zero and negative widths, and isfinite refuses
  // infinity. The return comes before the first assignment, so a refused call leaves no member
  // half updated.
  if (!(rootWidth > 0) || !std::isfinite(rootWidth)) {
    platform::debug::Trace::write(u"Theme: the root's width " +
                                  platform::value::numberToString(rootWidth) +
                                  u" is not usable, the style is not applied");
    return;
  }
  // The factors are replaced, not accumulated, and must be set before the sizes below use `ratio`.
  // A root 1080 pixels wide gives ratio320 = 3.375, ratio = 1.5 and ratio1242 of about 0.87.
  ratio320 = rootWidth / 320;
  ratio = rootWidth / kDesignWidth;
  ratio1242 = rootWidth / 1242;
  styleName() = std::u16string(name);

  // Despite its name the member receives pixels per millimetre, while `screenDpi` is in dots per
  // inch.
  dpi = pixelsPerMillimetre(screenDpi, rootWidth);
  // Text sizes lose their fraction: at ratio 1.5 the initial 27, 23 and 31 become 40, 34 and 46.
  // At ratio 0.5 they become 13, 11 and 15.
  fontSize = truncated(ratio * fontSize);
  fontSize_small = truncated(ratio * fontSize_small);
  fontSize_big = truncated(ratio * fontSize_big);
  // This overwrites a family set earlier, whatever style name was given.
  fontFamily = isIOS() ? u"Heiti SC" : u"微软雅黑";
  // Unlike the text sizes these keep their fraction: at ratio 1.5 the radius goes from 5 to 7.5
  // and the height from 60 to 90.
  cornerRadius *= ratio;
  componentHeight *= ratio;
  // The border is chosen from the width, not scaled, so repeating the call gives the same result:
  // 1 at 720 pixels, 2 at 1080.
  borderSize = rootWidth < 800 ? 1 : 2;
  // At ratio 1.5 each initial 20 becomes 30, and a second call without reset would make it 45.
  // Colours, alphas and formItemHeight are not scaled.
  top *= ratio;
  bottom *= ratio;
  left *= ratio;
  right *= ratio;
  gap *= ratio;
}

void Theme::reset() {
  // No root is needed here, so this also works once the root is gone.
  ratio = initial::ratio;
  ratio1242 = initial::ratio1242;
  ratio320 = initial::ratio320;
  // This is NaN again, which compares unequal even to itself; a check for the initial state needs
  // std::isnan.
  dpi = initial::dpi;
  systemColor = initial::systemColor;
  systemBackgroundColor = initial::systemBackgroundColor;
  backgroundColor = initial::backgroundColor;
  backgroundAlpha = initial::backgroundAlpha;
  borderColor = initial::borderColor;
  borderAlpha = initial::borderAlpha;
  textBorderColor = initial::textBorderColor;
  textBorderAlpha = initial::textBorderAlpha;
  borderSize = initial::borderSize;
  cornerRadius = initial::cornerRadius;
  componentHeight = initial::componentHeight;
  left = initial::left;
  right = initial::right;
  top = initial::top;
  bottom = initial::bottom;
  gap = initial::gap;
  fontFamily = std::u16string(initial::fontFamily);
  fontColor = initial::fontColor;
  fontSize = initial::fontSize;
  fontSize_small = initial::fontSize_small;
  fontSize_big = initial::fontSize_big;
  formItemHeight = initial::formItemHeight;
  mainColor = initial::mainColor;
  mainAlpha = initial::mainAlpha;
  selectedColor = initial::selectedColor;
  selectedAlpha = initial::selectedAlpha;
  buttonColor = initial::buttonColor;
  taskIconScale = initial::taskIconScale;
  showTop = initial::showTop;
  showMenus = initial::showMenus;
  showPopUpWindowCloseIcon = initial::showPopUpWindowCloseIcon;
  styleName() = std::u16string(initial::systemStyle);
}

}  // namespace orvo::framework::system
