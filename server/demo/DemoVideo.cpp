/*
 * Puts one labelled video into the file store and makes a course point to it. seed first gets the
 * file id, from the row an earlier run labelled or from a new upload, and passes it to the step
 * that reads the course's JSON, adds the item and writes it back. The two steps check separately,
 * so a course that lost its video item gets one again without a second upload.
 */
#include "server/demo/DemoVideo.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>

#include "server/db/Database.h"
#include "server/demo/DemoData.h"
#include "server/files/FileStore.h"

namespace orvo::server::demo {

namespace {

int64_t storedVideo(db::Connection& db, files::FileStore& files) {
  auto existing = db.prepare("SELECT id FROM files WHERE label = ? ORDER BY id LIMIT 1");
  existing.bind(1, std::string(DemoVideo::kLabel));
  if (existing.step()) return existing.int64(0);
  const std::string_view bytes = DemoVideo::clip();
  const int64_t id =
      files.store(db, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                  ".mp4", "video/mp4", DemoData::kManagerId);
  // The label is set only here, after the upload; without it the lookup above would miss this file
  // and the next run would store another copy.
  db.prepare("UPDATE files SET label = ? WHERE id = ?")
      .bind(1, std::string(DemoVideo::kLabel))
      .bind(2, id)
      .run();
  return id;
}

// Appends ["video", id] to the rich content of the institution's first course, unless it
// holds a video item already (or is something else than rich content).
void addToTeachingContent(db::Connection& db, int64_t id) {
  auto course = db.prepare(
      "SELECT auid, teache_content FROM courses WHERE organization_id = ? ORDER BY auid LIMIT 1");
  course.bind(1, static_cast<int64_t>(DemoData::kInstitutionId));
  if (!course.step()) return;
  const int64_t auid = course.int64(0);
  // Unparsable text comes back as a discarded value instead of an exception. That and null start a
  // new list, giving [["video",7]] for id 7.
  nlohmann::json content = nlohmann::json::parse(course.text(1), nullptr, false);
  if (content.is_discarded() || content.is_null()) content = nlohmann::json::array();
  if (!content.is_array()) return;
  for (const auto& item : content)
    if (item.is_array() && !item.empty() && item[0] == "video") return;
  content.push_back(nlohmann::json::array({"video", id}));
  db.prepare("UPDATE courses SET teache_content = ? WHERE auid = ?")
      .bind(1, content.dump())
      .bind(2, auid)
      .run();
}

}  // namespace

int64_t DemoVideo::seed(db::Connection& db, files::FileStore& files) {
  const int64_t id = storedVideo(db, files);
  addToTeachingContent(db, id);
  return id;
}

}  // namespace orvo::server::demo
