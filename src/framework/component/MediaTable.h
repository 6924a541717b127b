#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/Table.h"
#include "platform/image/Bitmap.h"

namespace orvo::framework::component {

class MediaButton;

// The grid of attached pictures on the app's forms: square picture tiles in cells of
// 156.25 design pixels, four to a row, followed by the add tile. Its value `files` is the
// comma-joined list of the stored keys of its pictures, in tile order: cloud keys when it
// uploads to the cloud store (`toQiniu`), file ids when it uploads to the back end.
//
// A tap on the add tile opens the picture sheet (take a photo, choose from the album,
// cancel); the chosen picture is scaled, turned upright when wider than high, encoded,
// uploaded and shown as a new tile from its own bytes. The grid grows row by row up to
// twelve children and scrolls from the thirteenth on. A tap on a tile opens the full-screen
// gallery (through "orvo.teacher.Tool" displayImages), in which pictures can be marked for
// removal.
//
// In back-end mode tiles and the gallery show the pictures by file id from the server, never
// from the cloud store.
class MediaTable : public Table {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.MediaTable";
  static constexpr std::u16string_view kBaseInfo = u"orvo.plim.BaseInfo";
  static constexpr int32_t kMaxGrowingChildren = 12;

  MediaTable();
  ~MediaTable() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  // The stored keys joined by ","; null after a value that is not a text was set.
  Value files = Value(u"");
  bool toQiniu = true;
  // The back-end folder label handed to "uploadLicense".
  Value filePath = Value::null();
  bool canDelete = true;
  bool needAddButton = true;
  // Run after a tile was added while the grid still grows.
  Value addComplete = Value::null();

  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  void setValue(const Value& value, bool oneLevel = true) override;
  // The table's refresh, then the add tile when it is wanted and missing.
  void refresh() override;
  // The table's refresh alone.
  void superRefresh();
  // Opens the gallery at the tapped tile.
  void viewImage(const Value& ui);
  // What the add tile's upload hands over: appends the key and a tile showing `bytes`.
  void addUploaded(const Value& key, const Value& bytes);

  // The gallery's picture-tap step: goes back one page from the gallery, then removes, in
  // marking order, each marked key's tile and the key itself from `files`.
  void removeMarked(const Value& picture, const Value& marked);

  const std::shared_ptr<MediaButton>& addButton() const { return addButton_; }

  // Shows the picture sheet; a picture taken or chosen goes to uploadMediaPromise with the
  // same arguments. `complete` gets (key) or (key, encoded bytes).
  static void uploadImage(const Value& complete, bool transparent, bool toQiniu = true,
                          const Value& filePath = Value::null());
  // Scales, turns, encodes and uploads the picture `m` (its encoded bytes), then hands the
  // stored key to `complete`: the cloud key (text) or the file id (whole number).
  static void uploadMediaPromise(const Value& m, const Value& complete, bool transparent,
                                 bool toQiniu = true, const Value& filePath = Value::null());

  // The picture as it is uploaded: ".png" at most 500 pixels or ".jpeg" at most 1920 on the
  // longer side (never enlarged), turned a quarter clockwise when wider than high, drawn
  // without smoothing onto opaque white.
  struct Prepared {
    bool ok = false;
    std::u16string kind;
    std::vector<uint8_t> bytes;
    int width = 0;
    int height = 0;
  };
  static Prepared prepare(std::span<const uint8_t> encoded, bool transparent);
  // The canvas of prepare before encoding.
  static platform::image::Bitmap scaleAndTurn(const platform::image::Bitmap& source, int limit);

 private:
  std::shared_ptr<Image> makeTile(const Value& value);
  void insertTile(const std::shared_ptr<Image>& tile);

  std::shared_ptr<MediaButton> addButton_;
};

}  // namespace orvo::framework::component
