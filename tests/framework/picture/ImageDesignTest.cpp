#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/DesignFileChooser.h"
#include "framework/component/Image.h"
#include "framework/component/TextInput.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using orvo::framework::ArrayList;
using orvo::framework::component::DesignFileChooser;
using orvo::framework::component::Image;
using orvo::framework::component::TextInput;
using orvo::platform::value::ClassInfo;
using orvo::platform::value::ClassRegistry;
using orvo::platform::value::makeFunction;
using orvo::platform::value::Value;

namespace {

// Keeps the order of the rows, so a position in the result is also the index of the row in the
// list; the lookup of the value row depends on this.
std::vector<std::u16string> fields(const std::shared_ptr<ArrayList>& list) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < list->length(); ++i)
    out.push_back(list->getItemAt(i).get(u"args").get(u"valueField").toString());
  return out;
}

TEST(ImageDesign, OffersItsRowsAndBrowsesForThePicturePath) {
  Image image;
  const auto list = image.propertyList();
  const auto names = fields(list);
  for (const char16_t* wanted :
       {u"x", u"y", u"width", u"height", u"value", u"valueField", u"enabled", u"visible",
        u"printVisible", u"click", u"change", u"background", u"borderColor", u"mouseOverAlpha",
        u"verticalAlign", u"horizontalAlign", u"fillMode"})
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end())
        << orvo::platform::value::toUtf8(wanted);
  for (const char16_t* unwanted : {u"complex", u"reg", u"required", u"title", u"top", u"gap"})
    EXPECT_EQ(std::find(names.begin(), names.end(), unwanted), names.end())
        << orvo::platform::value::toUtf8(unwanted);
  EXPECT_FALSE(image.storeChildren());

  // Relies on the check above having found "value": were it missing, the index would be one past
  // the last row.
  const auto valueRow = list->getItemAt(
      static_cast<int32_t>(std::find(names.begin(), names.end(), u"value") - names.begin()));
  EXPECT_EQ(valueRow.get(u"classPath").toString(), u"TextInput");
  EXPECT_EQ(valueRow.get(u"args").get(u"fontColor").toNumber(), 0);
  auto labels = valueRow.get(u"args").get(u"buttonLabels").as<ArrayList>();
  ASSERT_TRUE(labels);
  EXPECT_EQ(labels->join(u","), u"浏览");

  // The browse button asks the designer's file chooser and puts the chosen path in the editor.
  std::u16string extensions;
  ClassInfo chooser;
  chooser.path = std::u16string(DesignFileChooser::kClassPath);
  // Takes four arguments, of which the third is the callback for the chosen path and the fourth
  // the list of allowed extensions. It answers within the call, so the editor can be checked
  // straight after the click.
  chooser.statics[u"selectFilePath"] = Value(
      std::make_shared<orvo::platform::value::Function>(4, [&extensions](std::span<const Value> a) {
        extensions = a[3].as<ArrayList>()->join(u",");
        a[2].asFunction()->call({Value(u"images/logo.png")});
        return Value();
      }));
  ClassRegistry::global().add(chooser);
  auto editor = std::make_shared<TextInput>();
  valueRow.get(u"args").get(u"buttonClick").asFunction()->call({Value(editor), Value(u"浏览")});
  EXPECT_EQ(editor->getValue().toString(), u"images/logo.png");
  EXPECT_EQ(extensions, u"jpg,jpeg,png,gif");
  // The registry is global, so the entry must go before the case without a chooser and before
  // later tests. The editor then has to keep the earlier path.
  ClassRegistry::global().remove(DesignFileChooser::kClassPath);

  // Without a chooser the button does nothing.
  valueRow.get(u"args").get(u"buttonClick").asFunction()->call({Value(editor), Value(u"浏览")});
  EXPECT_EQ(editor->getValue().toString(), u"images/logo.png");
}

TEST(ImageDesign, LayoutPropertiesAreDefaultUntilSet) {
  Image image;
  EXPECT_TRUE(image.isDefault(u"fillMode"));
  image.setProperty(u"fillMode", Value(u"clip"));
  EXPECT_FALSE(image.isDefault(u"fillMode"));
  // Restores the value as well as the default state: the mode goes from clip back to adapt.
  image.setDefault(u"fillMode");
  EXPECT_TRUE(image.isDefault(u"fillMode"));
  EXPECT_EQ(image.fillMode(), u"adapt");
}

}  // namespace
