/*
 * Checks how the server's settings are worked out and how a whole server starts, restarts and
 * stops with them. The settings tests call the parser directly with a made-up environment, so the
 * real one has no influence. The server tests go through a harness whose settings must be changed
 * before start(), and whose restart() shows what survives in the data folder. State is then
 * checked through files, HTTP calls or the database.
 */
#include "server/TaveloServer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ServerHarness.h"
#include "server/Settings.h"
#include "server/db/Database.h"

using namespace orvo::server;

namespace {

// The map is copied into the returned function, so the lookup outlives the argument. A name that
// is not in it gives nullopt, which is distinct from a variable set to empty text.
Settings::Environment environment(std::map<std::string, std::string> vars) {
  return [vars](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ServerSettings, FlagsBeatTheEnvironmentWhichBeatsTheDefaults) {
  const auto none = Settings::parse({}, environment({}));
  ASSERT_TRUE(none.settings);
  EXPECT_EQ(none.settings->port, 8686);
  EXPECT_EQ(none.settings->cloudPort, 8687);
  EXPECT_EQ(none.settings->host, "127.0.0.1");
  EXPECT_EQ(none.settings->database(), std::filesystem::path("tavelo-server-data/tavelo.db"));
  EXPECT_TRUE(none.settings->uploadToken.empty());
  EXPECT_FALSE(none.settings->demo);

  // Both spellings of a flag are mixed on purpose, with the value after a blank and after an
  // equals sign, and --demo takes none.
  const std::vector<std::string> args{"--port", "9000",           "--data=/tmp/d",
                                      "--demo", "--upload-limit", "5"};
  // The port is given both ways and the flag's 9000 wins over 7000; the cloud port and the token
  // come from the environment alone.
  const auto parsed = Settings::parse(args, environment({{"TAVELO_SERVER_PORT", "7000"},
                                                         {"TAVELO_CLOUD_PORT", "7001"},
                                                         {"TAVELO_UPLOAD_TOKEN", "from-env"}}));
  ASSERT_TRUE(parsed.settings) << parsed.error;
  EXPECT_EQ(parsed.settings->port, 9000);
  EXPECT_EQ(parsed.settings->cloudPort, 7001);
  EXPECT_EQ(parsed.settings->database(), std::filesystem::path("/tmp/d/tavelo.db"));
  EXPECT_EQ(parsed.settings->uploadToken, "from-env");
  EXPECT_TRUE(parsed.settings->demo);
  // The flag counts mebibytes: 5 becomes 5 * 1024 * 1024 = 5242880 bytes.
  EXPECT_EQ(parsed.settings->uploadLimit, 5u * 1024 * 1024);

  EXPECT_TRUE(Settings::parse(std::vector<std::string>{"--help"}, environment({})).help);
}

TEST(ServerSettings, TheRequestLimitsHaveTheirDefaultsAndUnits) {
  const auto none = Settings::parse({}, environment({}));
  ASSERT_TRUE(none.settings);
  // The call limit is given in mebibytes and the header limit in kibibytes, while the settings
  // hold bytes: 8 << 20 is 8388608 and 16 << 10 is 16384.
  EXPECT_EQ(none.settings->callLimit, 8u << 20);
  EXPECT_EQ(none.settings->headerLimit, 16u << 10);
  EXPECT_EQ(none.settings->requestTimeout, std::chrono::seconds(10));
  EXPECT_EQ(none.settings->idleTimeout, std::chrono::seconds(5));
  EXPECT_EQ(none.settings->maxConnections, 10000u);

  const std::vector<std::string> args{"--call-limit=2",      "--header-limit", "4",
                                      "--request-timeout=3", "--idle-timeout", "1"};
  const auto parsed = Settings::parse(args, environment({{"TAVELO_MAX_CONNECTIONS", "20000"}}));
  ASSERT_TRUE(parsed.settings) << parsed.error;
  EXPECT_EQ(parsed.settings->callLimit, 2u << 20);
  EXPECT_EQ(parsed.settings->headerLimit, 4u << 10);
  EXPECT_EQ(parsed.settings->requestTimeout, std::chrono::seconds(3));
  EXPECT_EQ(parsed.settings->idleTimeout, std::chrono::seconds(1));
  EXPECT_EQ(parsed.settings->maxConnections, 20000u);
  // Zero is refused for a limit, a timeout and the connection count alike, and 99999 is too long
  // for the idle timeout.
  for (const char* bad : {"--call-limit=0", "--header-limit=x", "--request-timeout=0",
                          "--idle-timeout=99999", "--max-connections=0"})
    EXPECT_FALSE(Settings::parse(std::vector<std::string>{bad}, environment({})).settings) << bad;
}

// Each error must name the option or variable at fault. The token case carries the word secret in
// its value, so the last check shows that the value is not echoed.
TEST(ServerSettings, BadValuesAreReportedWithoutRepeatingSecrets) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    const char* errorPart;
  } cases[] = {
      {{"--port", "70000"}, {}, "--port"},
      {{"--port", "80a"}, {}, "--port"},
      {{"--port"}, {}, "needs a value"},
      {{"--bogus"}, {}, "unknown option --bogus"},
      {{"--demo=maybe"}, {}, "--demo"},
      {{"--upload-limit", "0"}, {}, "--upload-limit"},
      {{}, {{"TAVELO_SERVER_PORT", "x"}}, "TAVELO_SERVER_PORT"},
      {{"--upload-token=line\nbreak-secret"}, {}, "(hidden)"},
  };
  for (const auto& c : cases) {
    const auto parsed = Settings::parse(c.args, environment(c.env));
    EXPECT_FALSE(parsed.settings);
    EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find("secret"), std::string::npos) << parsed.error;
  }
}

