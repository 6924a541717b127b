#include "platform/text/detail/TextPainter.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/text/TextFieldModel.h"
#include "platform/text/detail/TextLayout.h"

using namespace orvo::platform::text;
using orvo::platform::text::detail::TextPainter;
using orvo::platform::text::detail::TextPaintState;

namespace {

// A white ARGB canvas with pixel probes.
class Canvas {
 public:
  Canvas(int w, int h)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy),
        cr_(cairo_create(surface_.get()), cairo_destroy) {
    cairo_set_source_rgb(cr_.get(), 1, 1, 1);
    cairo_paint(cr_.get());
  }
  cairo_t* cr() const { return cr_.get(); }

  uint32_t pixel(int x, int y) const {
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
  }
  // Pixels in [x0, x1) x [y0, y1) darker than mid grey.
  int darkPixels(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint32_t p = pixel(x, y);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128) ++n;
      }
    }
    return n;
  }

 private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr_;
};

// The families Pango chose for the characters of a field.
std::set<std::string> familiesUsed(const TextFieldModel& field) {
  std::set<std::string> families;
  PangoLayoutIter* it = pango_layout_get_iter(field.layout().pango());
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
    if (!run) continue;
    PangoFontDescription* desc = pango_font_describe(run->item->analysis.font);
    families.insert(pango_font_description_get_family(desc));
    pango_font_description_free(desc);
  } while (pango_layout_iter_next_run(it));
  pango_layout_iter_free(it);
  return families;
}

TEST(TextPainter, ChineseTextIsShapedWithNotoSansCjkWhateverFamilyTheAppNames) {
  for (const char16_t* family : {u"", u"微软雅黑", u"Heiti SC", u"Microsoft YaHei",
                                 u"Noto Sans CJK SC", u"一个没有的字体"}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(family)));
    TextFieldModel field;
    TextFormat f;
    f.font = family;
    field.setDefaultTextFormat(f);
    field.setText(u"中文汉字 and Latin");
    EXPECT_EQ(familiesUsed(field), std::set<std::string>{"Noto Sans CJK SC"});
  }
}

// Glyphs Pango shaped for the characters of a field.
int glyphsShaped(const TextFieldModel& field) {
  int glyphs = 0;
  PangoLayoutIter* it = pango_layout_get_iter(field.layout().pango());
  do {
    if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it))
      glyphs += run->glyphs->num_glyphs;
  } while (pango_layout_iter_next_run(it));
  pango_layout_iter_free(it);
  return glyphs;
}

// Gives `field` black text of `size` pixels in `font` and a box of w x h.
void blackText(TextFieldModel& field, double size, double w, double h,
               std::optional<std::u16string> font = std::nullopt) {
  TextFormat f;
  f.font = std::move(font);
  f.size = size;
  f.color = 0x000000;
  field.setDefaultTextFormat(f);
  field.setWidth(w);
  field.setHeight(h);
}

TEST(TextPainter, EmojiShowInColourAndASkinToneSequenceIsOneGlyph) {
  TextFieldModel field;
  blackText(field, 40, 300, 80, u"微软雅黑");
  // Thumbs up with a skin tone: two code points, one picture.
  field.setText(u"\U0001F44D\U0001F3FD");
  EXPECT_EQ(glyphsShaped(field), 1);
  field.setText(u"中\U0001F600\u2764\uFE0F\u263A\uFE0F");
  EXPECT_EQ(familiesUsed(field), (std::set<std::string>{"Noto Sans CJK SC", "Noto Color Emoji"}));

  // Painted black on white, the face still comes out in colour.
  Canvas canvas(300, 80);
  TextPainter::paint(canvas.cr(), field, 0, 0, TextRect{0, 0, 300, 80}, TextPaintState{});
  int coloured = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 300; ++x) {
      const uint32_t p = canvas.pixel(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (std::max({r, g, b}) - std::min({r, g, b}) > 80) ++coloured;
    }
  }
  EXPECT_GT(coloured, 200);
}

