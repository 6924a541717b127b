#pragma once

#include <pango/pango.h>

#include "platform/text/detail/PangoHandles.h"

namespace orvo::platform::text::detail {

// The process-wide font set-up of the text fields: one fontconfig configuration (the
// system's, plus the app's own aliases), one Pango font map on it and one Pango context
// (language zh-cn) that every field's layout is made from. Made on first use, on the main
// thread, and kept until exit.
//
// The app's aliases are fontconfig rules loaded from memory on top of the system
// configuration (no file to find, no system file touched): the families "微软雅黑",
// "Microsoft YaHei" and "Heiti SC" that the app's formats name resolve to "Noto Sans CJK SC".
// Every family a format names also falls back to "Noto Sans CJK SC" and then to the colour
// emoji font "Noto Color Emoji" before fontconfig's generic default, so a family the system
// lacks still shows Chinese and Latin in one font and emoji in colour.
class FontSystem {
 public:
  static constexpr const char* kDefaultFamily = "Noto Sans CJK SC";

  static FontSystem& shared();

  PangoContext* context() const { return context_.get(); }
  PangoFontMap* fontMap() const { return fontMap_.get(); }
  // The fontconfig configuration the font map uses (null when the system one failed to load
  // and Pango's default is in use).
  FcConfig* config() const { return config_.get(); }

  FontSystem(const FontSystem&) = delete;
  FontSystem& operator=(const FontSystem&) = delete;

 private:
  FontSystem();

  FontConfigHandle config_;
  FontMapHandle fontMap_;
  ContextHandle context_;
};

}  // namespace orvo::platform::text::detail
