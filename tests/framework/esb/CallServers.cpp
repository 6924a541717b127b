#include "CallServers.h"

#include <stdlib.h>

#include <chrono>
#include <stdexcept>

#include "framework/ArrayList.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/rpc/CallAnswer.h"
#include "server/rpc/CallContext.h"

using orvo::platform::system::Settings;
using orvo::platform::value::Array;
using orvo::platform::value::Value;
using orvo::server::rpc::ArgKind;
using orvo::server::rpc::CallAnswer;
using orvo::server::rpc::CallContext;

namespace {

std::filesystem::path makeTempFolder() {
  // mkdtemp overwrites the X characters in place, so the pattern must be a writable array. The
  // returned pointer refers to that array, and the conversion to a path copies the text before the
  // array goes away.
  char pattern[] = "/tmp/tavelo-esb-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  return made;
}

// The methods a test calls: echo answers its argument, items answers its arguments as a
// list (the collection type), auid the record id it was called with, refuse the error text it is
// given, warn 5 with a warning.
void addTestMethods(orvo::server::rpc::MethodTable& m) {
  m.add({u"test.Echo", u"echo", false, {{ArgKind::Any}}, [](CallContext&, const Array& args) {
           return CallAnswer::ok(args.at(0));
         }});
  m.add({u"test.Echo",
         u"items",
         false,
         {{ArgKind::Any, true, true}, {ArgKind::Any, true, true}, {ArgKind::Any, true, true}},
         [](CallContext&, const Array& args) {
           auto items = Array::make();
           for (size_t i = 0; i < args.size(); ++i) items->push(args.at(i));
           // Client and server share one process and so one table of wire names, where the
           // app's list type holds the collection's name once the app has registered it: the
           // list goes out as the app's type, which writes the same bytes as the server's.
           return CallAnswer::ok(Value(orvo::framework::ArrayList::make(Value(items))));
         }});
  m.add({u"test.Echo", u"auid", false, {}, [](CallContext& ctx, const Array&) {
           return CallAnswer::ok(Value(static_cast<double>(ctx.auid())));
         }});
  m.add({u"test.Echo", u"refuse", false, {{ArgKind::Text}}, [](CallContext&, const Array& args) {
           return CallAnswer::fail(args.at(0).toString());
         }});
  m.add({u"test.Echo", u"warn", false, {}, [](CallContext&, const Array&) {
           return CallAnswer::okWithWarning(Value(5), u"小心");
         }});
}

}  // namespace

// previous_ holds the defaults worked out from the process environment, not the settings installed
// at this moment; the destructor installs those defaults.
CallServers::CallServers()
    : root_(makeTempFolder()), previous_(Settings::defaults(Settings::processEnvironment())) {
  addTestMethods(methods_);
  orvo::server::Settings s;
  s.host = "127.0.0.1";
  // Port 0 lets the system pick a free port, which useServer reads back once the server has
  // started.
  s.port = 0;
  s.cloudPort = 0;
  s.dataFolder = root_ / "server";
  s.uploadToken = "esb-test-upload-token-0123456789";
  server_ = std::make_unique<orvo::server::TaveloServer>(s, methods_, [](const std::string&) {});
  server_->start();

  stub_.Post("/amf3", [this](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& read) {
    StubRequest got;
    got.path = req.path;
    got.uid = req.get_param_value("uid");
    got.hasContentType = req.has_header("Content-Type");
    std::string body;
    // The body arrives in pieces, and returning true asks for the next one.
    read([&body](const char* data, size_t size) {
      body.append(data, size);
      return true;
    });
    got.body.assign(body.begin(), body.end());
    StubAnswer a;
    {
      // `answer` runs with the mutex held, so it must not call requests(), which takes the same
      // mutex. With no `answer` set, the reply is status 200 with an empty body.
      std::lock_guard lock(mutex_);
      requests_.push_back(got);
      if (answer) a = answer(got);
    }
    // The delay comes after the lock is released, so a slow answer holds up neither other requests
    // nor requests().
    if (a.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
    res.status = a.status;
    res.set_content(std::string(a.body.begin(), a.body.end()), "application/x-amf");
  });
  // Binding happens before the thread starts, so the port is known here and a failure can throw
  // while there is no thread to join.
  stubPort_ = stub_.bind_to_any_port("127.0.0.1");
  if (stubPort_ <= 0) throw std::runtime_error("no port for the stand-in endpoint");
  stubThread_ = std::thread([this] { stub_.listen_after_bind(); });
  while (!stub_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  busy = std::make_shared<orvo::framework::system::Busy>();
  busy->sizeChange(720, 1280);
  busy->refresh();
  useServer();
}

CallServers::~CallServers() {
  busy->destory();
  busy.reset();
  loopOwner.reset();
  stub_.stop();
  if (stubThread_.joinable()) stubThread_.join();
  server_.reset();
  Settings::install(previous_);
  // The overload with an error code reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void CallServers::install(int port, double timeoutSeconds) {
  const std::vector<std::string> args = {
      "--server=127.0.0.1:" + std::to_string(port),
      "--http-timeout=" + Value(timeoutSeconds).toUtf8(),
  };
  // The lookup passed here finds nothing, so the two arguments are the only values this function
  // supplies.
  auto parsed = Settings::parse(args, [](std::string_view) { return std::nullopt; });
  if (!parsed.ok()) throw std::runtime_error(parsed.error);
  Settings::install(parsed.settings);
}

void CallServers::useServer(double timeoutSeconds) { install(server_->port(), timeoutSeconds); }

// Port and time-out are set together: a plain useServer() after useStub(0.3) also brings the
// time-out back to 10 seconds.
void CallServers::useStub(double timeoutSeconds) { install(stubPort_, timeoutSeconds); }

std::vector<StubRequest> CallServers::requests() const {
  // The list is copied under the lock, because a request may be added while the test reads.
  std::lock_guard lock(mutex_);
  return requests_;
}

// `done` is asked several times a pass, so it should only look at state. Sleeps last at most 1 ms,
// which lets changes made by other threads be noticed soon. The limit is checked between passes,
// so a long callback can overrun it.
bool CallServers::runUntil(const std::function<bool()>& done, double limitMs) {
  const double end = clock.monotonicMs() + limitMs;
  while (!done() && clock.monotonicMs() < end) {
    const double wait = loop.runDue();
    if (done()) break;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::min(wait, 1.0)));
  }
  return done();
}

