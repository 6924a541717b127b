/*
 * Builds form rows, refreshes them under a known theme and compares their boxes, texts, trace
 * output and drawn pixels with worked-out values. Row lengths scale with Theme::ratio, so a Themed
 * is made before the rows and outlives them. Probe serves as a plain value or right component that
 * records the size it was given, and Box lets a whole geometry be compared and printed as one
 * value. The table-driven loops make a new row for each case, so no setting carries over from the
 * case before.
 */
#include "framework/component/FormItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "framework/component/Form.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::debug::TraceCapture;
using platform::value::makeFunction;
using platform::value::Value;
using system::Theme;

// The theme applied for a root `width` pixels wide; put back afterwards.
struct Themed {
  // The ratio follows the width: 720 gives 1 and 1080 gives 1.5, so a length of 200r becomes 200
  // or 300 pixels. The reset comes first because the theme is static state that an earlier test
  // may have changed.
  explicit Themed(double width = 720) {
    Theme::reset();
    Theme::applyStyle(u"metro", width, 96);
  }
  ~Themed() { Theme::reset(); }
};

// A component of a fixed size that remembers the size it saw at its first refresh.
class Probe : public UIComponent {
 public:
  Probe(double w = 10, double h = 10) {
    setWidth(w);
    setHeight(h);
  }
  void refresh() override {
    // The size is read before the base class refreshes, so it is what the owner had assigned by
    // then. An owner that sized the component only afterwards would leave the constructor's 10 x
    // 10 here; -1 x -1 means that no refresh has come.
    if (refreshes++ == 0) firstSize = {width(), height()};
    UIComponent::refresh();
  }
  int refreshes = 0;
  std::pair<double, double> firstSize{-1, -1};
};

struct Box {
  double x, y, w, h;
  // Compares the doubles exactly, without a tolerance. That works for the tables below because
  // their values are whole or half pixels, such as 37.5 and 169.5, which a double holds without
  // rounding.
  bool operator==(const Box&) const = default;
};
// gtest uses this operator to print both boxes when an expectation fails; it finds it because it
// sits in the same namespace as Box.
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x << ", " << b.y << ") " << b.w << " x " << b.h;
}
Box box(const UIComponent& c) { return {c.x(), c.y(), c.width(), c.height()}; }

