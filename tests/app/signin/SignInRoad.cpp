/*
 * Runs the real app on a headless stage against a real server in the same process, for tests that
 * sign in and walk through pages. Constructing a road starts the server in a temporary folder and
 * points the process-wide settings, storage and browser at it; destroying it puts them back. In
 * between, the app can be started and stopped repeatedly while server data and app files stay.
 * Input goes through taps, typing or direct handler calls, and nearly all of it ends in settle(),
 * which advances virtual time until network calls finish. Other methods read or change the
 * server's database, log and sent codes.
 */
#include "SignInRoad.h"

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/component/UIComponent.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Applications.h"
#include "framework/system/PopUp.h"
#include "framework/system/PopUpWindow.h"
#include "framework/system/Theme.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SystemBrowser.h"
#include "platform/storage/AppStorage.h"
#include "server/db/Database.h"
#include "server/db/Statement.h"
#include "server/sms/SmsOutbox.h"
#include "teacher/user/Login.h"
#include "teacher/user/UserService.h"

using orvo::framework::component::Label;
using orvo::framework::component::UIComponent;
using orvo::framework::system::Alert;
using orvo::framework::system::Application;
using orvo::framework::system::Applications;
using orvo::platform::net::SystemBrowser;
using orvo::platform::storage::AppStorage;
using orvo::teacher::user::UserService;

SignInRoad::SignInRoad(const std::function<void(orvo::server::Settings&)>& tweak,
                       const std::function<void(orvo::server::rpc::MethodTable&)>& methods)
    : previous_(orvo::platform::system::Settings::current()) {
  // mkdtemp overwrites the X's in place, so the pattern has to be a writable string that then
  // holds the real path.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tavelo-signin-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  orvo::server::Settings s;
  s.host = "127.0.0.1";
  // Port 0 lets the system choose a free port, so roads in parallel test programs don't collide.
  // The chosen ports are known only once the server has started.
  s.port = 0;
  s.cloudPort = 0;
  s.dataFolder = root_ / "server";
  s.uploadToken = "signin-test-upload-token-0123456789";
  s.demo = true;
  s.demoPassword = kPassword;
  s.loginSalt = kSalt;
  if (tweak) tweak(s);
  if (methods) {
    // Held in a member so that the table doesn't end with this constructor while the server goes
    // on running.
    methods_ = std::make_unique<orvo::server::rpc::MethodTable>();
    methods(*methods_);
  }
  server_ = std::make_unique<orvo::server::TaveloServer>(
      s, methods_ ? *methods_ : orvo::server::TaveloServer::defaultMethods(),
      [this](const std::string& line) {
        // The same lock guards the readers logLines() and callsReceived(), which may run while the
        // server is logging.
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
      });
  server_->start();

  std::filesystem::create_directories(albumFolder());
  // Has to follow start(), because the app's server and cloud addresses are built from the ports
  // actually bound.
  installSettings();
  AppStorage::setDataFolder(root_ / "app");
  SystemBrowser::recordInsteadOfOpening(true);
  SystemBrowser::clearRecorded();
  // These are statics, so a road that ran earlier in the same program could otherwise leave its
  // user signed in.
  UserService::currentUser = orvo::platform::value::Value::null();
  UserService::isManager = UserService::canManageOrg = false;
}

