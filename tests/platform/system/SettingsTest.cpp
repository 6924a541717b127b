/*
 * Checks how settings are built from command-line flags, environment variables and defaults, in
 * that order of precedence. Most tests pass an argument list and a made-up environment to the
 * parser, then read the typed getters or the error text of the result. Parsing itself changes no
 * shared state; installing a result makes it the current one for the process and hands back the
 * one it replaced. Faults are collected in the result as text, next to settings that remain
 * readable. The table of rows, with flag, variable and key, lets some tests walk through the
 * settings without naming them.
 */
#include "platform/system/Settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using orvo::platform::system::ParsedSettings;
using orvo::platform::system::Settings;
using Key = Settings::Key;

namespace {

// A made-up environment, so that the tests never depend on the caller's.
Settings::Environment environment(std::map<std::string, std::string> vars) {
  // The map is moved into the closure, so the returned function owns its variables and may outlive
  // the caller's map.
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    // An unset variable gives nullopt, while one set to "" gives an empty string; the parser gets
    // to see the difference and decides what it means.
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

const Settings::Environment kHome = environment({{"HOME", "/home/ann"}});

// Calls without an environment get one that holds HOME alone, so a default that depends on the
// home folder has a known value.
ParsedSettings parse(std::vector<std::string> args, const Settings::Environment& env = kHome) {
  return Settings::parse(args, env);
}

TEST(Settings, DefaultsPointAtTheLocalServer) {
  // This goes through the whole parser with no arguments, while Settings::defaults builds its
  // values directly; the loop at the end compares the two row by row.
  const ParsedSettings p = parse({});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_FALSE(p.help);
  const Settings& s = p.settings;
  EXPECT_EQ(s.serverAddress(), u"127.0.0.1:8686");
  EXPECT_FALSE(s.https());
  EXPECT_EQ(s.dataFolder(), "/home/ann/.local/share/tavelo");
  EXPECT_EQ(s.uploadHost(), u"127.0.0.1:8687");
  EXPECT_EQ(s.downloadRoot(), u"http://127.0.0.1:8687/");
  EXPECT_EQ(s.httpTimeout(), 30);
  // There is no built-in upload token or login salt: the run command hands the app the ones
  // the local server keeps.
  EXPECT_TRUE(s.uploadToken().empty());
  EXPECT_TRUE(s.loginSalt().empty());
  // Nothing set gives the same as the defaults.
  for (const Settings::Info& row : Settings::table())
    EXPECT_EQ(s.text(row.key), Settings::defaults(kHome).text(row.key)) << row.flag;
}

// An empty XDG_DATA_HOME counts as unset, and the slash at the end of HOME is not doubled in the
// result. The app's name is appended to the XDG folder, but TAVELO_DATA_DIR is taken as the
// complete path.
TEST(Settings, DataFolderFollowsTheXdgRules) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* folder;
  } cases[] = {
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data/ann"}}, "/data/ann/tavelo"},
      {{{"HOME", "/home/ann/"}, {"XDG_DATA_HOME", ""}}, "/home/ann/.local/share/tavelo"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "data"}}, "/home/ann/.local/share/tavelo"},
      {{{"HOME", "/home/ann"}, {"TAVELO_DATA_DIR", "/srv/tavelo"}}, "/srv/tavelo"},
  };
  for (const auto& c : cases) {
    const ParsedSettings p = parse({}, environment(c.env));
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.settings.dataFolder(), c.folder);
  }
}

// With --data-dir=/srv/tavelo and no print setting, the print folder is /srv/tavelo too, so it
// follows the value in force and not the built-in default. The last case sets both flag and
// variable, and the flag wins.
TEST(Settings, PrintFolderFollowsTheDataFolderUnlessSet) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    const char* folder;
  } cases[] = {
      {{}, {{"HOME", "/home/ann"}}, "/home/ann/.local/share/tavelo"},
      {{"--data-dir=/srv/tavelo"}, {{"HOME", "/home/ann"}}, "/srv/tavelo"},
      {{}, {{"HOME", "/home/ann"}, {"TAVELO_PRINT_DIR", "/tmp/pages"}}, "/tmp/pages"},
      {{"--print-dir", "/mnt/out"}, {{"TAVELO_PRINT_DIR", "/tmp/pages"}}, "/mnt/out"},
  };
  for (const auto& c : cases) {
    const ParsedSettings p = parse(c.args, environment(c.env));
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.settings.printFolder(), c.folder);
  }
  // An explicit empty value is a fault and does not fall back to the data folder.
  EXPECT_FALSE(parse({"--print-dir="}).ok());
  EXPECT_NE(Settings::helpText(kHome).find("(follows --data-dir)"), std::string::npos);
}

