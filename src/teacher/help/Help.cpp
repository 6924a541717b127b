/*
 * Shows a first-use guide: a tip picture with a greeting, and seven tiles joined by a numbered
 * path that winds down three rows. Each refresh with data rebuilds it all, first placing the tiles
 * with tilePlaces, then deriving the path, the markers and the step numbers from those places. The
 * summary in data supplies the counts on the tiles. A tap goes to open, which uses the page stack
 * to go back or to add the tile's screen.
 */
#include "teacher/help/Help.h"

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/help/HelpItem.h"

namespace orvo::teacher::help {

using framework::component::Image;
using framework::component::Label;
using framework::system::Application;
using framework::system::Theme;
using platform::display::Point;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

// In design pixels.
constexpr double kBubbleGap = 20;
// Radii of the two circles at each stop: a white disc with an outline, and the filled dot inside
// it.
constexpr double kMarker = 9;
constexpr double kDot = 4;
constexpr double kStepSize = 40;

constexpr std::u16string_view kGreeting =
    u"您好！第一次使用吗？\n完成下面的步骤，即可高效管理机构资源、快速排课。";

}  // namespace

// The order fixes each tile's place, three to a row, and refresh and drawPath use places 0, 3 and
// 6 as the row starts, so adding or removing a tile means revising both. The path crosses the
// second row from right to left and so meets student, course, teacher. The key also names the icon
// file; an empty count field means the tile shows no count.
const std::vector<Help::Tile>& Help::tiles() {
  static const std::vector<Tile> kTiles = {
      {u"org", u"店铺", u"", u"orvo.teacher.organization.Organizations"},
      {u"clazz", u"班级", u"clazzNum", u"orvo.teacher.manager.clazz.Clazzs"},
      {u"classroom", u"教室", u"classroomNum", u"orvo.teacher.manager.classroom.ClassRooms"},
      {u"teacher", u"老师", u"teacherNum", u"orvo.teacher.manager.teacher.Teachers"},
      {u"course", u"课程", u"courseNum", u"orvo.teacher.manager.course.Courses"},
      {u"student", u"学生", u"studentNum", u"orvo.teacher.manager.student.Students"},
      {u"index", u"排课 GO", u"", u"orvo.teacher.manager.courseplan.CoursePlans"},
  };
  return kTiles;
}

// Theme::ratio is read here for top, so it must be set before a Help is made. The picture added
// now stays until a refresh with data replaces it.
Help::Help() : top(40 * Theme::ratio) {
  const double r = Theme::ratio;
  setBackground(false);
  tip_ = Tool::createImage(Value(kTipPicture), kTipWidth * r, kTipHeight * r, 0, top, nullptr);
  addChild(tip_);
}

Help::~Help() = default;

std::u16string Help::classPath() const { return std::u16string(kClassPath); }

double Help::columnGap(double width) { return (width - 3 * HelpItem::kWidth * Theme::ratio) / 2; }

// Lays the tiles row by row, starting a new row when the next tile would begin at or past the
// right edge's reach. With tiles 200 wide in a width of 750 the gap is 75: x runs 0, 275, 550, and
// then 550 + 275 = 825 passes 750, so the fourth tile starts row two. Three to a row holds as long
// as the width is at least three tiles.
std::vector<Point> Help::tilePlaces(double width, double tipBottom) {
  const double r = Theme::ratio;
  const double tile = HelpItem::kWidth * r;
  const double gap = columnGap(width);
  std::vector<Point> places;
  Point at{0, tipBottom + kRowGap * r};
  for (size_t i = 0; i < tiles().size(); ++i) {
    places.push_back(at);
    if (at.x + gap + tile >= width) {
      at = {0, at.y + (HelpItem::kHeight + kRowGap) * r};
    } else {
      at.x += gap + tile;
    }
  }
  return places;
}

