/*
 * Checks a cache that turns picture files into decoded bitmaps, then the image component that
 * draws on one shared instance of it. Tests write small generated PNGs into a temporary working
 * folder, load them, and compare bitmap pointers: an equal pointer means the held decode was
 * handed out again, a different one a new decode. The cache tests build their own cache object,
 * while the component tests use the shared instance and clear it first, since they go on to count
 * its entries or judge what it makes.
 */
#include "framework/component/DecodedPictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/component/Image.h"
#include "platform/debug/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/file/AtomicFile.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

using orvo::framework::component::DecodedPicture;
using orvo::framework::component::DecodedPictures;
using orvo::framework::component::Image;
using orvo::framework::component::PictureLook;
using orvo::platform::display::BitmapData;
using orvo::platform::value::Value;
namespace fs = std::filesystem;

namespace {

// 64 MiB, far above the pictures made here, so the size limit never decides the outcome where this
// is passed. The limit itself is tested with the exact size of a file.
constexpr size_t kNoLimit = size_t(64) << 20;

// A w x h picture whose pixels differ in colour and alpha, half-transparent ones among them,
// so that a look made the wrong way round shows in the pixels.
std::vector<uint8_t> picture(int w, int h, uint32_t seed = 0) {
  orvo::platform::image::Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The factors make neighbours differ: with seed 0, pixel (1, 0) has alpha 37 and red 53, and
      // pixel (10, 5) has alpha (370 + 55) % 256 = 169. The seed shifts alpha and red, which gives
      // pictures of one size but different content. Equal arguments give equal bytes, and the
      // tests rely on that when they call this again to learn a size.
      const uint32_t a = (x * 37 + y * 11 + seed) % 256;
      b.setPixel(x, y, a << 24 | ((x * 53 + seed) % 256) << 16 | ((y * 29) % 256) << 8 | 0x5A);
    }
  }
  return orvo::platform::image::ImageCodec::encodePng(b).bytes;
}

// A folder of its own, made the working folder while the test runs, so that relative picture
// paths ("images/...") name files of the test alone.
class PictureFolder : public ::testing::Test {
 protected:
  // The old working folder is saved in the initialiser, before the body moves away from it.
  // mkdtemp replaces the X characters in the string's own buffer, so afterwards the string holds
  // the real folder name.
  PictureFolder() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "decoded-pictures-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    fs::current_path(folder_);
    fs::create_directories(folder_ / "images");
  }
  // Leaves the folder before deleting it. The error_code overloads report failures instead of
  // throwing, which a destructor must not do.
  ~PictureFolder() override {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(folder_, ignored);
  }
  // Writes in place (the file keeps its inode).
  fs::path write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = folder_ / "images" / name;
    // The stream is a temporary that closes at the end of the statement, so the bytes are handed
    // to the file before the path is returned and loaded.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }

  fs::path previous_;
  fs::path folder_;
};

using DecodedPicturesTest = PictureFolder;