TEST(Settings, FlagBeatsVariableWhichBeatsDefault) {
  const auto env = environment({{"HOME", "/home/ann"},
                                {"TAVELO_SERVER", "env.example:9000"},
                                {"TAVELO_HTTP_TIMEOUT", "12.5"},
                                {"TAVELO_LOGIN_SALT", "envsalt123456"},
                                {"TAVELO_UPLOAD_TOKEN", ""}});  // empty counts as unset
  // Uses both ways to give a value, joined with an equals sign and as the next argument. The salt
  // has no flag here, so it still comes from the variable.
  const ParsedSettings flagged = parse({"--server=flag.example:7000", "--http-timeout", "5"}, env);
  ASSERT_TRUE(flagged.ok()) << flagged.error;
  EXPECT_EQ(flagged.settings.serverAddress(), u"flag.example:7000");
  EXPECT_EQ(flagged.settings.httpTimeout(), 5);
  EXPECT_EQ(flagged.settings.loginSalt(), u"envsalt123456");
  // Compared with the default under the same environment, so the test does not depend on what that
  // default is.
  EXPECT_EQ(flagged.settings.uploadToken(), Settings::defaults(env).uploadToken());

  const ParsedSettings unflagged = parse({}, env);
  ASSERT_TRUE(unflagged.ok()) << unflagged.error;
  EXPECT_EQ(unflagged.settings.serverAddress(), u"env.example:9000");
  EXPECT_EQ(unflagged.settings.httpTimeout(), 12.5);

  // The last of a repeated flag wins.
  EXPECT_EQ(parse({"--server=a.example:1", "--server", "b.example:2"}).settings.serverAddress(),
            u"b.example:2");
}

// The host is taken over from the server address and its port replaced: [::1]:9443 gives
// [::1]:8687, with the brackets kept. The download root stays on http even when --https is given,
// since that switch covers only the server.
TEST(Settings, CloudDefaultsFollowTheServerUnlessSet) {
  const ParsedSettings p = parse({"--server=[::1]:9443", "--https"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_TRUE(p.settings.https());
  EXPECT_EQ(p.settings.uploadHost(), u"[::1]:8687");
  EXPECT_EQ(p.settings.downloadRoot(), u"http://[::1]:8687/");

  // Each of the two values is set on its own, so neither takes anything from 10.0.0.2.
  const ParsedSettings own = parse({"--server=10.0.0.2:80", "--upload-host=up.qiniu.com",
                                    "--download-root=http://cdn.example/photo/"});
  ASSERT_TRUE(own.ok()) << own.error;
  EXPECT_EQ(own.settings.uploadHost(), u"up.qiniu.com");
  EXPECT_EQ(own.settings.downloadRoot(), u"http://cdn.example/photo/");
}

// The switch alone means true. Words are matched without regard to case, as Off and TRUE show, and
// an explicit false on the command line beats a true variable.
TEST(Settings, HttpsSwitchTakesTheUsualBooleanWords) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    bool https;
  } cases[] = {
      {{"--https"}, {}, true},
      {{"--https=1"}, {}, true},
      {{"--https=Off"}, {{"TAVELO_HTTPS", "yes"}}, false},
      {{}, {{"TAVELO_HTTPS", "TRUE"}}, true},
      {{}, {{"TAVELO_HTTPS", "0"}}, false},
  };
  for (const auto& c : cases) {
    const ParsedSettings p = parse(c.args, environment(c.env));
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.settings.https(), c.https);
  }
}

// Density takes fractions, so 440.5 must come back exactly; it can be represented in binary, which
// makes the equality check sound.
TEST(Settings, DensityAndVerbosityHaveDefaultsAndTakeTheirValues) {
  const ParsedSettings none = parse({});
  ASSERT_TRUE(none.ok()) << none.error;
  EXPECT_EQ(none.settings.dpi(), 320);
  EXPECT_FALSE(none.settings.verbose());
  const ParsedSettings given = parse({"--dpi=440.5", "--verbose"});
  ASSERT_TRUE(given.ok()) << given.error;
  EXPECT_EQ(given.settings.dpi(), 440.5);
  EXPECT_TRUE(given.settings.verbose());
  const ParsedSettings env =
      parse({}, environment({{"TAVELO_DPI", "160"}, {"TAVELO_VERBOSE", "1"}}));
  ASSERT_TRUE(env.ok()) << env.error;
  EXPECT_EQ(env.settings.dpi(), 160);
  EXPECT_TRUE(env.settings.verbose());
}