void Help::refresh() {
  if (data().isNullish()) return;
  const double r = Theme::ratio;
  clearChildren();
  items_.clear();
  steps_.clear();
  UIComponent::refresh();
  tip_ = Tool::createImage(Value(kTipPicture), kTipWidth * r, kTipHeight * r, 0, top, nullptr);
  addChild(tip_);

  // The greeting, level with the tip picture and filling the width beside it.
  const double bubbleLeft = tip_->width() + kBubbleGap * r;
  bubble_ = std::make_shared<Label>();
  bubble_->setMultiline(true);
  bubble_->setWordWrap(true);
  bubble_->setFontSize(Theme::fontSize_big);
  bubble_->setBackground(true);
  bubble_->setBackgroundColor(0xFFFFFF);
  bubble_->setBackgroundAlpha(1);
  bubble_->setBorder(true);
  bubble_->setBorderColor(HelpItem::kColor);
  bubble_->setCornerRadius(Value(4 * Theme::cornerRadius));
  bubble_->setLeftMargin(16 * r);
  bubble_->setRightMargin(16 * r);
  // The clamp keeps the width from going negative when the picture and gap take up the whole page.
  bubble_->setWidth(std::max(0.0, width() - bubbleLeft));
  bubble_->setHeight(tip_->height());
  bubble_->moveTo(bubbleLeft, top);
  bubble_->refresh();
  bubble_->setValue(Value(std::u16string(kGreeting)));
  addChild(bubble_);

  const std::vector<Point> places = tilePlaces(width(), tip_->y() + tip_->height());
  drawPath(places);

  const Value summary = data();
  const std::weak_ptr<Help> weak = std::dynamic_pointer_cast<Help>(shared_from_this());
  for (size_t i = 0; i < tiles().size(); ++i) {
    const Tile& t = tiles()[i];
    auto record =
        Record::make({{u"valueField", Value(t.key)},
                      {u"value", Value(t.caption)},
                      {u"classPath", Value(t.classPath)},
                      {u"icon", Value(u"images/left/" + std::u16string(t.key) + u".png")}});
    // A count missing from the summary is shown as 0, while a tile without a count field gets no
    // num at all.
    if (!t.countField.empty()) {
      const Value n = summary.get(t.countField);
      record->set(u"num", n.isNullish() ? Value(0) : n);
    }
    auto item = std::make_shared<HelpItem>();
    item->setData(Value(record));
    item->moveTo(places[i].x, places[i].y);
    item->refresh();
    // The item owns this handler, so a strong pointer to the item would keep it alive for good.
    const std::weak_ptr<HelpItem> weakItem = item;
    item->setClick(Value(makeFunction([weak, weakItem] {
      auto self = weak.lock();
      auto tapped = weakItem.lock();
      if (self && tapped) self->open(*tapped);
    })));
    addChild(item);
    items_.push_back(item);
  }

  // The step numbers along the path, in its order: the gaps of the first row left to right,
  // the right descent, the gaps of the second row right to left, the left descent.
  const double tile = HelpItem::kWidth * r;
  const double gap = columnGap(width());
  const double rise = kPathRise * r;
  // These must use the same offsets as drawPath, or the numbers drift off the line.
  const double firstLine = places[0].y - rise;
  const double secondLine = places[3].y - rise;
  const double thirdLine = places[6].y - rise;
  const double c1 = tile / 2;
  const double c3 = c1 + 2 * (tile + gap);
  // Middles of the two gaps between columns. With tiles of 200 and gaps of 75 they are 237.5 and
  // 512.5, while the outer column centres c1 and c3 are 100 and 650.
  const double leftGap = tile + gap / 2;
  const double rightGap = 2 * tile + 1.5 * gap;
  addStep(u"1", leftGap, firstLine, true);
  addStep(u"2", rightGap, firstLine, true);
  addStep(u"3", c3, secondLine, false);
  addStep(u"4", rightGap, secondLine, true);
  addStep(u"5", leftGap, secondLine, true);
  addStep(u"6", c1, thirdLine, false);
  setHeight(places.back().y + HelpItem::kHeight * r + kRowGap * r / 2);
}