TEST_F(DecodedPicturesTest, APictureIsReadAndDecodedOnceForEveryLoadAndLook) {
  DecodedPictures cache;
  const auto bytes = picture(20, 10);
  const fs::path file = write("a.png", bytes);
  // The two members are an optional colour and an optional radius. A radius of 0.0 is still a cut,
  // unlike nullopt: the corner of this look is expected to be transparent further down.
  const PictureLook round{std::nullopt, 0.0};
  const PictureLook tinted{0x00FF00, std::nullopt};

  const DecodedPicture first = cache.load(file, {}, kNoLimit);
  ASSERT_TRUE(first.bitmap) << first.error;
  // The entry keeps the bytes of the file beside the bitmap, and they must equal what was written,
  // not a new encoding of the pixels.
  EXPECT_EQ(*first.bytes, bytes);
  EXPECT_EQ(first.bitmap->width(), 20);
  EXPECT_EQ(first.bitmap->height(), 10);
  for (int i = 0; i < 3; ++i) {
    const DecodedPicture again = cache.load(file, {}, kNoLimit);
    EXPECT_EQ(again.bitmap, first.bitmap);
    EXPECT_EQ(again.bytes, first.bytes);
  }
  // A relative path and the absolute one name the same file.
  EXPECT_EQ(cache.load("images/a.png", {}, kNoLimit).bitmap, first.bitmap);

  // Each look is made once, from the same read of the file.
  const auto cut = cache.load(file, round, kNoLimit);
  const auto green = cache.load(file, tinted, kNoLimit);
  ASSERT_TRUE(cut.bitmap && green.bitmap);
  EXPECT_NE(cut.bitmap, first.bitmap);
  EXPECT_NE(cut.bitmap, green.bitmap);
  EXPECT_EQ(cache.load(file, round, kNoLimit).bitmap, cut.bitmap);
  EXPECT_EQ(cache.load(file, tinted, kNoLimit).bitmap, green.bitmap);
  EXPECT_EQ(cut.bytes, first.bytes);
  // The size counts files, not looks: the plain picture and its two variants are one entry.
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cut.bitmap->getPixel32(0, 0) >> 24, 0u);
  // The mask leaves alpha out, since a tint replaces the colour alone; this pixel was written with
  // alpha 169.
  EXPECT_EQ(green.bitmap->getPixel32(10, 5) & 0xFFFFFF, 0x00FF00u);

  // Looks beyond kMaxLooks replace the oldest; what is held stays within them.
  for (int r = 1; r <= 10; ++r) cache.load(file, PictureLook{std::nullopt, double(r)}, kNoLimit);
  // The upper bound is the PNG bytes plus one plain bitmap and kMaxLooks variants, each of 20 x 10
  // x 4 = 800 bytes. Ten radii have pushed the first round look out by now, so asking for it again
  // must give a new bitmap.
  EXPECT_LE(cache.used(), bytes.size() + (1 + DecodedPictures::kMaxLooks) * 20 * 10 * 4);
  EXPECT_NE(cache.load(file, round, kNoLimit).bitmap, cut.bitmap);
  cache.clear();
  EXPECT_EQ(cache.used(), 0u);
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(DecodedPicturesTest, TheLeastRecentlyLoadedPicturesGoBeyondTheBudget) {
  const auto a = write("a.png", picture(10, 10, 1));
  const auto b = write("b.png", picture(10, 10, 2));
  const auto c = write("c.png", picture(10, 10, 3));
  // The cost of one entry is its file bytes plus 10 x 10 x 4 = 400 bytes of pixels. The other two
  // files may compress to slightly different sizes, and the spare half entry in the budget absorbs
  // that while still leaving no room for a third.
  const size_t each = picture(10, 10, 1).size() + 10 * 10 * 4;
  DecodedPictures cache(2 * each + each / 2);  // room for two

  const auto keptA = cache.load(a, {}, kNoLimit).bitmap;
  const auto keptB = cache.load(b, {}, kNoLimit).bitmap;
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.load(a, {}, kNoLimit).bitmap, keptA);  // a is now the more recent
  // The order before this load is b, then a, because a was asked for again. The third entry
  // exceeds the budget, so b goes. The load of a that follows puts a ahead of c as well, which is
  // why c makes way when b returns.
  cache.load(c, {}, kNoLimit);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_LE(cache.used(), cache.budget());
  EXPECT_EQ(cache.load(a, {}, kNoLimit).bitmap, keptA);
  // b went: it is read and decoded anew (and c, now the least recent, goes for it).
  const auto newB = cache.load(b, {}, kNoLimit).bitmap;
  ASSERT_TRUE(newB);
  EXPECT_NE(newB, keptB);
  EXPECT_LE(cache.used(), cache.budget());

  // A picture larger than the whole budget is handed out, kept not, and drives nothing out.
  const auto big = write("big.png", picture(40, 40));
  // Decoded, this takes 40 x 40 x 4 = 6400 bytes, against 400 for a small one. Had it been
  // admitted first and trimmed afterwards, a and b would have been lost for a picture that cannot
  // stay.
  const auto shown = cache.load(big, {}, kNoLimit);
  ASSERT_TRUE(shown.bitmap);
  EXPECT_EQ(shown.bitmap->width(), 40);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.load(a, {}, kNoLimit).bitmap, keptA);
  EXPECT_EQ(cache.load(b, {}, kNoLimit).bitmap, newB);
}

