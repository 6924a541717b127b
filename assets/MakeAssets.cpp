// Draws the app's own pictures (icons, backgrounds, placeholders) as PNG files under the
// folder given, so the repository holds their recipes rather than binary files: the pictures
// the app loads by "images/..." addresses, and the packaged control pictures under "图标/",
// which the app names without an extension.
//   tavelo-assets OUTDIR
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Cairo measures angles in radians from the rightward axis, and because y grows downwards they
// turn clockwise on screen. So -kPi / 2 points straight up, kPi / 2 straight down, and an arc from
// kPi to 2 * kPi is the upper half of a circle.
constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1, the range cairo takes, not from 0 to 255.
struct Rgb {
  double r, g, b;
};
// Splits a 0xRRGGBB number into its three bytes and scales each one. For 0xF5A623 the bytes are
// 245, 166 and 35, giving about 0.961, 0.651 and 0.137. Bits above the lowest 24 are masked away,
// so there is no alpha byte here.
constexpr Rgb hex(unsigned c) {
  return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0};
}
// These shades are shared between recipes, so changing one recolours the pictures that draw with
// it. Tints with fewer uses are written as hex(...) at the place they are needed.
constexpr Rgb kSystem = hex(0x2BA8E0);
constexpr Rgb kGrey = hex(0x999999);
constexpr Rgb kLight = hex(0xCCCCCC);
constexpr Rgb kWhite = hex(0xFFFFFF);
constexpr Rgb kOrange = hex(0xF5A623);
constexpr Rgb kRed = hex(0xE94B3C);

// Sets the source of the context, which stays in force until it is replaced. Several recipes rely
// on this and fill two or more shapes after one call, so moving or removing a call can recolour
// the shapes that follow it.
void colour(cairo_t* c, Rgb k, double a = 1) { cairo_set_source_rgba(c, k.r, k.g, k.b, a); }