TEST(FormItem, RowGeometry) {
  struct Case {
    const char* what;
    double rootWidth;
    std::optional<std::u16string> label;
    double labelWidth;  // NaN: the default
    double rightWidth;  // 0: no right component
    double left, right, top, bottom;
    Box value;
    Box rightBox;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      // 720r wide, label 200r, height 115r - borderSize (1) - 1.
      {"defaults at ratio 1", 720, u"姓名", nan, 0, 0, 0, 0, 0, {200, 0, 520, 113}, {}},
      // At 1080 pixels r = 1.5 and the border is 2 pixels.
      {"defaults at ratio 1.5", 1080, u"姓名", nan, 0, 0, 0, 0, 0, {300, 0, 780, 169.5}, {}},
      {"right component takes its width and 20r",
       720,
       u"姓名",
       nan,
       36,
       0,
       0,
       0,
       0,
       {200, 0, 464, 113},
       {684, 37.5, 36, 40}},
      {"insets", 720, u"姓名", nan, 36, 10, 8, 5, 7, {210, 5, 446, 101}, {676, 36.5, 36, 40}},
      {"no label: the value starts at left",
       720,
       std::nullopt,
       nan,
       0,
       10,
       0,
       0,
       0,
       {10, 0, 710, 113},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made inside the loop, before the row, so that the row is built and refreshed at this case's
    // ratio. Being declared first it is destroyed last, after the row and its components.
    Themed theme(c.rootWidth);
    auto row = std::make_shared<FormItem>();
    row->setLabel(c.label);
    // NaN marks the default because 0 is a real setting, a label as wide as its text. NaN never
    // equals itself, so the test has to be isnan and not a comparison.
    if (!std::isnan(c.labelWidth)) row->setLabelWidth(c.labelWidth);
    auto value = std::make_shared<Probe>();
    row->setComponent(Value(value));
    std::shared_ptr<Probe> right;
    if (c.rightWidth > 0) {
      right = std::make_shared<Probe>(c.rightWidth, 40);
      row->setRightComponent(Value(right));
    }
    row->setLeft(c.left);
    row->setRight(c.right);
    row->setTop(c.top);
    row->setBottom(c.bottom);
    row->refresh();
    // The height at ratio 1.5 is 115 * 1.5 - 2 - 1 = 169.5: the border scales, the last pixel does
    // not. The insets come off as well, as in 113 - 5 - 7 = 101.
    EXPECT_EQ(box(*value), c.value);
    // Its first refresh saw its final size, and it lies above the label and right part.
    EXPECT_EQ(value->firstSize, std::make_pair(c.value.w, c.value.h));
    EXPECT_EQ(row->getChildIndex(value.get()), row->numChildren() - 1);
    if (right) {
      // In the insets case the right part ends 8 before the edge, x = 720 - 8 - 36 = 676, and is
      // centred between the insets, y = 5 + (115 - 5 - 7 - 40) / 2 = 36.5. The value keeps what
      // lies between: 676 - 20 - 210 = 446.
      EXPECT_EQ(box(*right), c.rightBox);
    }
    EXPECT_EQ(row->labelUI() != nullptr, c.label.has_value());
    if (row->labelUI()) {
      EXPECT_EQ(box(*row->labelUI()), (Box{c.left, c.top, 200 * Theme::ratio, c.value.h}));
    }
  }
}

TEST(FormItem, LabelTextAndWidth) {
  Themed theme;
  struct Case {
    std::u16string label;
    bool needColon;
    std::u16string shown;
  };
  // An empty label is still a label, so the third case shows a lone colon. Only an absent one,
  // nullopt, leaves the row without a label component.
  for (const Case& c :
       {Case{u"姓名", true, u"姓名："}, Case{u"姓名", false, u"姓名"}, Case{u"", true, u"："}}) {
    auto row = std::make_shared<FormItem>();
    row->setLabel(c.label);
    row->setNeedColon(c.needColon);
    row->refresh();
    EXPECT_EQ(row->labelUI()->getText(), c.shown);
  }
  // Width 0: exactly as wide as the measured text, and the value component starts there.
  auto row = std::make_shared<FormItem>();
  row->setLabel(u"联系电话");
  row->setLabelWidth(0);
  auto value = std::make_shared<Probe>();
  row->setComponent(Value(value));
  row->refresh();
  const Label& label = *row->labelUI();
  // Rules out an unmeasured label: with a width of 0 the two equalities below could hold as 0 == 0
  // and prove nothing.
  EXPECT_GT(label.width(), 0);
  EXPECT_EQ(label.width(), label.textWidth());
  EXPECT_EQ(value->x(), label.width());
  // The label takes the row's text styles and alignment.
  EXPECT_EQ(label.fontSize(), Theme::fontSize_big);
  EXPECT_EQ(label.horizontalAlign(), u"right");
  EXPECT_EQ(label.leftMargin(), 0);
  EXPECT_FALSE(label.background());
}

TEST(FormItem, ValueFillingAndValidationAreTheValueComponents) {
  Themed theme;
  // Without a value component: valid, null, and setValue is ignored; the row's own
  // required is not consulted.
  auto empty = std::make_shared<FormItem>();
  empty->setLabel(u"备注");
  empty->setRequired(true);
  empty->refresh();
  empty->setValue(Value(u"x"));
  EXPECT_TRUE(empty->getValue().isNull());
  EXPECT_TRUE(empty->getValidateValue().isNull());
  EXPECT_TRUE(empty->validate());

  struct Case {
    const char* what;
    std::optional<std::u16string> label;
    const char16_t* tip;  // null: none
    const char16_t* reg;  // null: none
    const char16_t* text;
    std::u16string message;  // "" when valid
  };
  const Case cases[] = {
      {"empty and required", u"姓名", nullptr, nullptr, u"", u"姓名不允许为空！"},
      {"empty label", u"", nullptr, nullptr, u"", u"不允许为空！"},
      {"no label", std::nullopt, nullptr, nullptr, u"", u"不允许为空！"},
      {"tip replaces the text", u"姓名", u"请填写姓名", nullptr, u"", u"请填写姓名"},
      {"rule without tip", u"手机", nullptr, u"mob", u"123", u"手机号码格式错误！"},
      {"filled", u"姓名", nullptr, nullptr, u"小红", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto row = std::make_shared<FormItem>();
    row->setLabel(c.label);
    auto input = std::make_shared<TextInput>();
    input->setRequired(true);
    if (c.tip) input->setValidateTip(std::u16string(c.tip));
    if (c.reg) input->setReg(std::u16string(c.reg));
    row->setComponent(Value(input));
    row->refresh();
    // The row hands its label to the input as the field name, and the message starts with it: 姓名
    // gives 姓名不允许为空！, while an empty or absent label leaves just 不允许为空！. A tip takes the place of
    // the whole sentence.
    EXPECT_EQ(input->valueField(), c.label);
    row->setValue(Value(c.text));
    EXPECT_EQ(input->getText(), c.text);
    EXPECT_EQ(row->getValue().toString(), c.text);
    // Capturing starts after the value is set, so the text holds only what validate() reports: one
    // message with its line end, or nothing for a valid row.
    TraceCapture trace;
    EXPECT_EQ(row->validate(), c.message.empty());
    EXPECT_EQ(trace.text(), c.message.empty() ? u"" : c.message + u"\n");
    TraceCapture quiet;
    // With false the failing cases must stay silent too; the message is suppressed, whatever the
    // outcome.
    row->validate(false);
    EXPECT_EQ(quiet.text(), u"");
  }
}

TEST(FormItem, ASecondRefreshKeepsComponentsGivenAsInstancesAlive) {
  Themed theme;
  auto row = std::make_shared<FormItem>();
  row->setLabel(u"姓名");
  // A value component whose constructor-time handler must survive: its change handler.
  auto input = std::make_shared<TextInput>();
  int changes = 0;
  input->setChange(makeFunction([&changes] { ++changes; }));
  auto arrow = std::make_shared<Probe>(36, 40);
  arrow->setClick(makeFunction([] {}));
  row->setComponent(Value(input));
  row->setRightComponent(Value(arrow));
  row->refresh();
  row->setValue(Value(u"小红"));
  // A copy, so it still refers to the first label after the row has replaced its own. This lets
  // the test check both that a new label was made and that the old one has no parent.
  const auto firstLabel = row->labelUI();

  // Refreshing twice more also catches a part that is lost or added again only on a later pass.
  // The two instances must survive both, with their handlers, while the label is rebuilt.
  row->refresh();
  row->refresh();
  EXPECT_EQ(row->componentUI(), input);
  EXPECT_EQ(row->rightComponentUI(), arrow);
  EXPECT_NE(row->labelUI(), firstLabel);
  // Label, right component and value component, each once.
  EXPECT_EQ(row->numChildren(), 3);
  EXPECT_EQ(input->parent(), row.get());
  EXPECT_EQ(input->getText(), u"小红");
  EXPECT_FALSE(arrow->click().isNullish());
  EXPECT_TRUE(input->hasEventListener(u"click"));
  // Counted from here because the earlier fill and the refreshes may have run the handler as well.
  // Exactly one more call shows that the handler was neither dropped nor attached twice.
  const int before = changes;
  row->setValue(Value(u"小明"));
  EXPECT_EQ(changes, before + 1);
  // The old label was torn down.
  EXPECT_EQ(firstLabel->parent(), nullptr);

  // A value component given by class path is made anew each time.
  auto byPath = std::make_shared<FormItem>();
  byPath->setComponent(Value(u"TextInput"));
  byPath->refresh();
  const auto made = byPath->componentUI();
  ASSERT_TRUE(made);
  byPath->refresh();
  EXPECT_NE(byPath->componentUI(), made);
  // Only the value component counts: this row has neither label nor right part, so a second child
  // would be the previous TextInput left behind.
  EXPECT_EQ(byPath->numChildren(), 1);
  // A path naming no class gives no component.
  byPath->setComponent(Value(u"orvo.nowhere.Nothing"));
  // The capture has to exist before the refresh, since it is the refresh that resolves the path
  // and reports the name it could not find.
  TraceCapture trace;
  byPath->refresh();
  EXPECT_EQ(byPath->componentUI(), nullptr);
  EXPECT_TRUE(trace.contains(u"Nothing"));
}

TEST(FormItem, SkinDrawsTheBottomLineInsteadOfTheBorder) {
  Themed theme;
  platform::headless::HeadlessStage stage(720, 200);
  struct Case {
    bool border, bottomLine;
    uint32_t topEdge, bottomEdge;
  };
  const uint32_t fill = 0x00FF00, line = 0xFF0000;
  const Case cases[] = {
      {true, true, fill, line},
      {true, false, line, line},
      {false, false, fill, fill},
      {false, true, fill, line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "border " << c.border << " bottomLine " << c.bottomLine);
    auto row = std::make_shared<FormItem>();
    row->setBackgroundColor(fill);
    row->setBorderColor(line);
    row->setBorder(c.border);
    // Two pixels, so that lines cover whole pixel rows: the border's top rows 0 and 1 and
    // bottom rows 113 and 114, the bottom line's rows 112 and 113.
    row->setBorderSize(2);
    row->setBottomLine(c.bottomLine);
    row->refresh();
    stage.stage().addChild(row);
    // Pixel row 1 belongs to the border alone. With border and bottom line both on it must show
    // the fill, which proves that the line replaces the border and is not drawn over it. The mask
    // drops the top byte and leaves the colour.
    EXPECT_EQ(stage.getPixel(360, 1) & 0xFFFFFF, c.topEdge);
    // Pixel row 113 is shared by the border's lower edge and the bottom line, so it is coloured
    // when either is on and shows the fill only when both are off.
    EXPECT_EQ(stage.getPixel(360, 113) & 0xFFFFFF, c.bottomEdge);
    EXPECT_EQ(stage.getPixel(360, 60) & 0xFFFFFF, fill);
    // The stage is shared by all cases; a row left on it would lie under the next one.
    stage.stage().removeChild(row.get());
  }
}

TEST(FormItem, ABorderlessInputFillsExactlyItsOwnBox) {
  const uint32_t rowFill = 0x00FF00, inputFill = 0xFF0000;
  struct Case {
    const char* what;
    double rootWidth;
    double top;  // the row's top inset
    bool inForm;
    const char16_t* text;
  };
  const Case cases[] = {
      {"a lone row", 720, 0, false, nullptr},
      {"a row with a top inset", 720, 20, false, nullptr},
      {"a row in a scrolling form, below its top room", 720, 0, true, nullptr},
      {"with text, at ratio 1.5", 1080, 0, true, u"五楼教室"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Themed theme(c.rootWidth);
    const double r = Theme::ratio;
    platform::headless::HeadlessStage stage(static_cast<int>(c.rootWidth), 500);
    auto form = std::make_shared<Form>();
    form->setVerticalScrollEnabled(true);
    // Leaves room above the first row, 20 pixels at ratio 1 and 30 at 1.5, so that the scan below
    // can also find input fill that spills upwards.
    form->setTop(20 * r);
    form->setWidth(c.rootWidth);
    form->setHeight(480);
    auto row = std::make_shared<FormItem>();
    row->setBackgroundColor(rowFill);
    row->setLabel(u"教室名称");
    row->setHeight(100 * r);
    row->setTop(c.top);
    auto input = std::make_shared<TextInput>();
    input->setBorder(false);
    input->setBackgroundColor(inputFill);
    row->setComponent(Value(input));
    row->refresh();
    if (c.text) input->setValue(Value(c.text));
    if (c.inForm) {
      form->addChild(row);
      stage.stage().addChild(form);
      form->refresh();
    } else {
      // Moved down so that there are stage pixels above the row to scan. With the top inset of 20
      // the input starts at 50 + 20 = 70, and the scan at 40.
      row->moveTo(0, 50);
      stage.stage().addChild(row);
    }
    stage.advance(0);
    const platform::display::Point at = input->localToGlobal({0, 0});
    // Both edges are rounded to whole pixel rows from the global position, since scaled positions
    // and heights need not be whole.
    const int top = static_cast<int>(std::lround(at.y));
    const int bottom = static_cast<int>(std::lround(at.y + input->height()));
    // Stops the test if the input has collapsed; with bottom at or near top the loop would have
    // hardly any inside rows to check.
    ASSERT_GT(bottom - top, 40);
    // Right of any text: the input's fill from its first pixel row to its last, nowhere else.
    const int x = static_cast<int>(at.x + input->width()) - 20;
    for (int y = std::max(0, top - 30); y < bottom + 10; ++y) {
      const bool inside = y >= top && y < bottom;
      // Comparing the two truths checks both directions at once: an inside row without the fill
      // fails, and so does an outside row that has it.
      EXPECT_EQ((stage.getPixel(x, y) & 0xFFFFFF) == inputFill, inside) << "row " << y;
    }
  }
}

}  // namespace
}  // namespace orvo::framework::component::test