TEST_F(DecodedPicturesTest, AFileThatIsNoPictureIsNeverKept) {
  const auto good = picture(4, 4);
  auto truncated = good;
  // Half of a valid PNG still begins with the right signature, so this case gets past a check of
  // the first bytes and must fail in decoding.
  truncated.resize(good.size() / 2);
  struct Case {
    const char* what;
    // Runs inside the loop below, so a case creates its file just before it is loaded.
    std::function<fs::path()> make;
    // Separates refusals made before reading (missing, folder, link) from files that were read but
    // could not be decoded. The latter still hand their bytes back along with the error.
    bool bytesRead;
  } cases[] = {
      {"missing", [&] { return folder_ / "images" / "none.png"; }, false},
      {"a folder", [&] { return folder_ / "images"; }, false},
      {"a link",
       [&] {
         // The target is a valid picture, so the refusal can come only from the path being a link.
         const auto target = write("target.png", good);
         fs::create_symlink(target, folder_ / "images" / "link.png");
         return folder_ / "images" / "link.png";
       },
       false},
      {"garbage",
       [&] {
         return write("garbage.png", {'n', 'o', 't', ' ', 'a'});
       },
       true},
      {"truncated", [&] { return write("truncated.png", truncated); }, true},
      {"empty", [&] { return write("empty.png", {}); }, true},
  };
  for (const auto& c : cases) {
    DecodedPictures cache;
    const fs::path file = c.make();
    // The second load must give the same answer with the cache still empty, which shows that the
    // first failure left no entry or byte count behind.
    for (int round = 0; round < 2; ++round) {
      const DecodedPicture got = cache.load(file, {}, kNoLimit);
      EXPECT_FALSE(got.bitmap) << c.what;
      EXPECT_FALSE(got.error.empty()) << c.what;
      EXPECT_EQ(bool(got.bytes), c.bytesRead) << c.what;
      EXPECT_EQ(cache.size(), 0u) << c.what;
      EXPECT_EQ(cache.used(), 0u) << c.what;
    }
  }

  // A file larger than the caller allows is refused even when it is held already.
  DecodedPictures cache;
  // The limit is inclusive: good.size() - 1 refuses the file and good.size() accepts it. It
  // belongs to the call, not to the entry, so the last load is refused although the picture was
  // accepted just before.
  const auto file = write("limit.png", good);
  EXPECT_FALSE(cache.load(file, {}, good.size() - 1).bytes);
  ASSERT_TRUE(cache.load(file, {}, good.size()).bitmap);
  const auto refused = cache.load(file, {}, good.size() - 1);
  EXPECT_FALSE(refused.bytes);
  EXPECT_FALSE(refused.bitmap);

  // Mended, the file loads.
  const auto mended = write("garbage.png", good);
  EXPECT_TRUE(cache.load(mended, {}, kNoLimit).bitmap);
}

