#include "server/demo/DemoVideo.h"

#include <span>
#include <string>

#include "server/db/Database.h"
#include "server/files/FileStore.h"

namespace orvo::server::demo {

int64_t DemoVideo::seed(db::Connection& db, files::FileStore& files) {
  auto existing = db.prepare("SELECT id FROM files WHERE label = ? ORDER BY id LIMIT 1");
  existing.bind(1, std::string(kLabel));
  if (existing.step()) return existing.int64(0);
  const std::string_view bytes = clip();
  const int64_t id =
      files.store(db, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                  ".mp4", "video/mp4", std::nullopt);
  db.prepare("UPDATE files SET label = ? WHERE id = ?")
      .bind(1, std::string(kLabel))
      .bind(2, id)
      .run();
  return id;
}

}  // namespace orvo::server::demo
