#include "MediaServer.h"

#include "platform/value/Array.h"
#include "server/db/Database.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"

namespace {

const orvo::server::rpc::MethodRegistration signIn{
    {u"test.Session",
     u"signIn",
     false,
     {},
     [](orvo::server::rpc::CallContext& ctx, const orvo::platform::value::Array&) {
       ctx.db().execute(
           "INSERT OR IGNORE INTO users (id, mobile, name, created_at) VALUES (7, '139', 'a', 0)");
       ctx.signIn(7);
       return orvo::server::rpc::CallAnswer::ok(orvo::platform::value::Value(true));
     }}};

}  // namespace

MediaServer::MediaServer()
    : InProcessServer({"media", kToken, {}}), camera_(root() / "camera"), album_(root() / "album") {
  std::filesystem::create_directories(camera_);
  std::filesystem::create_directories(album_);
  args_ = appArguments();
  args_.push_back("--camera=" + camera_.string());
  args_.push_back("--album=" + album_.string());
  installSettings(args_);
  useAppData();
}

void MediaServer::setCamera(const std::string& source) {
  std::vector<std::string> args;
  for (const auto& a : args_)
    if (a.rfind("--camera=", 0) != 0) args.push_back(a);
  if (!source.empty()) args.push_back("--camera=" + source);
  installSettings(args);
}
