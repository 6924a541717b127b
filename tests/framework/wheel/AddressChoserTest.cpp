/*
 * Tests the address picker together with the division table behind it. The first tests read the
 * table through the picker's static lists, then feed the parser broken texts and check the display
 * form of an address. The fixture tests build pickers on a scene, drag their wheels and compare
 * the address recorded at each change. They rely on the table's order, since a drag by a number of
 * rows has to land on a known name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WheelScene.h"
#include "framework/ArrayList.h"
#include "framework/component/AddressChoser.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/DivisionTable.h"
#include "framework/component/Label.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Value;

// Copies the list out as plain strings, so that whole lists can be compared and sorted order
// checked.
std::vector<std::u16string> texts(const ArrayList& list) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < list.length(); ++i) out.push_back(list.getItemAt(i).toString());
  return out;
}

// An unknown province gives an empty vector and no failure here, so callers that need the entry
// must check for emptiness.
std::vector<std::u16string> citiesOf(std::u16string_view province) {
  auto list = AddressChoser::citys()->get(province).as<ArrayList>();
  return list ? texts(*list) : std::vector<std::u16string>{};
}

// The key is province and city joined without a separator, such as 广东省深圳市. A missing key gives an
// empty vector, which differs from a city that has no districts.
std::vector<std::u16string> areasOf(std::u16string_view key) {
  auto list = AddressChoser::areas()->get(key).as<ArrayList>();
  return list ? texts(*list) : std::vector<std::u16string>{};
}

// A city without districts has one empty name in its list, not an empty list. Comparing with this
// therefore also proves that the key exists.
const std::vector<std::u16string> kNone = {u""};

TEST(DivisionTableTest, ProvincesAndCitiesStandInCodePointOrder) {
  const std::vector<std::u16string> provinces = {
      u"上海",   u"云南省",         u"内蒙古自治区",     u"北京",    u"台湾省", u"吉林省",
      u"四川省", u"天津",           u"宁夏回族自治区",   u"安徽省",  u"山东省", u"山西省",
      u"广东省", u"广西壮族自治区", u"新疆维吾尔自治区", u"江苏省",  u"江西省", u"河北省",
      u"河南省", u"浙江省",         u"海南省",           u"湖北省",  u"湖南省", u"澳门特别行政区",
      u"甘肃省", u"福建省",         u"西藏自治区",       u"贵州省",  u"辽宁省", u"重庆",
      u"陕西省", u"青海省",         u"香港特别行政区",   u"黑龙江省"};
  EXPECT_EQ(texts(*AddressChoser::provinces()), provinces);
  size_t cities = 0;
  for (const auto& p : provinces) {
    const auto list = citiesOf(p);
    ASSERT_FALSE(list.empty()) << utf8(p);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << utf8(p);
    // A city without districts passes too, as its list holds one empty name; only a missing key
    // fails.
    for (const auto& c : list) EXPECT_FALSE(areasOf(p + c).empty()) << utf8(p + c);
    cities += list.size();
  }
  // One district list per city and nothing else.
  EXPECT_EQ(AddressChoser::citys()->size(), provinces.size());
  // Every city was found under its key above, so equal counts rule out leftover district lists.
  EXPECT_EQ(AddressChoser::areas()->size(), cities);
}

TEST(DivisionTableTest, TheFixedRowsOfThePickerWinOverTheList) {
  // The single city is the municipality's name with 市 added, so the district key repeats the name:
  // 上海 + 上海市 gives 上海上海市.
  for (const char16_t* m : {u"北京", u"天津", u"上海", u"重庆"})
    EXPECT_EQ(citiesOf(m), std::vector<std::u16string>{std::u16string(m) + u"市"});
  EXPECT_EQ(areasOf(u"上海上海市").front(), u"长宁区");
  // These rows keep their own order: 罗 (U+7F57) stands before 福 (U+798F), so sorting the districts
  // by code point would break this.
  EXPECT_EQ(areasOf(u"广东省深圳市"),
            (std::vector<std::u16string>{u"罗湖区", u"福田区", u"宝安区", u"南山区", u"盐田区",
                                         u"龙岗区"}));
  EXPECT_EQ(citiesOf(u"宁夏回族自治区"),
            (std::vector<std::u16string>{u"中卫市", u"吴忠市", u"固原市", u"石嘴山市", u"银川市"}));
  EXPECT_EQ(citiesOf(u"澳门特别行政区"), (std::vector<std::u16string>{u"澳门半岛", u"离岛"}));
  const auto hongKong = citiesOf(u"香港特别行政区");
  EXPECT_EQ(hongKong.size(), 18u);
  EXPECT_NE(std::find(hongKong.begin(), hongKong.end(), u"中西区"), hongKong.end());
  EXPECT_NE(std::find(hongKong.begin(), hongKong.end(), u"湾仔区"), hongKong.end());
  // Cities without districts hold one empty name.
  std::vector<std::u16string> without = {u"广东省东莞市",
                                         u"广东省中山市",
                                         u"河南省济源市",
                                         u"湖北省仙桃市",
                                         u"湖北省潜江市",
                                         u"湖北省天门市",
                                         u"湖北省神农架林区",
                                         u"新疆维吾尔自治区石河子市",
                                         u"新疆维吾尔自治区图木舒克市",
                                         u"新疆维吾尔自治区阿拉尔市",
                                         u"新疆维吾尔自治区五家渠市",
                                         u"澳门特别行政区离岛"};
  // Hong Kong adds all of its cities, Hainan all but 海口市, and Taiwan just those whose names end in
  // 县.
  for (const char16_t* p : {u"香港特别行政区", u"海南省", u"台湾省"})
    for (const auto& c : citiesOf(p))
      if (std::u16string(p) != u"台湾省" || c.back() == u'县')
        if (c != u"海口市") without.push_back(p + c);
  // The 12 keys listed above, 18 from Hong Kong, 18 from Hainan and 11 from Taiwan. The sum guards
  // against a lookup that silently yields no cities, which would leave the loop below with less to
  // check.
  EXPECT_EQ(without.size(), 12u + 18 + 18 + 11);
  for (const auto& key : without) EXPECT_EQ(areasOf(key), kNone) << utf8(key);
  EXPECT_EQ(areasOf(u"海南省海口市").size(), 4u);
}

TEST(DivisionTableTest, ATextOfTheWrongShapeIsRefusedWithItsReason) {
  struct Case {
    const char* text;
    const char16_t* reason;
  };
  // Each text breaks one level deeper than those before it or in another way at the same level.
  // The reason names the place: a province by its index from 0, a city by its province, an area by
  // its city.
  for (const Case& c :
       {Case{"not json", u"not JSON"}, Case{"{}", u"no list of provinces"},
        Case{R"({"provinces": {}})", u"no list of provinces"},
        Case{R"({"provinces": [{"cities": []}]})", u"province 0 needs a name"},
        Case{R"({"provinces": [{"name": "甲", "cities": [{"name": "乙"}]}]})", u"a city of 甲"},
        Case{R"({"provinces": [{"name": "甲", "cities": [{"name": 3, "areas": []}]}]})",
             u"a city of 甲"},
        Case{R"({"provinces": [{"name": "甲", "cities": [{"name": "乙", "areas": [null]}]}]})",
             u"an area of 乙"}}) {
    std::u16string error;
    EXPECT_FALSE(DivisionTable::parse(c.text, &error)) << c.text;
    // The reason is looked for as a part of the message, so its wording around that part may
    // change freely.
    EXPECT_NE(error.find(c.reason), std::u16string::npos) << c.text << " -> " << utf8(error);
  }
  const auto table = DivisionTable::parse(
      R"({"provinces": [{"name": "甲", "cities": [{"name": "乙", "areas": []}]}]})");
  ASSERT_TRUE(table);
  // The parser turns an empty area list into one empty name, and the error pointer may be left
  // out.
  EXPECT_EQ(texts(*table->areas->get(u"甲乙").as<ArrayList>()), kNone);
}

TEST(CastForDisplayTest, TheDisplayFormDropsMunicipalitiesEmptyEndsAndProvinces) {
  struct Case {
    std::optional<std::u16string> address;
    const char16_t* shown;
  };
  // Three filled parts lose the province. With two parts, or an empty third, the province stays
  // unless it is a municipality: 广东省/东莞市/ gives 广东省东莞市, but 上海/上海市 gives 上海市. A text without a
  // slash is kept, except that 北京 alone gives nothing.
  for (const Case& c :
       {Case{std::nullopt, u""}, Case{u"", u""}, Case{u"广东省/深圳市/南山区", u"深圳市南山区"},
        Case{u"北京/北京市/海淀区", u"北京市海淀区"}, Case{u"广东省/东莞市/", u"广东省东莞市"},
        Case{u"广东省/深圳市", u"广东省深圳市"}, Case{u"上海/上海市", u"上海市"},
        Case{u"深圳市南山区", u"深圳市南山区"}, Case{u"北京", u""}, Case{u"广东省", u"广东省"},
        Case{u"/", u""}}) {
    EXPECT_EQ(utf8(AddressChoser::castForDisplay(c.address)), utf8(c.shown))
        << utf8(c.address.value_or(u"(null)"));
  }
  // Dynamic code reaches it as a static of the class.
  const Value f = platform::value::ClassRegistry::global().findStatic(AddressChoser::kClassPath,
                                                                      u"castForDisplay");
  ASSERT_TRUE(f.isFunction());
  EXPECT_EQ(utf8(f.asFunction()->call({Value(u"广东省/深圳市/南山区")}).toString()),
            "深圳市南山区");
  // A null from dynamic code is treated like an absent address.
  EXPECT_EQ(utf8(f.asFunction()->call({Value::null()}).toString()), "");
}

class AddressChoserTest : public ::testing::Test {
 protected:
  // A picker 720 wide at (0, 0), refreshed; each change records the address it shows then.
  std::shared_ptr<AddressChoser> picker(int level, std::optional<std::u16string> defaultAddress) {
    auto p = std::make_shared<AddressChoser>();
    scene.add(p, 0, 0, 720);
    p->level = level;
    p->defaultAddress = std::move(defaultAddress);
    // Set before the refresh, because the build itself may report a change and that report has to
    // be recorded. Reading the address inside the handler shows that it is already up to date when
    // the change is raised.
    p->setChange(Value(platform::value::makeFunction([this](const Value& picker, const Value& t) {
      EXPECT_TRUE(t.isNull());
      seen.push_back(utf8(picker.as<AddressChoser>()->selectedAddress()));
    })));
    p->refresh();
    return p;
  }
  // Moves the wheel at x by up to 6 rows to later rows, slowly.
  void turn(double x, int rows) { scene.drag(x, 400, -60.0 * rows, 20 * rows); }

  WheelScene scene;
  std::vector<std::string> seen;
};

TEST_F(AddressChoserTest, ABuildSelectsTheDefaultAndReportsWhenItWasNotFoundWhole) {
  struct Case {
    int level;
    std::optional<std::u16string> defaultAddress;
    const char* selected;
    bool changes;
    int wheels;
  };
  // A change is expected whenever the default does not match the result in full. An unknown part
  // falls back to the first row from there on: 火星 discards the rest and gives 上海/上海市/长宁区. Too many
  // parts for the level also count as a mismatch. Levels 0 and 7 are brought to 1 and 3.
  for (const Case& c : {
           Case{3, std::nullopt, "上海/上海市/长宁区", true, 3},
           Case{3, u"广东省/深圳市/南山区", "广东省/深圳市/南山区", false, 3},
           Case{3, u"广东省", "广东省/东莞市/", true, 3},
           Case{3, u"广东省/东莞市/", "广东省/东莞市/", false, 3},
           Case{3, u"广东省/不存在市/南山区", "广东省/东莞市/", true, 3},
           Case{3, u"火星/深圳市/南山区", "上海/上海市/长宁区", true, 3},
           Case{2, u"广东省/深圳市", "广东省/深圳市", false, 2},
           Case{2, std::nullopt, "上海/上海市", true, 2},
           Case{1, u"广东省", "广东省", false, 1},
           Case{1, u"广东省/深圳市", "广东省", true, 1},
           Case{0, u"新疆维吾尔自治区", "新疆维吾尔自治区", false, 1},
           Case{7, u"北京/北京市/海淀区", "北京/北京市/海淀区", false, 3},
       }) {
    seen.clear();
    auto p = picker(c.level, c.defaultAddress);
    const std::string label = utf8(c.defaultAddress.value_or(u"(none)"));
    EXPECT_EQ(utf8(p->selectedAddress()), c.selected) << label;
    // Exactly one report for the whole build, although up to three wheels are filled.
    EXPECT_EQ(seen, c.changes ? std::vector<std::string>{c.selected} : std::vector<std::string>{})
        << label;
    EXPECT_EQ(p->numChildren(), c.wheels) << label;
    EXPECT_EQ(p->level, std::clamp(c.level, 1, 3));
    for (int i = 0; i < p->numChildren(); ++i) {
      // The wheels share the width equally: three of them stand at 0, 240 and 480, two at 0 and
      // 360.
      EXPECT_EQ(p->getChildAt(i)->x(), i * 720.0 / c.wheels) << label;
      EXPECT_EQ(p->getChildAt(i)->width(), 720.0 / c.wheels) << label;
    }
    // Takes this case's picker off the stage, as the next one is placed at the same spot.
    scene.root->removeChild(p.get());
  }
  auto p = picker(3, std::nullopt);
  EXPECT_EQ(utf8(p->selectedAddress2()), "上海市长宁区");
  // A second build replaces the city and district wheels.
  p->level = 2;
  p->refresh();
  // Two children, not five, show that the wheels of the first build are gone.
  EXPECT_EQ(p->numChildren(), 2);
  EXPECT_EQ(utf8(p->selectedAddress()), "上海/上海市");
  EXPECT_EQ(p->height(), 420);
  EXPECT_TRUE(p->getValue().isNull());
}

TEST_F(AddressChoserTest, NamesAreCutOnTheWheelsButWholeInTheAddress) {
  auto p = picker(3, u"新疆维吾尔自治区");
  auto rowText = [](const ChooserItem& wheel, const std::u16string& item) {
    // Child 0 is the spacer above the rows, so the rows are children 1 to itemCount. The search
    // goes by the row's data, because its text may be cut.
    for (int k = 1; k <= wheel.itemCount(); ++k) {
      auto row = std::dynamic_pointer_cast<Label>(wheel.getChildAt(k));
      if (row->data().toString() == item) return utf8(row->getText());
    }
    return std::string("(missing)");
  };
  // Five characters are kept and an ellipsis follows, so the six characters of 内蒙古自治区 are already
  // cut.
  EXPECT_EQ(rowText(*p->provinceChoser(), u"新疆维吾尔自治区"), "新疆维吾尔…");
  EXPECT_EQ(rowText(*p->provinceChoser(), u"内蒙古自治区"), "内蒙古自治…");
  EXPECT_EQ(rowText(*p->provinceChoser(), u"上海"), "上海");
  // Eight characters of the name and the slash make nine.
  EXPECT_EQ(p->selectedAddress().substr(0, 9), u"新疆维吾尔自治区/");
}

TEST_F(AddressChoserTest, MovingAWheelRefillsTheWheelsToItsRightAndReportsOnce) {
  std::shared_ptr<AddressChoser> p;
  // Starts over with a default that matches in full, so the build raises nothing and what is seen
  // afterwards comes from the drag alone.
  auto fresh = [&](int level, std::u16string address) {
    if (p) scene.root->removeChild(p.get());
    seen.clear();
    p = picker(level, std::move(address));
    EXPECT_TRUE(seen.empty()) << "a default found whole raises nothing";
  };
  // Wheels of 240: the province wheel at x 120, the city wheel at 360, the district wheel at
  // 600. From "上海" the province "北京" is three rows on.
  fresh(3, u"上海/上海市/长宁区");
  // Three rows are 180 pixels in 60 steps, 3 pixels a step, slow enough that the wheel is not
  // flung past 北京.
  turn(120, 3);
  EXPECT_EQ(texts(*p->cityChoser()->dataProivder), std::vector<std::u16string>{u"北京市"});
  const std::string first = utf8(areasOf(u"北京北京市").front());
  // One entry only: refilling the city and district wheels must not add reports of their own.
  EXPECT_EQ(seen, std::vector<std::string>{"北京/北京市/" + first});
  EXPECT_EQ(utf8(p->selectedAddress2()), "北京市" + first);

  // The city wheel: one row after 深圳市, and that city's first district.
  fresh(3, u"广东省/深圳市/南山区");
  const auto cities = citiesOf(u"广东省");
  // The city after 深圳市 must exist, since it is dereferenced below; the lookup would otherwise end
  // at the end of the list.
  const auto next = std::find(cities.begin(), cities.end(), u"深圳市") + 1;
  turn(360, 1);
  EXPECT_EQ(seen, std::vector<std::string>{
                      utf8(u"广东省/" + *next + u"/" + areasOf(u"广东省" + *next).front())});

  // The district wheel reports through the picker.
  fresh(3, u"广东省/深圳市/罗湖区");
  // 罗湖区 is the first district and 南山区 the fourth, hence three rows.
  turn(600, 3);
  EXPECT_EQ(seen, std::vector<std::string>{"广东省/深圳市/南山区"});

  // At level 2 the city wheel, at level 1 the province wheel report themselves.
  fresh(2, u"广东省/深圳市");
  // Two wheels of 360 put the middle of the city wheel at 540.
  scene.drag(540, 400, -60, 20);
  EXPECT_EQ(seen, std::vector<std::string>{utf8(u"广东省/" + *next)});
  fresh(1, u"上海");
  // The one wheel now fills all 720, so x 360 is its middle.
  turn(360, 1);
  EXPECT_EQ(seen, std::vector<std::string>{"云南省"});
}

}  // namespace
}  // namespace orvo::framework::component::test