TEST_F(DecodedPicturesTest, AChangedFileIsReadAgain) {
  const auto first = picture(6, 6, 1);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    int width;  // of the picture loaded after the change; 0 for none
  } cases[] = {
      {"written in place",
       [](const fs::path& p) {
         // Truncating keeps the inode, so a cache that compared inodes alone would miss this
         // change; the rename in the next case puts a different file under the name. Both calls of
         // picture give the same bytes, and the temporary behind data() lives until the statement
         // ends.
         std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(
             reinterpret_cast<const char*>(picture(9, 3).data()), picture(9, 3).size());
       },
       9},
      {"replaced by a rename",
       [](const fs::path& p) { orvo::platform::file::AtomicFile::write(p, picture(5, 2)); }, 5},
      {"removed", [](const fs::path& p) { fs::remove(p); }, 0},
      {"no picture any more",
       [](const fs::path& p) {
         orvo::platform::file::AtomicFile::write(p, std::vector<uint8_t>{'x', 'y'});
       },
       0},
  };
  for (const auto& c : cases) {
    DecodedPictures cache;
    const auto file = write("changing.png", first);
    const auto before = cache.load(file, {}, kNoLimit).bitmap;
    ASSERT_TRUE(before) << c.what;
    // Nothing tells the cache about the change; it has to notice on the next load.
    c.change(file);
    const auto after = cache.load(file, {}, kNoLimit);
    // When no picture is left, the old bitmap must not be shown and its entry must go too, or its
    // bytes would go on counting against the budget. Otherwise the new picture takes the place of
    // the old entry, so the size stays at one.
    if (c.width == 0) {
      EXPECT_FALSE(after.bitmap) << c.what;
      EXPECT_EQ(cache.size(), 0u) << c.what;
      EXPECT_EQ(cache.used(), 0u) << c.what;
    } else {
      ASSERT_TRUE(after.bitmap) << c.what;
      EXPECT_EQ(after.bitmap->width(), c.width) << c.what;
      EXPECT_EQ(cache.size(), 1u) << c.what;
    }
  }
}

// --- The picture component on the shared cache ---

struct Events {
  std::vector<std::string> seen;
  // Notes each event as "name loaded/total", for example "ioError 0/-1". The function keeps a bare
  // pointer to this object, so the object must exist whenever the handler is called.
  Value handler(std::string name) {
    return Value(orvo::platform::value::makeFunction([this, name](Value, Value event) {
      seen.push_back(name + " " + event.get(u"bytesLoaded").toUtf8() + "/" +
                     event.get(u"bytesTotal").toUtf8());
    }));
  }
};

using ImageOnDecodedPictures = PictureFolder;

TEST_F(ImageOnDecodedPictures, EveryComponentShowsItsOwnCopyAtOnce) {
  DecodedPictures::shared().clear();
  const auto bytes = picture(30, 20);
  write("shared.png", bytes);
  const std::string size = std::to_string(bytes.size());
  std::vector<std::shared_ptr<Image>> images;
  std::vector<std::shared_ptr<BitmapData>> shown;
  for (int i = 0; i < 3; ++i) {
    Events events;
    auto image = std::make_shared<Image>();
    image->setComplete(events.handler("complete"));
    image->setIOError(events.handler("ioError"));
    image->setCircularCuttingRadius(0);
    image->setValue(Value(u"images/shared.png"));
    // A picture of the device shows within setValue, as it always did.
    EXPECT_EQ(events.seen, std::vector<std::string>{"complete " + size + "/" + size});
    // The component gives out the bytes of the file, even though the bitmap it shows has been cut
    // to a circle.
    EXPECT_EQ(image->bytes()->bytes, bytes);
    EXPECT_EQ(image->imageWidth(), 30);
    auto bitmap = std::dynamic_pointer_cast<orvo::platform::display::Bitmap>(image->content());
    ASSERT_TRUE(bitmap && bitmap->bitmapData());
    shown.push_back(bitmap->bitmapData());
    images.push_back(image);
  }
  EXPECT_EQ(DecodedPictures::shared().size(), 1u);
  // What one component does to its bitmap stays its own.
  EXPECT_NE(shown[0], shown[1]);
  // Setting the colour after the load and then applying it changes the bitmap already shown. Pixel
  // (15, 10) is the middle of the picture, inside the circle, and was written with colour
  // 0x1B225A, so blue appearing in the second component would mean that the two share pixels.
  images[0]->setTargetColorValue(Value(0x0000FF));
  images[0]->setTargetColor();
  EXPECT_EQ(shown[0]->getPixel32(15, 10) & 0xFFFFFF, 0x0000FFu);
  EXPECT_NE(shown[1]->getPixel32(15, 10) & 0xFFFFFF, 0x0000FFu);
  for (auto& image : images) image->destory();
}