void CallServers::runFor(double ms) {
  const double end = clock.monotonicMs() + ms;
  // The limit lies a second past the end time, so the condition normally ends the run: runFor(50)
  // has a limit of 1050 ms.
  runUntil([&] { return clock.monotonicMs() >= end; }, ms + 1000);
}

namespace wire {

// The header byte is the length in UTF-8 bytes shifted left by one, with the low bit set for
// inline text: "auid" gives 0x09 and "密码", six bytes, gives 0x0D. From 64 bytes on the header
// would need a second byte.
std::vector<uint8_t> name(const std::string& utf8) {
  if (utf8.size() >= 64) throw std::logic_error("only short texts");
  std::vector<uint8_t> out(utf8.size() + 1);
  out[0] = static_cast<uint8_t>((utf8.size() << 1) | 1);
  std::copy(utf8.begin(), utf8.end(), out.begin() + 1);
  return out;
}

std::vector<uint8_t> text(const std::string& utf8) {
  std::vector<uint8_t> out = name(utf8);
  out.insert(out.begin(), 0x06);
  return out;
}

// AMF3 integers up to 127 fit in one byte after the marker; 128 would need two.
std::vector<uint8_t> integer(int32_t small) {
  if (small < 0 || small > 127) throw std::logic_error("only small integers");
  return {0x04, static_cast<uint8_t>(small)};
}

std::vector<uint8_t> textArray(const std::vector<std::string>& items) {
  if (items.size() >= 64) throw std::logic_error("only short arrays");
  // The count is packed like a text length, so two items give 0x05. The 0x01 is the empty name
  // that ends the array's named part.
  std::vector<uint8_t> out{0x09, static_cast<uint8_t>((items.size() << 1) | 1), 0x01};
  for (const auto& item : items) {
    const auto v = text(item);
    out.insert(out.end(), v.begin(), v.end());
  }
  return out;
}

// Values are appended as given, so the caller supplies complete encoded bytes, such as 0x01 for
// null or 0x02 for false.
std::vector<uint8_t> object(
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
  // Object marker, inline dynamic traits with no sealed members, the empty class name.
  std::vector<uint8_t> out{0x0A, 0x0B, 0x01};
  for (const auto& [n, v] : members) {
    const auto key = name(n);
    out.insert(out.end(), key.begin(), key.end());
    out.insert(out.end(), v.begin(), v.end());
  }
  out.push_back(0x01);  // the empty name ends the dynamic members
  return out;
}

}  // namespace wire