TEST(TextPainter, PaintsChineseTextInsideTheFieldAndTheClip) {
  TextFieldModel field;
  blackText(field, 32, 200, 60);
  field.setText(u"汉字显示");
  Canvas canvas(300, 120);
  TextPainter::paint(canvas.cr(), field, 50, 30, TextRect{0, 0, 300, 120}, TextPaintState{});
  const int w = static_cast<int>(field.textWidth()), h = static_cast<int>(field.textHeight());
  // Ink inside the text's box (placed at the field's origin plus the gutter), none around it.
  EXPECT_GT(canvas.darkPixels(52, 32, 52 + w, 32 + h), 200);
  EXPECT_EQ(canvas.darkPixels(0, 0, 300, 30), 0);
  EXPECT_EQ(canvas.darkPixels(0, 0, 50, 120), 0);
  EXPECT_EQ(canvas.darkPixels(52 + w + 2, 0, 300, 120), 0);

  // A clip over the left half leaves the right half blank; the field clips what overflows.
  Canvas clipped(300, 120);
  TextPainter::paint(clipped.cr(), field, 50, 30, TextRect{0, 0, 52.0 + w / 2, 120},
                     TextPaintState{});
  EXPECT_GT(clipped.darkPixels(52, 32, 52 + w / 2, 32 + h), 50);
  EXPECT_EQ(clipped.darkPixels(52 + w / 2, 0, 300, 120), 0);
  field.setWidth(40);
  Canvas narrow(300, 120);
  TextPainter::paint(narrow.cr(), field, 50, 30, TextRect{0, 0, 300, 120}, TextPaintState{});
  EXPECT_EQ(narrow.darkPixels(90, 0, 300, 120), 0);
}

TEST(TextPainter, ShowsSelectionAndCaretOnlyWhileFocused) {
  TextFieldModel field;
  TextFormat f;
  f.size = 24;
  f.color = 0x0000FF;
  field.setDefaultTextFormat(f);
  field.setType(TextFieldType::Input);
  field.setWidth(200);
  field.setHeight(50);
  field.setText(u"选中 文字");
  field.setSelection(2, 3);  // the space: highlight without ink
  const TextRect space = *field.getCharBoundaries(2);
  const int sx = static_cast<int>(space.x + space.width / 2), sy = static_cast<int>(space.y + 4);
  const TextRect all{0, 0, 200, 50};

  Canvas unfocused(200, 50);
  TextPainter::paint(unfocused.cr(), field, 0, 0, all, TextPaintState{false, true});
  EXPECT_EQ(unfocused.pixel(sx, sy), 0xFFFFFFu);
  Canvas focused(200, 50);
  TextPainter::paint(focused.cr(), field, 0, 0, all, TextPaintState{true, true});
  EXPECT_EQ(focused.pixel(sx, sy), TextPainter::kSelectionColor);

  field.setSelection(5, 5);  // caret after the last character, drawn in the text colour
  const TextRect caret = field.caretBounds();
  const int cx = static_cast<int>(std::floor(caret.x)),
            cy = static_cast<int>(caret.y + caret.height / 2);
  Canvas withCaret(200, 50);
  TextPainter::paint(withCaret.cr(), field, 0, 0, all, TextPaintState{true, true});
  EXPECT_EQ(withCaret.pixel(cx, cy), 0x0000FFu);
  Canvas faded(200, 50);
  TextPainter::paint(faded.cr(), field, 0, 0, all, TextPaintState{true, true, 0.5});
  EXPECT_EQ(faded.pixel(cx, cy), 0x7F7FFFu);  // half way between white and the caret's blue
  Canvas blinkedOff(200, 50);
  TextPainter::paint(blinkedOff.cr(), field, 0, 0, all, TextPaintState{true, false});
  EXPECT_EQ(blinkedOff.pixel(cx, cy), 0xFFFFFFu);
}

}  // namespace