TEST(Settings, TheAboutPagesContactsAreReservedExamplesUnlessSet) {
  // Binding a reference to a member of the temporary result keeps the whole result alive until the
  // end of the test.
  const Settings& d = parse({}).settings;
  EXPECT_EQ(d.contactEmail(), u"contact@tavelo.example");
  EXPECT_EQ(d.contactWebsite(), u"www.tavelo.example");
  EXPECT_EQ(d.contactPhone(), u"000-0000-0000");
  // Contact texts may hold spaces and characters beyond ASCII, unlike the salt and the token,
  // which refuse spaces.
  const ParsedSettings p =
      parse({"--contact-phone", "400 800 8000", "--contact-website=网址.example"},
            environment({{"TAVELO_CONTACT_EMAIL", "hi@ravuno.example"}}));
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.settings.contactEmail(), u"hi@ravuno.example");
  EXPECT_EQ(p.settings.contactWebsite(), u"网址.example");
  EXPECT_EQ(p.settings.contactPhone(), u"400 800 8000");
}

// Each case has one fault, and the message must name the flag or variable it came from. A flag
// that needs a value does not swallow a following flag, so "--server --https" lacks its value. A
// switch does not take the next word at all, so in "--https false" the word is left over as an
// argument. Ports 0 and 65536 lie just outside the valid range of 1 to 65535, and densities of 49
// and 9999 are refused as well.
TEST(Settings, FaultsAreReportedWithTheirSourceAndTheDefaultIsKept) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    const char* error;
  } cases[] = {
      {{"--bogus"}, {}, "unknown option '--bogus'"},
      {{"--bogus=1"}, {}, "unknown option '--bogus'"},
      {{"server"}, {}, "unexpected argument 'server'"},
      {{"--"}, {}, "unknown option '--'"},
      {{"--server"}, {}, "option --server needs a value (HOST:PORT)"},
      {{"--server="}, {}, "option --server needs a value (HOST:PORT)"},
      {{"--server", "--https"}, {}, "option --server needs a value (HOST:PORT)"},
      {{"--https="}, {}, "option --https needs a value (BOOLEAN)"},
      {{"--https=maybe"}, {}, "invalid value 'maybe' for option --https"},
      {{"--https", "false"}, {}, "unexpected argument 'false'"},
      {{"--server=example.com"}, {}, "invalid value 'example.com' for option --server"},
      {{"--server=example.com:0"}, {}, "for option --server"},
      {{"--server=example.com:65536"}, {}, "for option --server"},
      {{"--server=example.com:80x"}, {}, "for option --server"},
      {{"--server=user@example.com:80"}, {}, "for option --server"},
      {{"--server=example.com/x:80"}, {}, "for option --server"},
      {{"--server=a..b:80"}, {}, "for option --server"},
      {{"--server=:80"}, {}, "for option --server"},
      {{}, {{"TAVELO_SERVER", "nohost"}}, "invalid value 'nohost' for variable TAVELO_SERVER"},
      {{"--upload-host=http://up.example"}, {}, "for option --upload-host"},
      {{"--upload-host=up.example/a b"}, {}, "for option --upload-host"},
      {{"--download-root=http://cdn.example/photo"}, {}, "for option --download-root"},
      {{"--download-root=ftp://cdn.example/"}, {}, "for option --download-root"},
      {{"--download-root=http:///"}, {}, "for option --download-root"},
      {{"--http-timeout=0"}, {}, "for option --http-timeout"},
      {{"--http-timeout=-3"}, {}, "for option --http-timeout"},
      {{"--http-timeout=abc"}, {}, "for option --http-timeout"},
      {{"--http-timeout=nan"}, {}, "for option --http-timeout"},
      {{"--http-timeout=inf"}, {}, "for option --http-timeout"},
      {{"--http-timeout=30s"}, {}, "for option --http-timeout"},
      {{"--dpi=0"}, {}, "for option --dpi"},
      {{"--dpi=49"}, {}, "for option --dpi"},
      {{"--dpi=320dpi"}, {}, "for option --dpi"},
      {{}, {{"TAVELO_DPI", "9999"}}, "for variable TAVELO_DPI"},
      {{"--verbose=loud"}, {}, "for option --verbose"},
      {{"--contact-phone=021\n1234"}, {}, "for option --contact-phone"},
      {{}, {{"TAVELO_CONTACT_EMAIL", "a@b.example\x01"}}, "for variable TAVELO_CONTACT_EMAIL"},
      {{"--contact-website=\xff\xfe"}, {}, "for option --contact-website"},
  };
  for (const auto& c : cases) {
    // The case is const, so HOME goes into a copy; each case then has the same home folder.
    auto env = c.env;
    env["HOME"] = "/home/ann";
    const ParsedSettings p = parse(c.args, environment(env));
    EXPECT_FALSE(p.ok());
    // A substring is enough: short entries pin down only the source of the fault, longer ones the
    // value or the reason too.
    EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
  }
  // The faulty row holds its default, the others what was given.
  const ParsedSettings p = parse({"--server=bad", "--http-timeout=5"});
  EXPECT_FALSE(p.ok());
  EXPECT_EQ(p.settings.serverAddress(), u"127.0.0.1:8686");
  EXPECT_EQ(p.settings.httpTimeout(), 5);
}