TEST(TaveloServer, WithoutATokenOneIsMadeOnceIntoTheDataFolder) {
  ServerHarness harness;
  // An empty token is what makes the server create one, so it is cleared before the start.
  harness.settings().uploadToken.clear();
  harness.start();
  const auto file = harness.dataFolder() / "upload-token";
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string token;
  std::getline(std::ifstream(file), token);
  EXPECT_GE(token.size(), 43u);
  // The restart finds the file in the same data folder and must read it, not write a new token
  // over it.
  harness.restart();
  std::string again;
  std::getline(std::ifstream(file), again);
  EXPECT_EQ(token, again);
  // The made token is the one uploads must present.
  httplib::MultipartFormDataItems items{{"token", token, "", ""}, {"file", "x", "test", ""}};
  auto res = harness.cloud().Post("/", items);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST(TaveloServer, APortInUseFailsTheStartCleanly) {
  ServerHarness first;
  first.start();
  ServerHarness second;
  // Takes the port the first server really listens on, so the second cannot bind it while the
  // first runs.
  second.settings().port = first.server().port();
  EXPECT_THROW(second.start(), std::runtime_error);
}

TEST(TaveloServer, DemoDataIsSeededOnceAndOnlyWhenAsked) {
  // Counts active memberships, which are absent from a database without demo data.
  auto users = [](TaveloServer& s) {
    int64_t n = 0;
    s.database().transaction([&n](db::Connection& c) {
      auto q = c.prepare("SELECT count(*) FROM memberships WHERE state = '正常'");
      // A count gives one row even over an empty table, so the step needs no check.
      q.step();
      n = q.int64(0);
    });
    return n;
  };
  ServerHarness plain;
  plain.start();
  EXPECT_EQ(users(plain.server()), 0);

  ServerHarness demo;
  demo.settings().demo = true;
  demo.start();
  const auto seeded = users(demo.server());
  EXPECT_GT(seeded, 0);
  // The demo setting is still on here, so seeding again would raise the count.
  demo.restart();
  EXPECT_EQ(users(demo.server()), seeded);
}

TEST(TaveloServer, StopIsGracefulAndRepeatable) {
  ServerHarness harness;
  harness.start();
  auto res = harness.api().Get("/download?auid=1");
  ASSERT_TRUE(res);
  harness.server().stop();
  // A second stop must return quietly, with nothing left to stop.
  harness.server().stop();
  // A result without a response converts to false, which here means that the connection failed.
  EXPECT_FALSE(harness.api().Get("/download?auid=1"));
}

}  // namespace
