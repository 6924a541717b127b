/*
 * Checks that a server started in demo mode stores the lesson video as exactly one file, places it
 * at the end of the first course's content and serves it by file id. Two small readers query the
 * database directly, so the same facts can be compared before and after a restart. The download
 * part then makes a session for the demo teacher in the database and fetches the file with the id
 * that the reader found.
 */
#include "server/demo/DemoVideo.h"

#include <gtest/gtest.h>

#include <string>

#include "ServerHarness.h"
#include "server/db/Database.h"
#include "server/demo/DemoData.h"
#include "server/session/SessionStore.h"

using namespace orvo::server;

namespace {

// The files the demo video was stored as.
std::vector<int64_t> demoFiles(TaveloServer& s) {
  std::vector<int64_t> ids;
  s.database().transaction([&](db::Connection& c) {
    auto q = c.prepare("SELECT id FROM files WHERE label = ?");
    q.bind(1, std::string(demo::DemoVideo::kLabel));
    while (q.step()) ids.push_back(q.int64(0));
  });
  return ids;
}

// The teaching content of the demo institution's first course, as stored.
std::string teachingContent(TaveloServer& s) {
  std::string content;
  s.database().transaction([&](db::Connection& c) {
    auto q = c.prepare("SELECT teache_content FROM courses ORDER BY auid LIMIT 1");
    if (q.step()) content = q.text(0);
  });
  return content;
}

TEST(DemoVideo, TheDemoStoresTheLessonVideoOnceForDownloadByFileId) {
  // The plain server is the control: without the demo setting no file carries the label, so the
  // one found below comes from that setting.
  ServerHarness plain;
  plain.start();
  EXPECT_TRUE(demoFiles(plain.server()).empty());

  ServerHarness harness;
  harness.settings().demo = true;
  harness.start();
  const std::vector<int64_t> ids = demoFiles(harness.server());
  ASSERT_EQ(ids.size(), 1u);
  // The first course's lessons show it after their text.
  const std::string content = teachingContent(harness.server());
  // `rfind` with position 0 can match at the very start and nowhere else, so this is a starts-with
  // check.
  EXPECT_EQ(content.rfind("[[\"text\",null,\"", 0), 0u) << content;
  EXPECT_TRUE(content.ends_with(",[\"video\"," + std::to_string(ids[0]) + "]]")) << content;
  // The second start runs on data that already holds the demo, and must neither add another video
  // nor give it a new id.
  harness.restart();
  EXPECT_EQ(demoFiles(harness.server()), ids);
  EXPECT_EQ(teachingContent(harness.server()), content);

  // The demo teacher reads it, as a member of the manager's institution.
  std::string token;
  harness.server().database().transaction([&](db::Connection& c) {
    token = session::SessionStore::createSession(c, demo::DemoData::kTeacherId);
  });
  const httplib::Headers cookie{
      {"Cookie", std::string(session::SessionStore::kCookieName) + "=" + token}};
  const std::string query = "/download?uid=0.5&loginuid=null&auid=" + std::to_string(ids[0]);
  auto whole = harness.api().Get(query, cookie);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->get_header_value("Content-Type"), "video/mp4");
  EXPECT_EQ(whole->body, std::string(demo::DemoVideo::clip()));
  // An MP4 box opens with four bytes of length and then its type, so bytes 4 to 7 name the first
  // box.
  EXPECT_EQ(whole->body.substr(4, 4), "ftyp");
  httplib::Headers ranged = cookie;
  ranged.emplace("Range", "bytes=0-0");
  auto first = harness.api().Get(query, ranged);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 206);
  EXPECT_EQ(first->get_header_value("Content-Range"),
            "bytes 0-0/" + std::to_string(demo::DemoVideo::clip().size()));
}

}  // namespace
