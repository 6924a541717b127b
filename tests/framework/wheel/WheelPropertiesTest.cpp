/*
 * Sets up a single wheel and the date, address and number pickers through property maps, then
 * reads the results back through fields, getters and getProperty(). The order is the same for
 * each: add the component to the scene, apply the map with setArgs(), then refresh() to build the
 * rows. Afterwards setDefault() puts single properties back to their initial values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WheelScene.h"
#include "framework/ArrayList.h"
#include "framework/component/AddressChoser.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/DateChoser.h"
#include "framework/component/NumberChoser.h"
#include "platform/system/LocalTime.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Array;
using platform::value::Date;
using platform::value::Record;
using platform::value::Value;

// Screens configure the wheels with property maps; names they do not know are ignored.
TEST(WheelPropertiesTest, PropertyMapsConfigureTheWheelAndThePickers) {
  WheelScene scene;
  auto wheel = std::make_shared<ChooserItem>();
  scene.add(wheel);
  // The default label names the second row, so a selected 乙 shows that the map was used and not
  // just the first row. The unknown name at the end must not stop the other entries from being
  // applied.
  wheel->setArgs(
      Value(Record::make({{u"dataProivder", Value(Array::of({Value(u"甲"), Value(u"乙")}))},
                          {u"defaultLabel", Value(u"乙")},
                          {u"maxCharNum", Value(1)},
                          {u"textHorizontalAlign", Value(u"left")},
                          {u"fontSize", Value(20)},
                          {u"noSuchProperty", Value(1)}})));
  wheel->refresh();
  EXPECT_EQ(wheel->dataProivder->length(), 2);
  EXPECT_EQ(wheel->textHorizontalAlign(), u"left");
  EXPECT_EQ(wheel->fontSize(), 20);
  EXPECT_EQ(wheel->getProperty(u"selectedItem").toString(), u"乙");
  EXPECT_TRUE(wheel->getProperty(u"_fontColor").isNull());  // unset: the theme's
  // Back from the 1 given in the map to the initial 30.
  wheel->setDefault(u"maxCharNum");
  EXPECT_EQ(wheel->maxCharNum(), 30);

  auto date = std::make_shared<DateChoser>();
  scene.add(date, 0, 0, 720);
  // Months count from 0 here, so 4 is May, and the picker shows "2021年05月" below.
  const Value day(Date{platform::system::LocalTime::make(2021, 4, 5)});
  // A value of the wrong type leaves the maximum null, meaning no bound. selectedDate follows from
  // the wheels and cannot be set, so the text given for it has no effect. Level 2 leaves the day
  // out of the shown date.
  date->setArgs(Value(Record::make({{u"level", Value(2)},
                                    {u"defaultDate", day},
                                    {u"maximumDate", Value(u"not a date")},
                                    {u"selectedDate", Value(u"ignored")}})));
  date->refresh();
  EXPECT_TRUE(date->maximumDate.isNull());
  EXPECT_EQ(date->getProperty(u"selectedDate").toString(), u"2021年05月");
  date->setDefault(u"level");
  EXPECT_EQ(date->level, 3);

  auto address = std::make_shared<AddressChoser>();
  scene.add(address, 0, 0, 720);
  // Level 2 stops at the city. The default is written with a slash between the parts, while
  // selectedAddress2 joins them without one.
  address->setArgs(
      Value(Record::make({{u"level", Value(2)}, {u"defaultAddress", Value(u"广东省/深圳市")}})));
  address->refresh();
  EXPECT_EQ(address->getProperty(u"selectedAddress2").toString(), u"广东省深圳市");

  auto number = std::make_shared<NumberChoser>();
  scene.add(number, 0, 0, 600);
  // With zeroize the default "9:7" is found as the rows 09 and 07. The separator serves both to
  // split the default and to join the selection.
  number->setArgs(Value(Record::make({{u"firstMaximum", Value(23)},
                                      {u"secondMaximum", Value(59)},
                                      {u"separator", Value(u":")},
                                      {u"zeroize", Value(true)},
                                      {u"defaultText", Value(u"9:7")}})));
  number->refresh();
  EXPECT_EQ(number->getProperty(u"selectedItem").toString(), u"09:07");
  number->setDefault(u"separator");
  EXPECT_EQ(number->separator, u".");
}

}  // namespace
}  // namespace orvo::framework::component::test