// Adds a closed path and paints nothing; the caller fills or strokes it. The radius must not
// exceed half the shorter side, or the corner arcs would run into each other.
void roundRect(cairo_t* c, double x, double y, double w, double h, double r) {
  // Starts afresh, so that the first arc is not joined by a line to a point left over from an
  // earlier shape.
  cairo_new_sub_path(c);
  // The arcs go clockwise from the top right corner, and cairo draws a line from the end of one
  // arc to the start of the next. Those lines are the straight sides: this arc ends at (x + w, y +
  // r) and the next begins at (x + w, y + h - r), which gives the right edge.
  cairo_arc(c, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(c, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(c, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(c, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(c);
}

// Paints whatever path has been gathered, which may be several separate lines, and leaves the path
// empty. Half the width falls on either side of the path, so shapes near the border need room for
// it. The width, cap and join stay set on the context afterwards.
void stroke(cairo_t* c, Rgb k, double width) {
  colour(c, k);
  cairo_set_line_width(c, width);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(c);
}

void text(cairo_t* c, const char* s, double size, double cx, double cy, Rgb k, bool bold = true) {
  // The generic family name is resolved by the platform, so the lettering can differ between
  // machines. The centring below measures the chosen font and therefore adapts to it.
  cairo_select_font_face(c, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(c, size);
  cairo_text_extents_t e;
  cairo_text_extents(c, s, &e);
  // Centres the inked box rather than the advance width. The bearings are the offsets from the
  // pen's origin to the box's top left corner, so they are subtracted. With cx 50, width 10 and
  // x_bearing 1 the origin is 44, and the ink runs from 45 to 55.
  cairo_move_to(c, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  colour(c, k);
  cairo_show_text(c, s);
}

// A map pin of colour `k`: the round head over its point, with a white hole.
void pin(cairo_t* c, double s, Rgb k) {
  // The path starts at the tip, one pixel above the bottom edge. The arc that follows is joined to
  // it by a line, and closing the path draws the other slanting side.
  cairo_move_to(c, s / 2, s - 1);
  // Sweeps 270 degrees, from the lower left over the top to the lower right. For s = 28 the centre
  // is (14, 10.64) and the radius 8.96, so the arc begins near (7.66, 16.98).
  cairo_arc(c, s / 2, s * 0.38, s * 0.32, kPi * 0.75, kPi * 2.25);
  cairo_close_path(c);
  colour(c, k);
  cairo_fill(c);
  // The hole is painted over the head, not cut through it, so it stays white on whatever
  // background the picture is laid.
  cairo_arc(c, s / 2, s * 0.4, s * 0.12, 0, 2 * kPi);
  colour(c, kWhite);
  cairo_fill(c);
}

// The closed path of a five-pointed star centred at (cx, cy), its first point straight up.
void starPath(cairo_t* c, double cx, double cy, double outer, double inner) {
  // Ten corners stand 36 degrees apart, the even ones on the outer radius and the odd ones on the
  // inner. Corner 0 lies at -90 degrees and corner 1 at -54. This only builds the path, so the
  // caller chooses between a filled and an outlined star.
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2 + i * kPi / 5;
    const double radius = i % 2 == 0 ? outer : inner;
    const double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
    if (i == 0) {
      cairo_move_to(c, x, y);
    } else {
      cairo_line_to(c, x, y);
    }
  }
  cairo_close_path(c);
}

// A person: head and shoulders in a circle.
void person(cairo_t* c, double s, Rgb back, Rgb fore) {
  cairo_arc(c, s / 2, s / 2, s / 2, 0, 2 * kPi);
  colour(c, back);
  // The disc serves twice: it is filled with its path kept, and the same path then becomes the
  // clip that confines the figure.
  cairo_fill_preserve(c);
  cairo_clip(c);
  cairo_arc(c, s / 2, s * 0.4, s * 0.18, 0, 2 * kPi);
  colour(c, fore);
  cairo_fill(c);
  // The upper half of a circle centred almost at the bottom edge makes the shoulders. For s = 200
  // the centre is at y 196 and the radius is 68, so they rise to y 128 but are wider than the disc
  // down there; the clip trims them to its edge. The colour set for the head still applies.
  cairo_arc(c, s / 2, s * 0.98, s * 0.34, kPi, 2 * kPi);
  cairo_fill(c);
  // Lets the caller go on drawing over the whole picture. It drops every clip on the context, so a
  // clip set before calling this function would be lost too.
  cairo_reset_clip(c);
}

// A white tick on a filled disc the size of the picture.
void tick(cairo_t* c, double s, Rgb disc) {
  // The radius stops one pixel short of the edge, which leaves room for the smoothed rim.
  cairo_arc(c, s / 2, s / 2, s / 2 - 1, 0, 2 * kPi);
  colour(c, disc);
  cairo_fill(c);
  cairo_move_to(c, s * 0.27, s * 0.52);
  cairo_line_to(c, s * 0.44, s * 0.68);
  cairo_line_to(c, s * 0.74, s * 0.36);
  // This width is in pixels and does not grow with s, unlike the corners of the tick. Both
  // pictures drawn with it are 48 pixels wide; another size would need another width.
  stroke(c, kWhite, 4);
}

// A white glyph on a rounded square of colour `k`, the pictures of the class and pupil rows.
void badge(cairo_t* c, double s, Rgb k, const std::function<void(cairo_t*, double)>& glyph) {
  // The ground goes down first and the glyph is then drawn over it on the same context. After the
  // fill the source colour is still `k`, so a glyph has to choose its own colour or it would
  // vanish into the ground.
  roundRect(c, 0, 0, s, s, s * 0.22);
  colour(c, k);
  cairo_fill(c);
  glyph(c, s);
}

// The video control bar's pictures: white figures on a clear ground.
void playFigure(cairo_t* c, double s) {
  // The triangle spans 0.36 to 0.74 across, which is right of the middle, but its centre of area
  // is at (0.36 + 0.36 + 0.74) / 3, about 0.487. That makes it look centred, which an evenly
  // placed box would not.
  cairo_move_to(c, s * 0.36, s * 0.26);
  cairo_line_to(c, s * 0.74, s * 0.5);
  cairo_line_to(c, s * 0.36, s * 0.74);
  cairo_close_path(c);
  colour(c, kWhite);
  cairo_fill(c);
}

void pauseFigure(cairo_t* c, double s) {
  // The bars cover 0.32 to 0.44 and 0.56 to 0.68, mirrored about the middle. Both go into one path
  // and are painted by the single fill.
  for (double x : {0.32, 0.56}) cairo_rectangle(c, s * x, s * 0.27, s * 0.12, s * 0.46);
  colour(c, kWhite);
  cairo_fill(c);
}

// A loudspeaker facing right, its cone ending at x 0.52 of the side.
void speaker(cairo_t* c, double s) {
  // The right edge at 0.52 and the middle height 0.5 matter to the callers: the volume picture
  // centres its sound waves there, and the muted one places its cross to the right of it. Moving
  // the cone means moving those too.
  cairo_move_to(c, s * 0.1, s * 0.38);
  cairo_line_to(c, s * 0.28, s * 0.38);
  cairo_line_to(c, s * 0.52, s * 0.16);
  cairo_line_to(c, s * 0.52, s * 0.84);
  cairo_line_to(c, s * 0.28, s * 0.62);
  cairo_line_to(c, s * 0.1, s * 0.62);
  cairo_close_path(c);
  colour(c, kWhite);
  cairo_fill(c);
}

// Four corner marks; `inward` turns them towards the middle.
void corners(cairo_t* c, double s, bool inward) {
  // The marks keep to the band from `a` to `b` in both forms. For s = 40 that is 6.4 to 33.6 with
  // arms of 9.6: the outward top left corner is at 6.4 with arms reaching 16, the inward one at 16
  // with arms going back to 6.4.
  const double a = s * 0.16, b = s * 0.84, l = s * 0.24;
  // In the table below dx and dy point from each corner towards the middle. This sign leaves the
  // arms that way for the outward form and reverses them for the inward one.
  const double d = inward ? -1 : 1;
  const struct {
    double x, y, dx, dy;
  } marks[] = {{a, a, 1, 1}, {b, a, -1, 1}, {a, b, 1, -1}, {b, b, -1, -1}};
  for (const auto& m : marks) {
    // The corner point moves in by the mark's length for the inward form.
    const double x = inward ? m.x + m.dx * l : m.x, y = inward ? m.y + m.dy * l : m.y;
    cairo_move_to(c, x + d * m.dx * l, y);
    cairo_line_to(c, x, y);
    cairo_line_to(c, x, y + d * m.dy * l);
  }
  stroke(c, kWhite, s * 0.09);
}

// A round face whose mouth smiles (mood 1), stays straight (0) or turns down (-1).
void face(cairo_t* c, double s, int mood) {
  cairo_arc(c, s / 2, s / 2, s / 2 - 2, 0, 2 * kPi);
  colour(c, kOrange);
  cairo_fill(c);
  // One call covers both eyes, since the source colour survives the fill between them.
  colour(c, kWhite);
  cairo_arc(c, s * 0.35, s * 0.4, s * 0.06, 0, 2 * kPi);
  cairo_fill(c);
  cairo_arc(c, s * 0.65, s * 0.4, s * 0.06, 0, 2 * kPi);
  cairo_fill(c);
  cairo_move_to(c, s * 0.3, s * 0.66);
  // Both control points move by the mood while the ends stay put. As y grows downwards, mood 1
  // lowers the middle and gives a smile, and mood 0 leaves a straight line. The curve follows its
  // controls three quarters of the way, so at s = 48 the middle drops 0.075 * 48 = 3.6 pixels.
  cairo_curve_to(c, s * 0.4, s * (0.66 + 0.1 * mood), s * 0.6, s * (0.66 + 0.1 * mood), s * 0.7,
                 s * 0.66);
  stroke(c, kWhite, 3);
}

// One file to be made: where it goes below the output folder, its size in pixels and the recipe
// that paints it. Building a list of these draws nothing; main runs the recipes one by one, each
// on its own blank surface, so no recipe depends on state left by another.
struct Picture {
  // Used as the file name exactly as written; no extension is added, although the data written is
  // PNG in either case.
  std::string path;
  int w, h;
  // Receives the context and then w and h as doubles, so that divisions such as w / 2 keep their
  // fraction. Many square pictures use w for both directions and ignore the height, so making such
  // a picture oblong means changing its recipe as well.
  std::function<void(cairo_t*, double, double)> draw;
};

// The recipes here capture nothing, so they can outlive this function. Within a recipe later
// shapes cover earlier ones, which makes the order of the fills part of the drawing. Paths should
// be unique, because a second picture with the same path would overwrite the first.
std::vector<Picture> pictures() {
  return {
      {"images/tip.png", 244, 96,
       [](cairo_t* c, double w, double h) {
         // The disc is sized from the height, the shorter side: 96 * 0.42 gives a radius of about
         // 40, centred in the width of 244.
         cairo_arc(c, w / 2, h / 2, h * 0.42, 0, 2 * kPi);
         colour(c, kOrange);
         cairo_fill(c);
         text(c, "!", h * 0.6, w / 2, h / 2, kWhite);
       }},
      {"images/background.png", 720, 1280,
       [](cairo_t* c, double w, double h) {
         cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
         cairo_pattern_add_color_stop_rgb(p, 0, 0.86, 0.95, 0.99);
         cairo_pattern_add_color_stop_rgb(p, 1, 1, 1, 1);
         cairo_set_source(c, p);
         cairo_paint(c);
         // The context took its own reference when the pattern became the source, so this one can
         // be given up here.
         cairo_pattern_destroy(p);
         for (int i = 0; i < 3; ++i) {
           // The circles step to the right, downwards and up in size. The first is at (108, 153.6)
           // with radius 57.6, and the last at (612, 281.6) with radius 100.8, which ends at x
           // 712.8 and so stays within the width of 720.
           cairo_arc(c, w * (0.15 + 0.35 * i), h * (0.12 + 0.05 * i), w * (0.08 + 0.03 * i), 0,
                     2 * kPi);
           colour(c, kSystem, 0.07);
           cairo_fill(c);
         }
       }},
      {"images/logo.png", 386, 290,
       [](cairo_t* c, double w, double h) {
         // The tile takes the rows from 20 to 180 and the name is centred at h - 55 = 235, so the
         // two stay apart.
         roundRect(c, w / 2 - 80, 20, 160, 160, 36);
         colour(c, kSystem);
         cairo_fill(c);
         // An open book.
         cairo_move_to(c, w / 2, 75);
         // The outline goes down the left page, along the bottom and up the right page back to its
         // start, mirrored about w / 2. The last line then runs down the spine from 75 to 147, so
         // that one stroke paints the whole book.
         cairo_curve_to(c, w / 2 - 25, 60, w / 2 - 50, 60, w / 2 - 60, 68);
         cairo_line_to(c, w / 2 - 60, 140);
         cairo_curve_to(c, w / 2 - 50, 132, w / 2 - 25, 132, w / 2, 147);
         cairo_curve_to(c, w / 2 + 25, 132, w / 2 + 50, 132, w / 2 + 60, 140);
         cairo_line_to(c, w / 2 + 60, 68);
         cairo_curve_to(c, w / 2 + 50, 60, w / 2 + 25, 60, w / 2, 75);
         cairo_line_to(c, w / 2, 147);
         stroke(c, kWhite, 7);
         text(c, "Tavelo", 64, w / 2, h - 55, kSystem);
       }},
      {"images/register/head.png", 200, 200,
       [](cairo_t* c, double w, double) { person(c, w, hex(0xD8E6EF), kWhite); }},
      {"images/register/defaultLogo.png", 200, 200,
       [](cairo_t* c, double w, double) {
         roundRect(c, 0, 0, w, w, 24);
         colour(c, hex(0xD8E6EF));
         cairo_fill(c);
         // The roof is left open, as a fill closes it by itself. The rectangle starts a shape of
         // its own at the height where the roof ends, 0.45, so the two meet without a gap.
         cairo_move_to(c, w * 0.2, w * 0.45);
         cairo_line_to(c, w * 0.5, w * 0.2);
         cairo_line_to(c, w * 0.8, w * 0.45);
         cairo_rectangle(c, w * 0.28, w * 0.45, w * 0.44, w * 0.35);
         colour(c, kWhite);
         cairo_fill(c);
       }},
      {"images/register/telephonebg.png", 300, 194,
       [](cairo_t* c, double w, double h) {
         // A phone with a message bubble beside it.
         roundRect(c, w * 0.3, h * 0.08, w * 0.26, h * 0.84, 14);
         colour(c, hex(0xD8E6EF));
         cairo_fill(c);
         roundRect(c, w * 0.33, h * 0.18, w * 0.2, h * 0.58, 4);
         colour(c, kWhite);
         cairo_fill(c);
         // The bubble begins at 0.5 of the width while the phone reaches to 0.56. Being painted
         // later, it covers the phone's edge.
         roundRect(c, w * 0.5, h * 0.3, w * 0.3, h * 0.26, 12);
         colour(c, kSystem);
         cairo_fill(c);
         for (int i = 0; i < 3; ++i) {
           // The dots stand at 0.57, 0.65 and 0.73 of the width, evenly about the bubble's centre
           // at 0.5 + 0.3 / 2 = 0.65. Their height 0.43 is its middle, 0.3 + 0.26 / 2.
           cairo_arc(c, w * (0.57 + 0.08 * i), h * 0.43, 5, 0, 2 * kPi);
           colour(c, kWhite);
           cairo_fill(c);
         }
       }},
      {"images/register/required.png", 32, 32,
       [](cairo_t* c, double w, double) { text(c, "*", w * 1.1, w / 2, w * 0.62, kRed); }},
      {"images/register/arrow.png", 30, 56,
       [](cairo_t* c, double w, double h) {
         cairo_move_to(c, w * 0.3, h * 0.22);
         cairo_line_to(c, w * 0.72, h * 0.5);
         cairo_line_to(c, w * 0.3, h * 0.78);
         stroke(c, kLight, 4);
       }},
      {"images/register/profilebg.png", 680, 186,
       [](cairo_t* c, double w, double h) {
         // With h = 186 this rules lines at y 46, 82, 118 and 154; the next would be 190, past the
         // bottom edge. They are gathered into one path and stroked once after the loop.
         for (double y = 46; y < h; y += 36) {
           cairo_move_to(c, 20, y);
           cairo_line_to(c, w - 20, y);
         }
         stroke(c, hex(0xF0F0F0), 2);
       }},
      {"images/register/manager.png", 190, 190,
       [](cairo_t* c, double w, double) {
         // The head reaches up to 0.4 - 0.18 = 0.22 of the side, so the crown's base at 0.2 sits
         // just above it. If the proportions in person change, the crown has to follow.
         person(c, w, hex(0xFFF1D6), kOrange);
         // A crown above the head.
         cairo_move_to(c, w * 0.36, w * 0.2);
         cairo_line_to(c, w * 0.4, w * 0.1);
         cairo_line_to(c, w * 0.45, w * 0.17);
         cairo_line_to(c, w * 0.5, w * 0.08);
         cairo_line_to(c, w * 0.55, w * 0.17);
         cairo_line_to(c, w * 0.6, w * 0.1);
         cairo_line_to(c, w * 0.64, w * 0.2);
         cairo_close_path(c);
         colour(c, kOrange);
         cairo_fill(c);
       }},
      {"images/register/teacher.png", 190, 190,
       [](cairo_t* c, double w, double) {
         // The shoulders begin at 0.98 - 0.34 = 0.64 of the side, so the white book, from 0.66
         // down, has their colour behind it to stand out against.
         person(c, w, hex(0xD8EEF8), kSystem);
         // A book held in front.
         roundRect(c, w * 0.36, w * 0.66, w * 0.28, w * 0.2, 4);
         colour(c, kWhite);
         cairo_fill(c);
       }},
      {"images/course/defaultlogo.png", 200, 200,
       [](cairo_t* c, double w, double) {
         roundRect(c, 0, 0, w, w, 24);
         colour(c, hex(0xE3F2FA));
         cairo_fill(c);
         text(c, "T", w * 0.55, w / 2, w / 2, kSystem);
       }},
      {"images/course/table.png", 64, 64,
       [](cairo_t* c, double w, double) {
         roundRect(c, 8, 10, w - 16, w - 18, 5);
         stroke(c, kWhite, 4);
         // Draws the two inner lines each way. For w = 64 the frame spans 8 to 56, so the uprights
         // are at 24 and 40. The rows divide the 34 pixels between the heading line at 22 and the
         // bottom at 56, falling near 33.3 and 44.7. The 3.0 keeps the thirds from being cut to
         // whole numbers if these ever become integers.
         for (int i = 1; i < 3; ++i) {
           cairo_move_to(c, 8 + (w - 16) * i / 3.0, 22);
           cairo_line_to(c, 8 + (w - 16) * i / 3.0, w - 8);
           cairo_move_to(c, 8, 22 + (w - 30) * i / 3.0);
           cairo_line_to(c, w - 8, 22 + (w - 30) * i / 3.0);
         }
         cairo_move_to(c, 8, 22);
         cairo_line_to(c, w - 8, 22);
         stroke(c, kWhite, 3);
       }},
      {"images/course/line.png", 40, 40,
       [](cairo_t* c, double, double h) {
         roundRect(c, 14, 6, 8, h - 12, 4);
         colour(c, kSystem);
         cairo_fill(c);
       }},
      {"images/course/inclass_1.png", 680, 60,
       [](cairo_t* c, double w, double h) {
         roundRect(c, 6, 14, 44, 32, 6);
         colour(c, kSystem);
         cairo_fill(c);
         // The body's colour is still the source, so this raised part needs no call of its own. It
         // is centred on x 28, like the body and the two circles below.
         roundRect(c, 18, 9, 20, 8, 3);
         cairo_fill(c);
         cairo_arc(c, 28, 30, 9, 0, 2 * kPi);
         colour(c, kWhite);
         cairo_fill(c);
         cairo_arc(c, 28, 30, 5, 0, 2 * kPi);
         colour(c, kSystem);
         cairo_fill(c);
         // The rule runs at h / 2 = 30, level with the centre of the circles.
         cairo_move_to(c, 66, h / 2);
         cairo_line_to(c, w - 6, h / 2);
         stroke(c, kLight, 2);
       }},
      // The lesson pages: the current-lessons tab, the course table and the lesson page.
      {"images/course/class_line.png", 680, 20,
       [](cairo_t* c, double w, double h) {
         cairo_move_to(c, 10, h / 2);
         cairo_line_to(c, w - 10, h / 2);
         // Does without the stroke helper because its round caps would lengthen each dash by half
         // the line width at both ends, shrinking the gaps of 6 to 4. The default flat caps keep
         // the dashes at 8 and the gaps at 6.
         colour(c, kLight);
         cairo_set_line_width(c, 2);
         double dash[] = {8, 6};
         cairo_set_dash(c, dash, 2, 0);
         cairo_stroke(c);
       }},
      {"images/course/class_left.png", 50, 50,
       [](cairo_t* c, double w, double) {
         cairo_move_to(c, w * 0.62, w * 0.2);
         cairo_line_to(c, w * 0.32, w * 0.5);
         cairo_line_to(c, w * 0.62, w * 0.8);
         stroke(c, kSystem, 5);
       }},
      {"images/course/class_right.png", 50, 50,
       [](cairo_t* c, double w, double) {
         cairo_move_to(c, w * 0.38, w * 0.2);
         cairo_line_to(c, w * 0.68, w * 0.5);
         cairo_line_to(c, w * 0.38, w * 0.8);
         stroke(c, kSystem, 5);
       }},
      {"images/course/nocourse.png", 300, 240,
       [](cairo_t* c, double w, double) {
         // An empty calendar page.
         roundRect(c, w / 2 - 90, 50, 180, 150, 14);
         stroke(c, kLight, 6);
         cairo_move_to(c, w / 2 - 90, 95);
         cairo_line_to(c, w / 2 + 90, 95);
         // The two short uprights run from 35 to 65 and so cross the page's top edge at 50, like
         // binding rings.
         cairo_move_to(c, w / 2 - 45, 35);
         cairo_line_to(c, w / 2 - 45, 65);
         cairo_move_to(c, w / 2 + 45, 35);
         cairo_line_to(c, w / 2 + 45, 65);
         stroke(c, kLight, 6);
       }},
      {"images/course/date.png", 50, 50,
       [](cairo_t* c, double w, double) {
         roundRect(c, 6, 10, w - 12, w - 16, 5);
         stroke(c, kSystem, 3);
         cairo_move_to(c, 6, 20);
         cairo_line_to(c, w - 6, 20);
         cairo_move_to(c, 16, 5);
         cairo_line_to(c, 16, 14);
         cairo_move_to(c, w - 16, 5);
         cairo_line_to(c, w - 16, 14);
         stroke(c, kSystem, 3);
       }},
      {"images/course/star2.png", 36, 36,
       [](cairo_t* c, double w, double) {
         // The tips reach 0.48 * 36, about 17.3 pixels from the centre, just inside the half width
         // of 18.
         starPath(c, w / 2, w / 2, w * 0.48, w * 0.2);
         colour(c, kOrange);
         cairo_fill(c);
       }},
      {"images/course/location.png", 28, 28,
       [](cairo_t* c, double w, double) { pin(c, w, kSystem); }},
      {"images/course/content.png", 40, 40,
       [](cairo_t* c, double w, double) {
         roundRect(c, 6, 4, w - 12, w - 8, 4);
         stroke(c, kSystem, 3);
         for (int i = 0; i < 3; ++i) {
           cairo_move_to(c, 12, 13 + i * 7);
           cairo_line_to(c, w - 12, 13 + i * 7);
         }
         stroke(c, kSystem, 2);
       }},
      {"images/course/menu.png", 64, 64,
       [](cairo_t* c, double w, double) {
         for (int i = 0; i < 3; ++i) {
           // The dots lie at 0.28, 0.5 and 0.72 of the height, evenly about the middle.
           cairo_arc(c, w / 2, w * (0.28 + 0.22 * i), 4.5, 0, 2 * kPi);
           colour(c, kWhite);
           cairo_fill(c);
         }
       }},
      {"images/course/scan.png", 40, 40,
       [](cairo_t* c, double w, double) {
         const double e = 12;
         // The parity of i picks left or right and i < 2 picks the top, while dx and dy carry the
         // sign that leads inwards. For i = 3 the corner is (36, 36) and its arms run back to 24.
         // The sizes are in pixels, unlike those of the corners function.
         for (int i = 0; i < 4; ++i) {
           const double x = i % 2 == 0 ? 4 : w - 4;
           const double y = i < 2 ? 4 : w - 4;
           const double dx = i % 2 == 0 ? e : -e;
           const double dy = i < 2 ? e : -e;
           cairo_move_to(c, x, y + dy);
           cairo_line_to(c, x, y);
           cairo_line_to(c, x + dx, y);
         }
         cairo_move_to(c, 8, w / 2);
         cairo_line_to(c, w - 8, w / 2);
         stroke(c, kWhite, 3);
       }},
      {"images/course/add.png", 40, 40,
       [](cairo_t* c, double w, double) {
         cairo_arc(c, w * 0.4, w * 0.32, w * 0.16, 0, 2 * kPi);
         // Painted before the shoulders are added: in a shared path cairo would join the end of
         // the head's circle to the start of the next arc with a visible line.
         stroke(c, kWhite, 3);
         cairo_arc(c, w * 0.4, w * 0.9, w * 0.3, kPi * 1.15, kPi * 1.85);
         stroke(c, kWhite, 3);
         cairo_move_to(c, w * 0.78, w * 0.5);
         // The plus is centred at (0.78, 0.66), with arms of 0.16 each way.
         cairo_line_to(c, w * 0.78, w * 0.82);
         cairo_move_to(c, w * 0.62, w * 0.66);
         cairo_line_to(c, w * 0.94, w * 0.66);
         stroke(c, kWhite, 3);
       }},
      {"images/course/studentnum.png", 40, 40,
       [](cairo_t* c, double w, double) { person(c, w, hex(0xD8EEF8), kSystem); }},
      // The moods of the scale "心理情绪", low to happy: a face whose mouth bends with it.
      {"images/work/heart_id/1.png", 48, 48, [](cairo_t* c, double w, double) { face(c, w, -1); }},
      {"images/work/heart_id/2.png", 48, 48, [](cairo_t* c, double w, double) { face(c, w, 0); }},
      {"images/work/heart_id/3.png", 48, 48, [](cairo_t* c, double w, double) { face(c, w, 1); }},
      {"images/work/address.png", 30, 30, [](cairo_t* c, double w, double) { pin(c, w, kGrey); }},
      {"images/course/thumb.png", 60, 60,
       [](cairo_t* c, double w, double) {
         // A raised thumb: the cuff at the left, the fist and the thumb pointing up.
         const Rgb k = kOrange;
         roundRect(c, w * 0.1, w * 0.45, w * 0.16, w * 0.45, 3);
         colour(c, k);
         cairo_fill(c);
         // The fist begins at 0.32, leaving a gap after the cuff, which ends at 0.26. From here
         // the outline climbs the thumb and comes down the right side in three bulges, each curve
         // starting where the last one ended. The fill reuses the cuff's colour.
         cairo_move_to(c, w * 0.32, w * 0.47);
         cairo_line_to(c, w * 0.46, w * 0.26);
         cairo_curve_to(c, w * 0.5, w * 0.12, w * 0.62, w * 0.12, w * 0.6, w * 0.3);
         cairo_line_to(c, w * 0.57, w * 0.4);
         cairo_line_to(c, w * 0.8, w * 0.4);
         cairo_curve_to(c, w * 0.92, w * 0.4, w * 0.92, w * 0.52, w * 0.86, w * 0.56);
         cairo_curve_to(c, w * 0.92, w * 0.62, w * 0.9, w * 0.7, w * 0.84, w * 0.72);
         cairo_curve_to(c, w * 0.88, w * 0.8, w * 0.82, w * 0.88, w * 0.74, w * 0.9);
         cairo_line_to(c, w * 0.32, w * 0.9);
         cairo_close_path(c);
         cairo_fill(c);
       }},
      {"images/top/back.png", 64, 64,
       [](cairo_t* c, double w, double) {
         cairo_move_to(c, w * 0.62, w * 0.2);
         cairo_line_to(c, w * 0.32, w * 0.5);
         cairo_line_to(c, w * 0.62, w * 0.8);
         stroke(c, kWhite, 6);
       }},
      {"images/top/add.png", 64, 64,
       [](cairo_t* c, double w, double) {
         cairo_move_to(c, w / 2, w * 0.2);
         cairo_line_to(c, w / 2, w * 0.8);
         cairo_move_to(c, w * 0.2, w / 2);
         cairo_line_to(c, w * 0.8, w / 2);
         stroke(c, kWhite, 6);
       }},
      {"images/more.png", 32, 32,
       [](cairo_t* c, double w, double) {
         cairo_move_to(c, w * 0.38, w * 0.22);
         cairo_line_to(c, w * 0.64, w * 0.5);
         cairo_line_to(c, w * 0.38, w * 0.78);
         stroke(c, kLight, 3);
       }},
      {"images/radioButtonCheck.png", 48, 48,
       [](cairo_t* c, double w, double) { tick(c, w, kSystem); }},
      {"images/unselected.png", 48, 48,
       [](cairo_t* c, double w, double) {
         // The radius of 22 plus half the line width, 1.25, makes 23.25, so the ring stays inside
         // the half width of 24.
         cairo_arc(c, w / 2, w / 2, w / 2 - 2, 0, 2 * kPi);
         stroke(c, kLight, 2.5);
       }},
      {"images/selected2.png", 48, 48, [](cairo_t* c, double w, double) { tick(c, w, kOrange); }},
      {"images/delete.png", 48, 48,
       [](cairo_t* c, double w, double) {
         cairo_arc(c, w / 2, w / 2, w / 2 - 1, 0, 2 * kPi);
         colour(c, kRed);
         cairo_fill(c);
         cairo_move_to(c, w * 0.32, w * 0.32);
         cairo_line_to(c, w * 0.68, w * 0.68);
         cairo_move_to(c, w * 0.68, w * 0.32);
         cairo_line_to(c, w * 0.32, w * 0.68);
         stroke(c, kWhite, 4);
       }},
      {"images/nocontent.png", 300, 240,
       [](cairo_t* c, double w, double) {
         roundRect(c, w / 2 - 90, 40, 180, 140, 14);
         stroke(c, kLight, 6);
         cairo_move_to(c, w / 2 - 60, 90);
         cairo_line_to(c, w / 2 + 60, 90);
         cairo_move_to(c, w / 2 - 60, 125);
         cairo_line_to(c, w / 2 + 30, 125);
         stroke(c, kLight, 6);
       }},
      // The class and pupil screens: count tiles, row captions and bottom actions.
      {"images/manager/clazz/course.png", 64, 64,
       [](cairo_t* c, double w, double) {
         // The inner lambda's `c` hides the outer one, but badge passes the same context on, so
         // both names mean one drawing.
         badge(c, w, kSystem, [](cairo_t* c, double s) {
           roundRect(c, s * 0.24, s * 0.2, s * 0.52, s * 0.6, 4);
           stroke(c, kWhite, 4);
           cairo_move_to(c, s * 0.36, s * 0.38);
           cairo_line_to(c, s * 0.64, s * 0.38);
           cairo_move_to(c, s * 0.36, s * 0.52);
           cairo_line_to(c, s * 0.58, s * 0.52);
           stroke(c, kWhite, 3);
         });
       }},
      {"images/manager/clazz/maxstunum.png", 64, 64,
       [](cairo_t* c, double w, double) {
         badge(c, w, kOrange, [](cairo_t* c, double s) {
           for (double x : {0.36, 0.64}) {
             cairo_arc(c, s * x, s * 0.38, s * 0.1, 0, 2 * kPi);
             colour(c, kWhite);
             cairo_fill(c);
             // The two pairs of shoulders span 0.19 to 0.53 and 0.47 to 0.81. They overlap in the
             // middle, and as both are opaque white they merge into one shape.
             cairo_arc(c, s * x, s * 0.74, s * 0.17, kPi, 2 * kPi);
             cairo_fill(c);
           }
         });
       }},
      {"images/manager/clazz/stunum.png", 64, 64,
       [](cairo_t* c, double w, double) {
         badge(c, w, hex(0x7ED321), [](cairo_t* c, double s) {
           cairo_arc(c, s / 2, s * 0.36, s * 0.13, 0, 2 * kPi);
           colour(c, kWhite);
           cairo_fill(c);
           cairo_arc(c, s / 2, s * 0.8, s * 0.25, kPi, 2 * kPi);
           cairo_fill(c);
         });
       }},
      {"images/manager/clazz/organization.png", 48, 48,
       [](cairo_t* c, double w, double) {
         badge(c, w, kSystem, [](cairo_t* c, double s) {
           cairo_move_to(c, s * 0.2, s * 0.48);
           cairo_line_to(c, s * 0.5, s * 0.22);
           cairo_line_to(c, s * 0.8, s * 0.48);
           cairo_rectangle(c, s * 0.3, s * 0.48, s * 0.4, s * 0.3);
           colour(c, kWhite);
           cairo_fill(c);
         });
       }},
      {"images/manager/clazz/class.png", 48, 48,
       [](cairo_t* c, double w, double) {
         badge(c, w, kOrange, [](cairo_t* c, double s) {
           roundRect(c, s * 0.2, s * 0.24, s * 0.6, s * 0.4, 3);
           stroke(c, kWhite, 3);
           // The legs start at 0.64, the board's bottom edge (0.24 + 0.4), so they join it without
           // a gap.
           cairo_move_to(c, s * 0.4, s * 0.64);
           cairo_line_to(c, s * 0.32, s * 0.8);
           cairo_move_to(c, s * 0.6, s * 0.64);
           cairo_line_to(c, s * 0.68, s * 0.8);
           stroke(c, kWhite, 3);
         });
       }},
      {"images/manager/clazz/bname.png", 48, 48,
       [](cairo_t* c, double w, double) {
         badge(c, w, hex(0xF78DA7), [](cairo_t* c, double s) {
           cairo_arc(c, s / 2, s / 2, s * 0.28, 0, 2 * kPi);
           stroke(c, kWhite, 3);
           // The arc runs from 27 to 153 degrees and so passes through straight down, which makes
           // it a smile rather than a frown.
           cairo_arc(c, s / 2, s * 0.52, s * 0.14, 0.15 * kPi, 0.85 * kPi);
           stroke(c, kWhite, 3);
         });
       }},
      {"images/manager/clazz/bage.png", 48, 48,
       [](cairo_t* c, double w, double) {
         badge(c, w, hex(0x9B59B6), [](cairo_t* c, double s) {
           roundRect(c, s * 0.22, s * 0.48, s * 0.56, s * 0.3, 3);
           colour(c, kWhite);
           cairo_fill(c);
           // The upright ends at 0.46 and the block begins at 0.48, which leaves about one pixel
           // of the ground showing between them at s = 48.
           cairo_rectangle(c, s * 0.47, s * 0.26, s * 0.06, s * 0.2);
           cairo_fill(c);
         });
       }},
      {"images/manager/clazz/relation.png", 48, 48,
       [](cairo_t* c, double w, double) {
         badge(c, w, kRed, [](cairo_t* c, double s) {
           cairo_move_to(c, s / 2, s * 0.78);
           // The heart is two mirrored curves, up from the tip to the notch at 0.36 and back down.
           // The control points pair off about the middle, 0.1 with 0.9 and 0.25 with 0.75, so a
           // change on one side needs its twin.
           cairo_curve_to(c, s * 0.1, s * 0.5, s * 0.25, s * 0.18, s / 2, s * 0.36);
           cairo_curve_to(c, s * 0.75, s * 0.18, s * 0.9, s * 0.5, s / 2, s * 0.78);
           colour(c, kWhite);
           cairo_fill(c);
         });
       }},
      {"images/manager/clazz/phonenum.png", 48, 48,
       [](cairo_t* c, double w, double) {
         badge(c, w, hex(0x7ED321), [](cairo_t* c, double s) {
           roundRect(c, s * 0.32, s * 0.18, s * 0.36, s * 0.64, 4);
           stroke(c, kWhite, 3);
           cairo_arc(c, s / 2, s * 0.7, 2, 0, 2 * kPi);
           colour(c, kWhite);
           cairo_fill(c);
         });
       }},
      {"images/manager/clazz/money.png", 48, 48,
       [](cairo_t* c, double w, double) {
         badge(c, w, kOrange,
               [](cairo_t* c, double s) { text(c, "¥", s * 0.6, s / 2, s / 2, kWhite); });
       }},
      {"images/manager/signup.png", 64, 64,
       [](cairo_t* c, double w, double) {
         // A form with a pen, white: the bar colours it.
         roundRect(c, w * 0.2, w * 0.14, w * 0.46, w * 0.68, 5);
         stroke(c, kWhite, 4);
         cairo_move_to(c, w * 0.3, w * 0.34);
         cairo_line_to(c, w * 0.54, w * 0.34);
         cairo_move_to(c, w * 0.3, w * 0.5);
         cairo_line_to(c, w * 0.48, w * 0.5);
         stroke(c, kWhite, 3);
         cairo_move_to(c, w * 0.56, w * 0.82);
         cairo_line_to(c, w * 0.84, w * 0.46);
         stroke(c, kWhite, 6);
       }},
      {"images/manager/scan.png", 64, 64,
       [](cairo_t* c, double w, double) {
         // A code's frame and the scanning line, white for the title bar.
         corners(c, w, false);
         cairo_move_to(c, w * 0.26, w / 2);
         cairo_line_to(c, w * 0.74, w / 2);
         stroke(c, kWhite, 4);
       }},
      {"images/failure.png", 300, 240,
       [](cairo_t* c, double w, double) {
         for (int i = 0; i < 3; ++i) {
           // The arcs share a centre and have radii 30, 65 and 100, from -144 to -36 degrees, so
           // they open upwards. Each is stroked inside the loop; gathered into one path they would
           // be linked by lines.
           cairo_arc(c, w / 2, 170, 30 + 35 * i, -kPi * 0.8, -kPi * 0.2);
           stroke(c, kLight, 8);
         }
         cairo_move_to(c, w / 2 - 85, 55);
         cairo_line_to(c, w / 2 + 85, 190);
         stroke(c, kGrey, 6);
       }},
      {"图标/菜单/播放", 64, 64, [](cairo_t* c, double w, double) { playFigure(c, w); }},
      {"图标/菜单/暂停", 64, 64, [](cairo_t* c, double w, double) { pauseFigure(c, w); }},
      {"图标/菜单/音量", 40, 40,
       [](cairo_t* c, double w, double) {
         speaker(c, w);
         for (double r : {0.16, 0.3}) {
           // Without this, cairo would draw a line from the speaker's side of one wave to the
           // next. The waves are quarter circles about the middle of the cone's edge, for w = 40
           // with radii 6.4 and 12.
           cairo_new_sub_path(c);
           cairo_arc(c, w * 0.52, w * 0.5, w * r, -kPi / 4, kPi / 4);
         }
         stroke(c, kWhite, w * 0.07);
       }},
      {"图标/菜单/静音", 40, 40,
       [](cairo_t* c, double w, double) {
         speaker(c, w);
         // The cross takes 0.64 to 0.9 of the width, clear of the cone's end at 0.52.
         cairo_move_to(c, w * 0.64, w * 0.36);
         cairo_line_to(c, w * 0.9, w * 0.64);
         cairo_move_to(c, w * 0.9, w * 0.36);
         cairo_line_to(c, w * 0.64, w * 0.64);
         stroke(c, kWhite, w * 0.08);
       }},
      {"图标/菜单/全屏", 40, 40, [](cairo_t* c, double w, double) { corners(c, w, false); }},
      {"图标/菜单/退出全屏", 40, 40, [](cairo_t* c, double w, double) { corners(c, w, true); }},
  };
}

// A clock face with its hands at ten past ten.
void clock(cairo_t* c, double s, Rgb k) {
  cairo_arc(c, s / 2, s / 2, s * 0.4, 0, 2 * kPi);
  stroke(c, k, s * 0.08);
  // Both hands form one bent line through the centre: down from straight above, then out to the
  // lower right. The round join smooths the bend.
  cairo_move_to(c, s / 2, s * 0.26);
  cairo_line_to(c, s / 2, s / 2);
  cairo_line_to(c, s * 0.68, s * 0.6);
  stroke(c, k, s * 0.08);
}

// An arrow head in a disc, pointing left or right.
void arrowDisc(cairo_t* c, double s, bool right) {
  cairo_arc(c, s / 2, s / 2, s / 2 - 1, 0, 2 * kPi);
  colour(c, kSystem);
  cairo_fill(c);
  // The two forms are mirror images about 0.5: the tip moves between 0.62 and 0.38, the back
  // between 0.42 and 0.58. Keep each pair adding up to 1 when changing them.
  const double tip = right ? 0.62 : 0.38, back = right ? 0.42 : 0.58;
  cairo_move_to(c, s * back, s * 0.28);
  cairo_line_to(c, s * tip, s * 0.5);
  cairo_line_to(c, s * back, s * 0.72);
  stroke(c, kWhite, s * 0.09);
}

// The week schedule's pictures: the lesson row's clock and calendar, the lesson editor's row
// pictures and the week copy's month arrows.
std::vector<Picture> schedulePictures() {
  // These recipes give line widths as shares of the side where they draw directly, so a picture
  // can be resized by changing its numbers alone.
  return {
      {"images/manager/courseplan/clock.png", 48, 48,
       [](cairo_t* c, double w, double) { clock(c, w, kGrey); }},
      {"images/manager/courseplan/attend_time.png", 48, 48,
       [](cairo_t* c, double w, double) { clock(c, w, kSystem); }},
      {"images/manager/courseplan/calendar.png", 48, 48,
       [](cairo_t* c, double w, double) {
         roundRect(c, w * 0.12, w * 0.18, w * 0.76, w * 0.68, w * 0.08);
         stroke(c, kGrey, w * 0.07);
         cairo_move_to(c, w * 0.12, w * 0.38);
         cairo_line_to(c, w * 0.88, w * 0.38);
         cairo_move_to(c, w * 0.34, w * 0.1);
         cairo_line_to(c, w * 0.34, w * 0.24);
         cairo_move_to(c, w * 0.66, w * 0.1);
         cairo_line_to(c, w * 0.66, w * 0.24);
         stroke(c, kGrey, w * 0.07);
       }},
      {"images/manager/courseplan/clazz.png", 48, 48,
       [](cairo_t* c, double w, double) {
         for (double x : {0.3, 0.7}) {
           cairo_arc(c, w * x, w * 0.34, w * 0.12, 0, 2 * kPi);
           colour(c, kSystem);
           cairo_fill(c);
           cairo_arc(c, w * x, w * 0.86, w * 0.22, kPi, 2 * kPi);
           cairo_fill(c);
         }
       }},
      {"images/manager/courseplan/course.png", 48, 48,
       [](cairo_t* c, double w, double) {
         roundRect(c, w * 0.18, w * 0.14, w * 0.64, w * 0.72, w * 0.06);
         stroke(c, kSystem, w * 0.07);
         cairo_move_to(c, w * 0.32, w * 0.36);
         cairo_line_to(c, w * 0.68, w * 0.36);
         cairo_move_to(c, w * 0.32, w * 0.52);
         cairo_line_to(c, w * 0.6, w * 0.52);
         stroke(c, kSystem, w * 0.07);
       }},
      {"images/manager/courseplan/teacher.png", 48, 48,
       [](cairo_t* c, double w, double) { person(c, w, kSystem, kWhite); }},
      {"images/manager/courseplan/classroom.png", 48, 48,
       [](cairo_t* c, double w, double) {
         cairo_move_to(c, w * 0.12, w * 0.42);
         cairo_line_to(c, w * 0.5, w * 0.14);
         cairo_line_to(c, w * 0.88, w * 0.42);
         stroke(c, kSystem, w * 0.07);
         cairo_rectangle(c, w * 0.22, w * 0.42, w * 0.56, w * 0.44);
         stroke(c, kSystem, w * 0.07);
         // The door's foot is at 0.6 + 0.26 = 0.86, the same as the walls' at 0.42 + 0.44.
         cairo_rectangle(c, w * 0.42, w * 0.6, w * 0.16, w * 0.26);
         colour(c, kSystem);
         cairo_fill(c);
       }},
      {"images/manager/courseplan/pre.png", 52, 52,
       [](cairo_t* c, double w, double) { arrowDisc(c, w, false); }},
      {"images/manager/courseplan/next.png", 52, 52,
       [](cairo_t* c, double w, double) { arrowDisc(c, w, true); }},
  };
}

// The pictures of the classroom editor and of the getting-started guide.
std::vector<Picture> managementPictures() {
  return {
      {"images/manager/addtime.png", 48, 48,
       [](cairo_t* c, double w, double) {
         // A clock face with a plus.
         cairo_arc(c, w * 0.42, w * 0.5, w * 0.32, 0, 2 * kPi);
         stroke(c, kSystem, 3.5);
         cairo_move_to(c, w * 0.42, w * 0.32);
         cairo_line_to(c, w * 0.42, w * 0.5);
         cairo_line_to(c, w * 0.56, w * 0.58);
         stroke(c, kSystem, 3.5);
         // The small disc overlaps the rim of the clock at the upper right, so it has to be
         // painted after it. The plus on top has arms of 0.09, which stay within the disc's radius
         // of 0.16.
         cairo_arc(c, w * 0.8, w * 0.22, w * 0.16, 0, 2 * kPi);
         colour(c, kSystem);
         cairo_fill(c);
         cairo_move_to(c, w * 0.8, w * 0.13);
         cairo_line_to(c, w * 0.8, w * 0.31);
         cairo_move_to(c, w * 0.71, w * 0.22);
         cairo_line_to(c, w * 0.89, w * 0.22);
         stroke(c, kWhite, 2.5);
       }},
      {"images/left/helptip.png", 185, 170,
       [](cairo_t* c, double w, double h) {
         // A smiling guide with a light bulb above the head.
         cairo_arc(c, w * 0.45, h * 0.62, w * 0.3, 0, 2 * kPi);
         colour(c, hex(0x62CCF3));
         cairo_fill(c);
         cairo_arc(c, w * 0.36, h * 0.56, w * 0.035, 0, 2 * kPi);
         // Both eyes share one path. The line cairo adds between them is level, and the implied
         // closing line runs back along it, so it encloses no area and the fill shows two plain
         // dots. Eyes at different heights, or a stroke, would bring the link into view.
         cairo_arc(c, w * 0.54, h * 0.56, w * 0.035, 0, 2 * kPi);
         colour(c, kWhite);
         cairo_fill(c);
         cairo_arc(c, w * 0.45, h * 0.66, w * 0.12, 0.15 * kPi, 0.85 * kPi);
         stroke(c, kWhite, 5);
         cairo_arc(c, w * 0.8, h * 0.2, w * 0.11, 0, 2 * kPi);
         colour(c, kOrange);
         cairo_fill(c);
         // The base starts at y 51, a little above the bulb's lowest point at 34 + 20.35, so the
         // two orange shapes join.
         cairo_rectangle(c, w * 0.76, h * 0.3, w * 0.08, h * 0.07);
         cairo_fill(c);
         for (int i = 0; i < 3; ++i) {
           // Gives rays at -162, -117 and -72 degrees, fanning from the left over the top of the
           // bulb. The distances from the centre use w in both directions, since scaling y by h
           // would put the rays on an oval.
           const double a = -kPi * (0.9 - 0.25 * i);
           cairo_move_to(c, w * 0.8 + std::cos(a) * w * 0.15, h * 0.2 + std::sin(a) * w * 0.15);
           cairo_line_to(c, w * 0.8 + std::cos(a) * w * 0.2, h * 0.2 + std::sin(a) * w * 0.2);
         }
         stroke(c, kOrange, 3);
       }},
      // The white pictures of the guide's tiles and the user centre's entries.
      {"images/left/org.png", 64, 64,
       [](cairo_t* c, double w, double) {
         // A shop with an awning.
         cairo_rectangle(c, w * 0.18, w * 0.42, w * 0.64, w * 0.42);
         stroke(c, kWhite, 4);
         // The awning's lower edge lies on the shop's top edge at 0.42 and juts out 0.06 on both
         // sides.
         cairo_move_to(c, w * 0.12, w * 0.42);
         cairo_line_to(c, w * 0.22, w * 0.16);
         cairo_line_to(c, w * 0.78, w * 0.16);
         cairo_line_to(c, w * 0.88, w * 0.42);
         cairo_close_path(c);
         stroke(c, kWhite, 4);
         cairo_rectangle(c, w * 0.42, w * 0.6, w * 0.16, w * 0.24);
         colour(c, kWhite);
         cairo_fill(c);
       }},
      {"images/left/clazz.png", 64, 64,
       [](cairo_t* c, double w, double) {
         // Three heads side by side.
         for (int i = 0; i < 3; ++i) {
           // The figures stand 0.26 apart, less than the 0.32 their shoulders measure, so the
           // white shoulders run together into a group while the heads stay separate.
           const double x = w * (0.24 + 0.26 * i);
           cairo_arc(c, x, w * 0.36, w * 0.1, 0, 2 * kPi);
           colour(c, kWhite);
           cairo_fill(c);
           cairo_arc(c, x, w * 0.78, w * 0.16, kPi, 2 * kPi);
           cairo_fill(c);
         }
       }},
      {"images/left/classroom.png", 64, 64,
       [](cairo_t* c, double w, double) {
         // A blackboard on its stand.
         cairo_rectangle(c, w * 0.14, w * 0.18, w * 0.72, w * 0.46);
         stroke(c, kWhite, 4);
         // The legs spread outwards from the board's lower edge, 0.18 + 0.46 = 0.64. They and the
         // lines of writing below are gathered into one stroke.
         cairo_move_to(c, w * 0.3, w * 0.64);
         cairo_line_to(c, w * 0.22, w * 0.86);
         cairo_move_to(c, w * 0.7, w * 0.64);
         cairo_line_to(c, w * 0.78, w * 0.86);
         cairo_move_to(c, w * 0.26, w * 0.36);
         cairo_line_to(c, w * 0.56, w * 0.36);
         cairo_move_to(c, w * 0.26, w * 0.48);
         cairo_line_to(c, w * 0.46, w * 0.48);
         stroke(c, kWhite, 4);
       }},
      {"images/left/teacher.png", 64, 64,
       [](cairo_t* c, double w, double) {
         // A person with a pointer.
         cairo_arc(c, w * 0.4, w * 0.3, w * 0.13, 0, 2 * kPi);
         colour(c, kWhite);
         cairo_fill(c);
         cairo_arc(c, w * 0.4, w * 0.86, w * 0.26, kPi, 2 * kPi);
         cairo_fill(c);
         cairo_move_to(c, w * 0.62, w * 0.56);
         cairo_line_to(c, w * 0.88, w * 0.2);
         stroke(c, kWhite, 4);
       }},
      {"images/left/course.png", 64, 64,
       [](cairo_t* c, double w, double) {
         // An open book.
         cairo_move_to(c, w * 0.5, w * 0.26);
         cairo_line_to(c, w * 0.12, w * 0.2);
         cairo_line_to(c, w * 0.12, w * 0.76);
         cairo_line_to(c, w * 0.5, w * 0.84);
         cairo_line_to(c, w * 0.88, w * 0.76);
         cairo_line_to(c, w * 0.88, w * 0.2);
         cairo_close_path(c);
         stroke(c, kWhite, 4);
         // The spine joins the notch at the top to the lowest point of the outline, dividing the
         // two pages.
         cairo_move_to(c, w * 0.5, w * 0.26);
         cairo_line_to(c, w * 0.5, w * 0.84);
         stroke(c, kWhite, 4);
       }},
      {"images/left/student.png", 64, 64,
       [](cairo_t* c, double w, double) {
         // A child under a mortarboard.
         cairo_move_to(c, w * 0.5, w * 0.1);
         cairo_line_to(c, w * 0.86, w * 0.24);
         cairo_line_to(c, w * 0.5, w * 0.38);
         cairo_line_to(c, w * 0.14, w * 0.24);
         cairo_close_path(c);
         colour(c, kWhite);
         cairo_fill(c);
         // The head reaches up to 0.36 and the cap's lower corner down to 0.38, so they overlap
         // and read as one white figure. The shoulders begin at 0.7, below the chin at 0.64.
         cairo_arc(c, w * 0.5, w * 0.5, w * 0.14, 0, 2 * kPi);
         cairo_fill(c);
         cairo_arc(c, w * 0.5, w * 0.98, w * 0.28, kPi, 2 * kPi);
         cairo_fill(c);
       }},
      {"images/left/index.png", 64, 64,
       [](cairo_t* c, double w, double) {
         // A calendar page with a tick.
         roundRect(c, w * 0.14, w * 0.2, w * 0.72, w * 0.66, 6);
         stroke(c, kWhite, 4);
         cairo_move_to(c, w * 0.14, w * 0.38);
         cairo_line_to(c, w * 0.86, w * 0.38);
         cairo_move_to(c, w * 0.32, w * 0.12);
         cairo_line_to(c, w * 0.32, w * 0.26);
         cairo_move_to(c, w * 0.68, w * 0.12);
         cairo_line_to(c, w * 0.68, w * 0.26);
         cairo_move_to(c, w * 0.34, w * 0.6);
         cairo_line_to(c, w * 0.46, w * 0.72);
         cairo_line_to(c, w * 0.68, w * 0.5);
         stroke(c, kWhite, 4);
       }},
  };
}

// The pupil and homework screens' pictures.

// A disc of colour `k` with `level` of three rising bars in white (the scales' steps).
void levelBars(cairo_t* c, double s, Rgb k, int level) {
  cairo_arc(c, s / 2, s / 2, s / 2 - 2, 0, 2 * kPi);
  colour(c, k);
  cairo_fill(c);
  for (int i = 0; i < 3; ++i) {
    // The heights are 0.16, 0.28 and 0.4 of the side. Subtracting the height from 0.72 puts the
    // feet of the bars on one line. For s = 64 the tallest is 25.6 high and starts at y 20.48.
    const double h = s * (0.16 + 0.12 * i);
    cairo_rectangle(c, s * (0.27 + 0.17 * i), s * 0.72 - h, s * 0.12, h);
    // Bars beyond the level are still drawn, but faintly, so the scale of three stays visible.
    // Level 1 gives one solid bar and two pale ones, and level 3 gives three solid ones.
    colour(c, kWhite, i < level ? 1 : 0.35);
    cairo_fill(c);
  }
}

// A sheet of paper with lines and, with `pen`, a pencil across it.
void sheet(cairo_t* c, double s, Rgb k, bool pen) {
  roundRect(c, s * 0.18, s * 0.1, s * 0.56, s * 0.8, s * 0.06);
  stroke(c, k, s * 0.07);
  for (double y : {0.32, 0.48, 0.64}) {
    cairo_move_to(c, s * 0.3, s * y);
    // With the pencil the lines stop at 0.5, short of its lower end at 0.56; without it they run
    // on to 0.62.
    cairo_line_to(c, s * (pen ? 0.5 : 0.62), s * y);
  }
  stroke(c, k, s * 0.05);
  if (!pen) return;
  cairo_move_to(c, s * 0.56, s * 0.78);
  cairo_line_to(c, s * 0.88, s * 0.36);
  // The pencil keeps its own orange whatever colour `k` the sheet is given.
  stroke(c, kOrange, s * 0.1);
}

// An arrow head pointing right (or left), in the system colour.
void chevron(cairo_t* c, double s, bool right) {
  // `a` is the side of the two open ends and `b` that of the tip. The left form mirrors the right
  // one: 0.38 becomes 0.62 and 0.64 becomes 0.36.
  const double a = right ? 0.38 : 0.62, b = right ? 0.64 : 0.36;
  cairo_move_to(c, s * a, s * 0.2);
  cairo_line_to(c, s * b, s * 0.5);
  cairo_line_to(c, s * a, s * 0.8);
  stroke(c, kSystem, s * 0.1);
}

std::vector<Picture> pupilPictures() {
  // Starts with the single pictures; the numbered series are appended below, where loops make both
  // the file names and the recipes.
  std::vector<Picture> out = {
      {"images/student/focus.png", 48, 48,
       [](cairo_t* c, double w, double) {
         // A heart.
         cairo_move_to(c, w / 2, w * 0.86);
         cairo_curve_to(c, w * 0.05, w * 0.52, w * 0.12, w * 0.1, w / 2, w * 0.3);
         cairo_curve_to(c, w * 0.88, w * 0.1, w * 0.95, w * 0.52, w / 2, w * 0.86);
         colour(c, hex(0x6CBF4A));
         cairo_fill(c);
       }},
      {"images/student/perform.png", 44, 44,
       [](cairo_t* c, double w, double) { levelBars(c, w, kSystem, 3); }},
      {"images/student/contact.png", 44, 44,
       [](cairo_t* c, double w, double) { person(c, w, kOrange, kWhite); }},
      {"images/student/work.png", 36, 36,
       [](cairo_t* c, double w, double) { sheet(c, w, kSystem, false); }},
      {"images/student/note.png", 40, 40,
       [](cairo_t* c, double w, double) { sheet(c, w, kSystem, true); }},
      {"images/work/write.png", 44, 44,
       [](cairo_t* c, double w, double) { sheet(c, w, kSystem, true); }},
      {"images/work/detail.png", 44, 44,
       [](cairo_t* c, double w, double) { sheet(c, w, kOrange, false); }},
      {"images/work/more.png", 40, 40, [](cairo_t* c, double w, double) { chevron(c, w, true); }},
      {"images/work/more2.png", 40, 40, [](cairo_t* c, double w, double) { chevron(c, w, false); }},
      {"images/work/unknown.png", 64, 64,
       [](cairo_t* c, double w, double) {
         cairo_arc(c, w / 2, w / 2, w / 2 - 2, 0, 2 * kPi);
         colour(c, kLight);
         cairo_fill(c);
         text(c, "?", w * 0.55, w / 2, w / 2, kWhite);
       }},
  };
  // The companions of "陪伴人": father, mother, grandparents, nobody.
  const Rgb companions[] = {kSystem, hex(0xF07DA8), kGrey};
  // Files 1 to 3 take the colours in the array's order. The colour is copied into the lambda
  // because main runs the recipe after this function has returned, when the array is gone; a
  // reference would dangle.
  for (int i = 0; i < 3; ++i)
    out.push_back({"images/work/partner/" + std::to_string(i + 1) + ".png", 64, 64,
                   [k = companions[i]](cairo_t* c, double w, double) { person(c, w, k, kWhite); }});
  // The fourth picture is an empty ring instead of a figure, so it is added outside the loop.
  out.push_back({"images/work/partner/4.png", 64, 64, [](cairo_t* c, double w, double) {
                   cairo_arc(c, w / 2, w / 2, w / 2 - 3, 0, 2 * kPi);
                   stroke(c, kLight, 3);
                 }});
  // Each scale gets files 1 to 3, and the number in the name equals the count of solid bars. The
  // loop variable is captured by value, so each recipe keeps its own step.
  for (int i = 0; i < 3; ++i) {
    out.push_back({"images/work/active/" + std::to_string(i + 1) + ".png", 64, 64,
                   [i](cairo_t* c, double w, double) { levelBars(c, w, hex(0x6CBF4A), i + 1); }});
    out.push_back({"images/work/independence/" + std::to_string(i + 1) + ".png", 64, 64,
                   [i](cairo_t* c, double w, double) { levelBars(c, w, kOrange, i + 1); }});
  }
  return out;
}

// The user centre's own pictures (the guide's give it the others): white outlines on its
// coloured background, the divider under the portrait, and the app's tile on the version page.
std::vector<Picture> userCentrePictures() {
  // Captured by copy in the recipes that use it, as they run after this local has gone.
  const auto outline = [](cairo_t* c) { stroke(c, kWhite, 4); };
  return {
      {"images/left/score.png", 64, 64,
       [outline](cairo_t* c, double w, double) {
         // The centre lies below the middle because a star reaches further up than down. Its top
         // is at 0.54 - 0.4 = 0.14 and its lower tips at about 0.54 + 0.324 = 0.864, which centres
         // the whole figure near 0.5.
         starPath(c, w / 2, w * 0.54, w * 0.4, w * 0.17);
         outline(c);
       }},
      {"images/left/setting.png", 64, 64,
       [outline](cairo_t* c, double w, double) {
         for (int i = 0; i < 8; ++i) {
           // Eight teeth stand 45 degrees apart, each a line from the wheel's rim at 0.24 out to
           // 0.38.
           const double a = i * kPi / 4;
           cairo_move_to(c, w / 2 + w * 0.24 * std::cos(a), w / 2 + w * 0.24 * std::sin(a));
           cairo_line_to(c, w / 2 + w * 0.38 * std::cos(a), w / 2 + w * 0.38 * std::sin(a));
         }
         // Lifts the pen; otherwise a line would run from the end of the last tooth to the start
         // of the circle. The same holds for the inner circle, as everything is painted by one
         // stroke.
         cairo_new_sub_path(c);
         cairo_arc(c, w / 2, w / 2, w * 0.24, 0, 2 * kPi);
         cairo_new_sub_path(c);
         cairo_arc(c, w / 2, w / 2, w * 0.1, 0, 2 * kPi);
         outline(c);
       }},
      {"images/left/line.png", 640, 2,
       [](cairo_t* c, double w, double h) {
         cairo_rectangle(c, 0, 0, w, h);
         // The half opacity is kept in the PNG, so the background it is laid on shows through the
         // line.
         colour(c, kWhite, 0.5);
         cairo_fill(c);
       }},
      {"images/128.png", 128, 128,
       [](cairo_t* c, double w, double) {
         roundRect(c, 0, 0, w, w, 28);
         colour(c, kSystem);
         cairo_fill(c);
         text(c, "T", w * 0.62, w / 2, w / 2, kWhite);
       }},
  };
}

}  // namespace

// Returns 2 for a wrong number of arguments, 1 when a picture cannot be written and 0 when all
// have been.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavelo-assets OUTDIR\n");
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(argv[1]);
  std::vector<Picture> all = pictures();
  // The temporary list lives until its loop ends, so its pictures can be moved out instead of
  // copied. The order of these loops sets the order of writing.
  for (Picture& p : schedulePictures()) all.push_back(std::move(p));
  for (Picture& p : managementPictures()) all.push_back(std::move(p));
  for (Picture& p : userCentrePictures()) all.push_back(std::move(p));
  for (Picture& p : pupilPictures()) all.push_back(std::move(p));
  for (const Picture& p : all) {
    // The picture's path has to be relative, as joining an absolute one would discard the output
    // folder.
    const std::filesystem::path file = root / p.path;
    // Makes the missing folders on the way and does nothing if they exist. Failure here is thrown
    // as an exception, unlike the write below, which returns a status.
    std::filesystem::create_directories(file.parent_path());
    // A new surface starts fully transparent, so whatever a recipe leaves unpainted stays clear in
    // the PNG. If it cannot be created, cairo hands back an inert object on which drawing has no
    // effect, and the error comes out when it is written.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.w, p.h);
    cairo_t* c = cairo_create(s);
    cairo_set_antialias(c, CAIRO_ANTIALIAS_BEST);
    p.draw(c, p.w, p.h);
    // Ends the drawing and releases the context's reference to the surface; `s` still holds its
    // own for the writing.
    cairo_destroy(c);
    const cairo_status_t status = cairo_surface_write_to_png(s, file.c_str());
    // Freed before the status is tested, so the failing path does not leak it.
    cairo_surface_destroy(s);
    // The first failure ends the run. Pictures written before it stay in the folder, and the
    // remaining ones are not attempted.
    if (status != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), cairo_status_to_string(status));
      return 1;
    }
  }
  return 0;
}
