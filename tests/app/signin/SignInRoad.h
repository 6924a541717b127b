#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Main.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/system/Settings.h"
#include "platform/value/Value.h"
#include "server/Settings.h"
#include "server/TaveloServer.h"
#include "server/rpc/MethodTable.h"

namespace orvo::framework::component {
class Label;
class TextInput;
class UIComponent;
}  // namespace orvo::framework::component

// The app headless against a tavelo-server with the demo data on a free loopback port, both
// over fresh folders and sharing one login salt. The app's HTTP runs on real time: settle()
// moves the headless clock frame by frame while the calls are out.
class SignInRoad {
 public:
  static constexpr const char* kSalt = "k3v9q2m8x1z7w";
  static constexpr const char* kPassword = "tavelo123";
  static constexpr const char* kTeacher = "13800000002";
  static constexpr const char* kManager = "13800000001";

  // `server` tweaks the server's settings before it starts (the announced app version);
  // `methods`, when given, fills a method table of the server's own in place of the global
  // one (to record calls).
  explicit SignInRoad(const std::function<void(orvo::server::Settings&)>& server = {},
                      const std::function<void(orvo::server::rpc::MethodTable&)>& methods = {});
  ~SignInRoad();

  // Starts the app as a fresh process would (nobody signed in in memory) in a window of the
  // given size and lets its start-up and sign-in run.
  void startApp(int width = 720, int height = 1280);
  // Ends the app: its screen, every page stack and its connections go; what it stored on the
  // device stays.
  void stopApp();
  void stopServer() { server_->stop(); }
  orvo::server::TaveloServer& server() { return *server_; }
  // The folder of pictures the app's album offers (empty at first).
  std::filesystem::path albumFolder() const { return root_ / "album"; }
  // Installs the app's settings that point it at this server (calls, cloud store, upload
  // token, login salt, album) over the test's environment, with `extra` flags on top.
  void installSettings(const std::vector<std::string>& extra = {});
  // The code of the last SMS the server sent to `mobile`, "" for none.
  std::string lastCode(const std::string& mobile) const;
  void settle();

  // The membership state of the demo account `mobile` in the demo institution.
  void setState(const char* mobile, const std::string& state);
  // Makes the demo account `mobile` one without a teacher record.
  void dropTeacherRecord(const char* mobile);
  // SQL on the server's database: statements, and the first column of a query's first row as
  // text ("" for no row, "NULL" for null).
  void execute(const std::string& sql);
  std::string one(const std::string& sql);
  // Remote calls the server has received so far.
  int callsReceived() const;
  // What the server has logged so far.
  std::vector<std::string> logLines() const;

  std::shared_ptr<orvo::framework::component::UIComponent> topPage() const;
  int stackCount() const;
  // The alert shown: its text ("" for none) and its buttons' labels.
  std::u16string alertText() const;
  std::vector<std::u16string> alertButtons() const;
  void pressAlert(std::u16string_view label);
  // The alert's text ("" for none), the alert then closed with "确定".
  std::u16string takeAlert();

  void tap(const orvo::framework::component::UIComponent& ui);
  // Runs the component's tap handler directly (for parts a tap on the stage cannot reach).
  void press(const orvo::framework::component::UIComponent& ui);
  // Offers one picture of that colour in the album, taps the picture grid's add tile `tile`,
  // chooses "从手机相册选择" and the picture, and lets the upload finish.
  void pickFromAlbum(const orvo::framework::component::UIComponent& tile,
                     uint32_t argb = 0xFF2BA8E0);
  void typeInto(const orvo::framework::component::UIComponent& field, const std::u16string& text);
  // Types into the sign-in page on top and presses "登陆".
  void signIn(const std::u16string& number, const std::u16string& password);
  // Starts the app and signs in on its sign-in page as the demo account `mobile`; the home
  // page comes up.
  void startSignedIn(const char* mobile);
  // Pushes `page` onto the page stack on top and lets its calls settle.
  void push(const std::shared_ptr<orvo::framework::component::UIComponent>& page);
  // Writes the stage's picture as NAME.png into the folder $TAVELO_KEEP_SHOTS names, when set.
  void keepShot(const std::string& name);

  // The app's stage; each start gets a new one, with its own loop and HTTP connections.
  orvo::platform::headless::HeadlessStage& stage() { return *stage_; }
  std::shared_ptr<orvo::Main> main;
  std::u16string rootUrl() const;

 private:
  std::shared_ptr<orvo::framework::component::Label> alertButton(std::u16string_view label) const;

  std::unique_ptr<orvo::platform::headless::HeadlessStage> stage_;
  std::filesystem::path root_;
  // Declared before the server, which holds on to it.
  std::unique_ptr<orvo::server::rpc::MethodTable> methods_;
  std::unique_ptr<orvo::server::TaveloServer> server_;
  orvo::platform::system::Settings previous_;
  mutable std::mutex logMutex_;
  std::vector<std::string> log_;
};