// Other faults quote the refused value, as in "invalid value 'maybe'", but for the salt and the
// token the message only says what is expected. The space and the tab make these values invalid,
// and the word after them must not show up in the error.
TEST(Settings, SecretsNeverAppearInErrorsOrHelp) {
  for (const char* arg : {"--login-salt=my secret", "--upload-token=my\tsecret"}) {
    const ParsedSettings p = parse({arg});
    ASSERT_FALSE(p.ok());
    EXPECT_NE(p.error.find("expected printable characters without spaces"), std::string::npos);
    EXPECT_EQ(p.error.find("secret"), std::string::npos) << p.error;
  }
  const ParsedSettings fromEnv =
      parse({}, environment({{"HOME", "/h"}, {"TAVELO_LOGIN_SALT", "my secret"}}));
  // Compares the complete text, so a quoted value anywhere in the message would fail the check.
  EXPECT_EQ(fromEnv.error,
            "invalid value for variable TAVELO_LOGIN_SALT: expected printable "
            "characters without spaces");

  const Settings defaults = Settings::defaults(kHome);
  EXPECT_TRUE(defaults.text(Key::UploadToken).empty());  // no built-in token
  EXPECT_TRUE(defaults.text(Key::LoginSalt).empty());    // no built-in salt
  // The help is built from the environment, which here holds a valid salt, so printing the values
  // in force would give it away.
  const std::string help =
      Settings::helpText(environment({{"HOME", "/h"}, {"TAVELO_LOGIN_SALT", "abc123secret9"}}));
  EXPECT_EQ(help.find("abc123secret9"), std::string::npos);
}

TEST(Settings, HelpListsEverySettingWithFlagVariableAndDefault) {
  // Asking for help is not a fault, and the flag is noticed even after other arguments.
  const ParsedSettings p = parse({"--server=a.example:1", "--help"});
  EXPECT_TRUE(p.ok());
  EXPECT_TRUE(p.help);
  EXPECT_TRUE(parse({"-h"}).help);

  const std::string help = Settings::helpText(kHome);
  const Settings defaults = Settings::defaults(kHome);
  // ASSERT stops here on a mismatch: with a row missing from the table, the loop below would pass
  // without having checked that setting.
  ASSERT_EQ(Settings::table().size(), Settings::kCount);
  for (const Settings::Info& row : Settings::table()) {
    EXPECT_NE(help.find(std::string(row.flag)), std::string::npos) << row.flag;
    EXPECT_NE(help.find("$" + std::string(row.variable)), std::string::npos) << row.variable;
    // Secret rows are left out, as the help need not show a default for them.
    if (!row.secret) {
      EXPECT_NE(help.find("default: " + defaults.text(row.key)), std::string::npos) << row.flag;
    }
  }
  // The line break pins the end of the value; without it, "default: 30" would also match 300.
  EXPECT_NE(help.find("default: 127.0.0.1:8686\n"), std::string::npos);
  EXPECT_NE(help.find("default: /home/ann/.local/share/tavelo"), std::string::npos);
  EXPECT_NE(help.find("default: 30\n"), std::string::npos);
  EXPECT_NE(help.find("--help"), std::string::npos);
}

// Installing works as a swap: the second call returns the settings under test and puts the earlier
// ones back, so later tests find the process as it was. The object previous is const, so it still
// holds its values for the last comparison.
TEST(Settings, InstalledSettingsAreTheCurrentOnes) {
  const Settings mine = parse({"--server=mine.example:1234"}).settings;
  const Settings previous = Settings::install(mine);
  EXPECT_EQ(Settings::current().serverAddress(), u"mine.example:1234");
  const Settings back = Settings::install(previous);
  EXPECT_EQ(back.serverAddress(), u"mine.example:1234");
  EXPECT_EQ(Settings::current().serverAddress(), previous.serverAddress());
}

}  // namespace
