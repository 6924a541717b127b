#include "platform/net/HttpClient.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/loop/MainLoop.h"
#include "platform/net/HttpEngine.h"

namespace orvo::platform::net {

namespace {

// The live clients by loop. A client is owned by the wake source it registers on its loop,
// so it goes when the loop goes, and leaves this list then.
std::vector<std::pair<loop::MainLoop*, HttpClient*>>& clients() {
  static std::vector<std::pair<loop::MainLoop*, HttpClient*>> list;
  return list;
}

}  // namespace

HttpClient& HttpClient::forLoop(loop::MainLoop& loop) {
  auto& list = clients();
  auto found =
      std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == &loop; });
  if (found != list.end()) return *found->second;
  std::shared_ptr<HttpClient> client(new HttpClient());
  // The source's callback runs on the loop's thread only, never before the engine is made.
  loop::WakeSource wake = loop.addWakeSource([client] { client->engine_->turn(); });
  try {
    client->engine_ = std::make_shared<HttpEngine>(loop, wake);
  } catch (...) {
    loop.removeWakeSource(wake.id());
    throw;
  }
  list.emplace_back(&loop, client.get());
  return *client;
}

HttpClient& HttpClient::current() {
  loop::MainLoop* loop = loop::MainLoop::current();
  if (!loop) throw std::logic_error("HTTP needs a main loop");
  return forLoop(*loop);
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  // The loop is being destroyed: it is not touched again.
  std::erase_if(clients(), [this](const auto& e) { return e.second == this; });
}

HttpTransfer HttpClient::send(HttpRequest request, HttpCallbacks callbacks) {
  const uint64_t id = engine_->start(std::move(request), std::move(callbacks));
  return HttpTransfer(engine_, id);
}

size_t HttpClient::activeCount() const { return engine_->activeCount(); }

}  // namespace orvo::platform::net
