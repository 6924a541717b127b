#include "platform/text/detail/FontSystem.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "platform/debug/Trace.h"

namespace orvo::platform::text::detail {

namespace {

// The app's font aliases. "strong" binding puts the alias ahead of the language-based
// preferences of the system configuration. The colour emoji font comes right after the
// Chinese one, ahead of whatever monochrome symbol fonts the system would fall back to.
constexpr const char* kAppFontConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family" qual="any"><string>微软雅黑</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Noto Sans CJK SC</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="any"><string>Microsoft YaHei</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Noto Sans CJK SC</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="any"><string>Heiti SC</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Noto Sans CJK SC</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="any"><string>Noto Sans CJK SC</string></test>
    <edit name="family" mode="append" binding="strong"><string>Noto Color Emoji</string></edit>
  </match>
</fontconfig>
)";

FontConfigHandle loadConfig() {
  FontConfigHandle config(FcInitLoadConfigAndFonts());
  if (!config) {
    debug::Trace::write("text: the system font configuration did not load; using Pango's default");
    return config;
  }
  if (!FcConfigParseAndLoadFromMemory(config.get(),
                                      reinterpret_cast<const FcChar8*>(kAppFontConfig), FcTrue)) {
    debug::Trace::write("text: the app's font aliases did not load");
  }
  return config;
}

}  // namespace

FontSystem& FontSystem::shared() {
  static FontSystem instance;
  return instance;
}

FontSystem::FontSystem() : config_(loadConfig()) {
  fontMap_.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
  if (!fontMap_) fontMap_.reset(pango_cairo_font_map_new());
  if (config_ && PANGO_IS_FC_FONT_MAP(fontMap_.get())) {
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_.get()), config_.get());
  }
  context_.reset(pango_font_map_create_context(fontMap_.get()));
  pango_context_set_language(context_.get(), pango_language_from_string("zh-cn"));
  pango_context_set_base_dir(context_.get(), PANGO_DIRECTION_LTR);
  // Layout must not depend on the scale a field is drawn at: unhinted metrics and unrounded
  // glyph positions keep widths and line breaks the same at every transform.
  pango_context_set_round_glyph_positions(context_.get(), FALSE);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_.get(), options);
  cairo_font_options_destroy(options);
}

}  // namespace orvo::platform::text::detail