TEST_F(ImageOnDecodedPictures, ACachedLookEqualsTheOneMadeOnTheShownPixels) {
  DecodedPictures::shared().clear();
  const auto bytes = picture(25, 17);
  write("look.png", bytes);
  // The first look joins a colour with a cut, and the second is a fractional radius without a
  // colour, so each change is compared both alone and together.
  const struct {
    Value color;
    double radius;
  } looks[] = {
      {Value(0x3366CC), 0}, {Value::null(), 6.5}, {Value(0xFF102030), -1}, {Value::null(), -1}};
  for (const auto& look : looks) {
    // From the file (through the cache, twice), from the bytes, and from a bitmap given as
    // it is, whose pixels the component changes in place.
    auto make = [&] {
      auto image = std::make_shared<Image>();
      image->setTargetColorValue(look.color);
      image->setCircularCuttingRadius(look.radius);
      return image;
    };
    std::vector<std::shared_ptr<Image>> images = {make(), make(), make(), make()};
    images[0]->setValue(Value(u"images/look.png"));
    images[1]->setValue(Value(u"images/look.png"));
    images[2]->setValue(Value(orvo::platform::value::ByteArray::make(bytes)));
    const auto decoded = orvo::platform::image::ImageCodec::decode(bytes);
    // Must have the size of the written picture, 25 x 17, because the decoded pixels are copied
    // into it as they are.
    auto given = std::make_shared<BitmapData>(25, 17, true, 0);
    given->setPixels(decoded.bitmap.pixels());
    images[3]->setBitmapData(given);
    std::vector<std::vector<uint32_t>> pixels;
    for (auto& image : images) {
      auto bitmap = std::dynamic_pointer_cast<orvo::platform::display::Bitmap>(image->content());
      ASSERT_TRUE(bitmap && bitmap->bitmapData());
      // The pixels are copied out before destory, so the comparison after the loop does not depend
      // on the components.
      pixels.push_back(bitmap->bitmapData()->getPixels());
      image->destory();
    }
    for (size_t i = 1; i < pixels.size(); ++i)
      EXPECT_EQ(pixels[i], pixels[0]) << look.color.toUtf8() << " " << look.radius << " #" << i;
  }
}

TEST_F(ImageOnDecodedPictures, AFailedPictureStillFallsBackAndIsTriedAgain) {
  DecodedPictures::shared().clear();
  write("broken.png", {'n', 'o', 'p', 'e'});
  write("default.png", picture(7, 7));
  struct Case {
    const char16_t* value;
    const char16_t* trace;
  } cases[] = {
      {u"images/missing.png", u"图片加载失败：no picture at images/missing.png"},
      {u"images/broken.png", u"图片加载失败：not a picture: "},
      {u"images/../broken.png", u"图片加载失败：no picture at images/../broken.png"},
  };
  for (const auto& c : cases) {
    // Has to exist before setValue, since the failure message is written during that call.
    orvo::platform::debug::TraceCapture trace;
    Events events;
    auto image = std::make_shared<Image>();
    image->setComplete(events.handler("complete"));
    image->setIOError(events.handler("ioError"));
    image->setDefaultImage(Value(u"images/default.png"));
    image->setValue(Value(c.value));
    const std::string def = std::to_string(picture(7, 7).size());
    // The default shows first, then the failure is told, all within setValue.
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"complete " + def + "/" + def, "ioError 0/-1"}))
        << Value(c.value).toUtf8();
    EXPECT_TRUE(trace.contains(c.trace)) << Value(c.value).toUtf8();
    EXPECT_EQ(image->imageWidth(), 7);
    // The default replaces what is shown, not the value: reading it back still gives the path that
    // failed.
    EXPECT_EQ(image->getValue().toString(), c.value);
    image->destory();
  }
  // Only the default is held; the broken file, once mended, shows.
  EXPECT_EQ(DecodedPictures::shared().size(), 1u);
  write("broken.png", picture(3, 3));
  auto image = std::make_shared<Image>();
  image->setValue(Value(u"images/broken.png"));
  EXPECT_EQ(image->imageWidth(), 3);
  image->destory();
}

}  // namespace
