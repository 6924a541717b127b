#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"
#include "platform/display/Point.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::help {

class HelpItem;

// The manager's getting-started guide: a tip picture with a greeting beside it, and below a
// path of seven tiles, numbered step by step, from the institution ("店铺") through classes,
// classrooms, pupils, courses and teachers to the lesson schedule ("排课 GO"). Five tiles
// show how many records of their kind the institution has; each opens the screen that
// manages its kind, made by class path and pushed onto the page stack ("排课 GO" instead goes
// back two pages, to the home page's schedule). A path that does not resolve opens nothing.
//
// `data` is the institution summary {clazzNum, classroomNum, teacherNum, courseNum,
// studentNum}; refresh() draws the guide from it once, and does nothing while it is null, so
// that the guide shows only its tip picture. Sizes are design pixels times Theme::ratio; the
// tiles take three a row, the outer ones flush with the guide's edges.
class Help : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.help.Help";
  static constexpr std::u16string_view kTipPicture = u"images/left/helptip.png";
  // In design pixels.
  static constexpr double kTipWidth = 185;
  static constexpr double kTipHeight = 170;
  static constexpr double kRowGap = 100;
  // The path runs this far above the tops of the tile rows.
  static constexpr double kPathRise = 20;

  // One tile: its key, caption, the summary field of its count ("" for none) and the class
  // path of the screen it opens.
  struct Tile {
    std::u16string_view key;
    std::u16string_view caption;
    std::u16string_view countField;
    std::u16string_view classPath;
  };
  static const std::vector<Tile>& tiles();

  Help();
  ~Help() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The top of the tip picture.
  double top;

  // (guide width - 3 tile widths) / 2.
  static double columnGap(double width);
  // The tiles' top-left corners, in drawing order, below a tip picture ending at `tipBottom`.
  static std::vector<platform::display::Point> tilePlaces(double width, double tipBottom);

  // Draws the bubble, the path, the tiles and the step numbers from the summary in `data`;
  // nothing without one.
  void refresh() override;
  // A tap on the tile.
  void open(const HelpItem& tile);

  const std::shared_ptr<framework::component::Image>& tip() const { return tip_; }
  const std::vector<std::shared_ptr<HelpItem>>& items() const { return items_; }
  const std::vector<std::shared_ptr<framework::component::Label>>& steps() const { return steps_; }
  // The path's corners and ends in its order, and the points its markers sit on.
  const std::vector<platform::display::Point>& path() const { return path_; }
  const std::vector<platform::display::Point>& markers() const { return markers_; }

 private:
  void drawPath(const std::vector<platform::display::Point>& places);
  void addStep(std::u16string_view number, double x, double y, bool centred);

  std::shared_ptr<framework::component::Image> tip_;
  std::shared_ptr<framework::component::Label> bubble_;
  std::vector<std::shared_ptr<HelpItem>> items_;
  std::vector<std::shared_ptr<framework::component::Label>> steps_;
  std::vector<platform::display::Point> path_;
  std::vector<platform::display::Point> markers_;
};

}  // namespace orvo::teacher::help