// The app stops first, while its server still answers, so that calls under way can finish. The
// settings saved at construction return after that, and the folder goes last, once nothing here
// uses it. The error code keeps a failed removal from throwing out of a destructor.
SignInRoad::~SignInRoad() {
  stopApp();
  UserService::destory();
  server_.reset();
  SystemBrowser::clearRecorded();
  SystemBrowser::recordInsteadOfOpening(false);
  AppStorage::setDataFolder({});
  orvo::platform::system::Settings::install(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void SignInRoad::installSettings(const std::vector<std::string>& extra) {
  const std::string cloud = "127.0.0.1:" + std::to_string(server_->cloudPort());
  std::vector<std::string> args = {"--server=127.0.0.1:" + std::to_string(server_->port()),
                                   std::string("--login-salt=") + kSalt,
                                   "--album=" + albumFolder().string(),
                                   "--upload-host=" + cloud,
                                   "--download-root=http://" + cloud + "/",
                                   "--upload-token=" + server_->settings().uploadToken};
  args.insert(args.end(), extra.begin(), extra.end());
  // The arguments take the same route as a real command line, so a bad entry in `extra` surfaces
  // here as an exception and the previous settings stay installed.
  auto parsed = orvo::platform::system::Settings::parse(
      args, orvo::platform::system::Settings::processEnvironment());
  if (!parsed.ok()) throw std::runtime_error(parsed.error);
  orvo::platform::system::Settings::install(parsed.settings);
}

// The stage must exist before Main is added to it and before settle(), which does nothing without
// one. On return the first page's calls have normally finished.
void SignInRoad::startApp(int width, int height) {
  orvo::framework::system::Theme::reset();
  stage_ = std::make_unique<orvo::platform::headless::HeadlessStage>(width, height);
  main = std::make_shared<orvo::Main>();
  stage().stage().addChild(main);
  main->addedToStage();
  settle();
}

void SignInRoad::stopApp() {
  // Makes a second stop harmless, which the destructor relies on when a test has already stopped
  // the app.
  if (!main) return;
  Application::closeAll();
  stage().stage().removeChild(main.get());
  main.reset();
  // Comes before the stage is dropped, since the event loop that finishes the remaining work
  // belongs to the stage.
  settle();
  stage_.reset();
  // A new process knows nobody until it signs in.
  UserService::currentUser = orvo::platform::value::Value::null();
  orvo::framework::system::Theme::reset();
}

// Lets the app come to rest. Three frames give fresh input time to start its calls, the middle
// loop waits until no HTTP call is active, and three more frames let the results reach the screen.
// The wait ends after 5000 steps without an error, so a hung call shows up in the caller's next
// check.
void SignInRoad::settle() {
  if (!stage_) return;
  constexpr double kFrameMs = 16;
  auto step = [&] {
    stage_->advance(kFrameMs);
    // The app's clock is virtual but the server works in real time, so each 16 ms frame also
    // yields 2 ms of it. The full 5000 steps make 80 s for the app and at least 10 s of real
    // waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  };
  auto& http = orvo::platform::net::HttpClient::forLoop(stage_->loop());
  for (int i = 0; i < 3; ++i) step();
  for (int i = 0; http.activeCount() > 0 && i < 5000; ++i) step();
  for (int i = 0; i < 3; ++i) step();
}

// Changes all memberships of that user at once; an unknown number matches no row and passes
// silently.
void SignInRoad::setState(const char* mobile, const std::string& state) {
  server_->database().transaction([&](orvo::server::db::Connection& c) {
    c.prepare(
         "UPDATE memberships SET state = ?1 WHERE user_id = (SELECT id FROM users WHERE mobile "
         "= ?2)")
        .bind(1, state)
        .bind(2, std::string_view(mobile))
        .run();
  });
}

void SignInRoad::dropTeacherRecord(const char* mobile) {
  server_->database().transaction([&](orvo::server::db::Connection& c) {
    c.prepare("UPDATE users SET info_id = NULL WHERE mobile = ?1")
        .bind(1, std::string_view(mobile))
        .run();
  });
}

void SignInRoad::execute(const std::string& sql) {
  server_->database().transaction([&](orvo::server::db::Connection& c) { c.execute(sql); });
}

std::string SignInRoad::one(const std::string& sql) {
  std::string out;
  server_->database().transaction([&](orvo::server::db::Connection& c) {
    auto q = c.prepare(sql);
    // Only the first column of the first row counts. SQL NULL comes back as the text "NULL", while
    // no row at all gives an empty string, the same as an empty value.
    if (q.step()) out = q.isNull(0) ? "NULL" : q.text(0);
  });
  return out;
}

std::string SignInRoad::lastCode(const std::string& mobile) const {
  std::ifstream in(server_->sms().file());
  std::string code;
  // A line holds day, time, number and code, split at white space. Reading to the end lets a later
  // code replace an earlier one; an unknown number or an unreadable file gives an empty string.
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string day, time, to, sent;
    words >> day >> time >> to >> sent;
    if (to == mobile) code = sent;
  }
  return code;
}

std::vector<std::string> SignInRoad::logLines() const {
  std::lock_guard lock(logMutex_);
  return log_;
}

// Counts since the server was built, not since the last startApp(), so tests compare two readings
// instead of expecting a fixed number.
int SignInRoad::callsReceived() const {
  std::lock_guard lock(logMutex_);
  int n = 0;
  for (const auto& line : log_)
    if (line.find("/amf3") != std::string::npos) ++n;
  return n;
}

std::shared_ptr<UIComponent> SignInRoad::topPage() const {
  auto stack = Application::current();
  return stack ? stack->getLastChild() : nullptr;
}

int SignInRoad::stackCount() const {
  return Applications::current() ? Applications::current()->numChildren() : 0;
}

namespace {

std::vector<std::shared_ptr<Label>> panelLabels(bool buttons) {
  std::vector<std::shared_ptr<Label>> out;
  Alert* alert = Alert::global();
  if (!alert || !alert->panel()) return out;
  const auto& panel = alert->panel();
  for (int i = 0; i < panel->numChildren(); ++i) {
    auto label = std::dynamic_pointer_cast<Label>(panel->getChildAt(i));
    // The message is the label bound to "content". Comparing that test with `buttons` turns the
    // choice around: false keeps only the message, true keeps each other label.
    if (label && (label->valueField() == u"content") != buttons) out.push_back(label);
  }
  return out;
}

}  // namespace

std::u16string SignInRoad::alertText() const {
  const auto message = panelLabels(false);
  return message.empty() ? u"" : message.front()->getText();
}

std::vector<std::u16string> SignInRoad::alertButtons() const {
  std::vector<std::u16string> out;
  for (const auto& b : panelLabels(true)) out.push_back(b->getText());
  return out;
}

std::shared_ptr<Label> SignInRoad::alertButton(std::u16string_view label) const {
  for (const auto& b : panelLabels(true))
    if (b->getText() == label) return b;
  return nullptr;
}

// Taps at the button's place on the stage, so unlike press() it depends on the button being
// visible and reachable.
void SignInRoad::pressAlert(std::u16string_view label) {
  auto button = alertButton(label);
  if (!button) throw std::runtime_error("no such alert button");
  tap(*button);
}

void SignInRoad::press(const UIComponent& ui) {
  // The handler runs without any hit test, which also reaches controls scrolled out of view. The
  // cast is needed because running an event isn't const.
  const_cast<UIComponent&>(ui).executeEvent(ui.click());
  settle();
}

namespace {

// The first picture below `ui`, depth first.
std::shared_ptr<orvo::framework::component::Image> firstImage(const UIComponent& ui) {
  // A child is tested before its own descendants, and `ui` itself is never a candidate.
  for (int i = 0; i < ui.numChildren(); ++i) {
    auto child = std::dynamic_pointer_cast<UIComponent>(ui.getChildAt(i));
    if (!child) continue;
    if (auto image = std::dynamic_pointer_cast<orvo::framework::component::Image>(child))
      return image;
    if (auto found = firstImage(*child)) return found;
  }
  return nullptr;
}

}  // namespace

void SignInRoad::pickFromAlbum(const UIComponent& tile, uint32_t argb) {
  const auto png =
      orvo::platform::image::ImageCodec::encodePng(orvo::platform::image::Bitmap(120, 90, argb))
          .bytes;
  // Emptied first so that the album holds a single picture, as the first image found in the picker
  // is the one pressed.
  std::filesystem::remove_all(albumFolder());
  std::filesystem::create_directories(albumFolder());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the app lists the album.
  std::ofstream(albumFolder() / "picture.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  press(tile);
  auto* sheets = orvo::framework::system::PopUpWindow::global();
  auto sheet = sheets ? sheets->currentPop() : nullptr;
  if (!sheet) throw std::runtime_error("no picture sheet");
  for (int i = 0; i < sheet->numChildren(); ++i) {
    auto choice = std::dynamic_pointer_cast<Label>(sheet->getChildAt(i));
    if (choice && choice->getText() == u"从手机相册选择") press(*choice);
  }
  // If no label matched above, nothing was pressed, and the mistake comes to light here as a
  // missing picture.
  auto picker = orvo::framework::system::PopUp::currentPop();
  auto picture = picker ? firstImage(*picker) : nullptr;
  if (!picture) throw std::runtime_error("no album picture");
  press(*picture);
}

std::u16string SignInRoad::takeAlert() {
  // Read before the press, because dismissing the alert takes its text away. An alert with text
  // but no 确定 button makes pressAlert() throw.
  const std::u16string text = alertText();
  if (!text.empty()) pressAlert(u"确定");
  return text;
}

void SignInRoad::tap(const UIComponent& ui) {
  // The centre in the control's own coordinates, (50, 20) for one of 100 by 40, is converted to
  // stage coordinates, so scrolling and nesting are accounted for.
  const auto p = ui.localToGlobal({ui.width() / 2, ui.height() / 2});
  stage().tap(p.x, p.y);
  settle();
}

void SignInRoad::typeInto(const UIComponent& field, const std::u16string& text) {
  // The tap gives the field the focus; type() names no target and sends the text to the stage.
  tap(field);
  stage().type(text);
  stage().advance(0);
}

std::u16string SignInRoad::rootUrl() const { return main ? main->rootUrl() : u""; }

void SignInRoad::signIn(const std::u16string& number, const std::u16string& password) {
  auto login = std::dynamic_pointer_cast<orvo::teacher::user::Login>(topPage());
  if (!login) throw std::runtime_error("the sign-in page is not on top");
  // An empty argument leaves its field as it is, so a test can submit what the page filled in
  // itself. Whether the sign-in worked isn't checked here.
  if (!number.empty()) typeInto(*login->username(), number);
  if (!password.empty()) typeInto(*login->password(), password);
  tap(*login->loginLabel());
}

void SignInRoad::startSignedIn(const char* mobile) {
  startApp();
  const std::string number(mobile);
  const std::string password(kPassword);
  // Widening char by char is right for ASCII only, which suits a mobile number's digits.
  signIn(std::u16string(number.begin(), number.end()),
         std::u16string(password.begin(), password.end()));
  // signIn() returns after a refusal too, so the user it should have set is the proof of success.
  if (UserService::currentUser.isNullish()) throw std::runtime_error("the sign-in failed");
}

void SignInRoad::push(const std::shared_ptr<UIComponent>& page) {
  auto stack = Application::current();
  if (!stack) throw std::runtime_error("no page stack");
  stack->addPage(page);
  settle();
}

void SignInRoad::keepShot(const std::string& name) {
  // Writes nothing unless the variable names a folder, so ordinary runs leave no pictures behind.
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage().writePng(std::string(keep) + "/" + name + ".png");
}