// The line needs only its five corners, but the markers also include the middle column on the
// first two rows, one stop for each tile. The line comes first so that the white discs cover it.
void Help::drawPath(const std::vector<Point>& places) {
  const double r = Theme::ratio;
  const double tile = HelpItem::kWidth * r;
  const double gap = columnGap(width());
  const double rise = kPathRise * r;
  const double c1 = tile / 2;
  const double c2 = c1 + tile + gap;
  const double c3 = c2 + tile + gap;
  const double y1 = places[0].y - rise;
  const double y2 = places[3].y - rise;
  const double y3 = places[6].y - rise;
  path_ = {{c1, y1}, {c3, y1}, {c3, y2}, {c1, y2}, {c1, y3}};
  markers_ = {{c1, y1}, {c2, y1}, {c3, y1}, {c3, y2}, {c2, y2}, {c1, y2}, {c1, y3}};
  auto& g = graphics();
  g.lineStyle(Theme::borderSize, HelpItem::kColor, 1);
  g.moveTo(path_[0].x, path_[0].y);
  for (size_t i = 1; i < path_.size(); ++i) g.lineTo(path_[i].x, path_[i].y);
  for (const Point& m : markers_) {
    // Set again for each marker, because drawing the dot below turns the outline off.
    g.lineStyle(Theme::borderSize, HelpItem::kColor, 1);
    g.beginFill(0xFFFFFF, 1);
    g.drawCircle(m.x, m.y, kMarker * r);
    g.endFill();
    g.lineStyle(0, HelpItem::kColor, 0);
    g.beginFill(HelpItem::kColor, 1);
    g.drawCircle(m.x, m.y, kDot * r);
    g.endFill();
  }
}

// Places a square label by its lower edge. At ratio 1 a centred number spans 20 to each side of x
// and ends at y; one beside a descent starts 9 right of the line and ends 9 above y, level with
// the top of the marker there.
void Help::addStep(std::u16string_view number, double x, double y, bool centred) {
  const double r = Theme::ratio;
  const double side = kStepSize * r;
  auto label = std::make_shared<Label>();
  label->setBackground(false);
  label->setFontColor(Theme::systemColor);
  label->setFontSize(Theme::fontSize_small);
  label->setHorizontalAlign(centred ? u"center" : u"left");
  label->setWidth(side);
  label->setHeight(side);
  label->refresh();
  label->setValue(Value(std::u16string(number)));
  // On a row the number's bottom is on the line, centred on the gap; beside a descent it
  // stands just right of it, near its lower end.
  if (centred)
    label->moveTo(x - side / 2, y - side);
  else
    label->moveTo(x + kMarker * r, y - side - kMarker * r);
  addChild(label);
  steps_.push_back(label);
}

void Help::open(const HelpItem& tile) {
  const std::u16string path = tile.data().get(u"classPath").toString();
  // Held before going back: a page that has left the stack no longer reaches it.
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) stack = Application::current();
  if (!stack) return;
  // Only the last tile's path contains this text. It makes no new screen but steps back twice, so
  // the page to return to must lie two below this one.
  if (path.find(u"courseplan") != std::u16string::npos) {
    stack->back();
    stack->back();
    return;
  }
  // The handler holds the stack strongly, so it can still add the screen if this page has gone by
  // then. A result that is no UIComponent is ignored.
  framework::reflect::Reflect::newInstance(
      Value(path), Value(makeFunction([stack](const Value& made) {
        if (auto screen = made.as<framework::component::UIComponent>()) stack->addPage(screen);
      })));
}

platform::value::ClassInfo Help::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  // refresh calls shared_from_this, so a Help must be owned by a shared_ptr before it is
  // refreshed.
  c.factory = [] { return std::make_shared<Help>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Help::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::help
