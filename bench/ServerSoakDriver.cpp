// A soak, slow-client, body-limit and crash driver for tavelo-server: it runs the real
// program on loopback (free ports, a throw-away data folder), drives it as many clients at
// once would, and prints the figures:
//   limits   a 10 GiB Content-Length answered without its body being read
//   slow     200 slow clients (each cut at the request deadline and reopened) while normal
//            calls are timed
//   idle     2,000 idle kept-alive connections while normal calls are timed
//   soak     1,000 clients x 100 calls: failures, latency percentiles, and the server's RSS
//            and open files before and after
//   trait    a 1 MiB body of objects sharing one trait of long sealed names: the answer and
//            the server's peak RSS
//   firststart  200 kills during a first start, each followed by a normal start
//   kills    1,000 kills during writes: integrity, acknowledged writes, leftovers
// Every phase is bounded in count and time and talks to 127.0.0.1 only. It is no timed
// test: run it by hand, `ServerSoakDriver [phase...] [--quick]`.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/amf3/Amf3.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/account/AccountService.h"
#include "server/db/Database.h"
#include "server/files/PrivateFiles.h"

namespace fs = std::filesystem;
using orvo::platform::value::Array;
using orvo::platform::value::ByteArray;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using Clock = std::chrono::steady_clock;

namespace {

// Reads the steady clock, so a change of the system time during a run cannot distort a figure.
double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// ---- the server program -------------------------------------------------------------------

struct ServerProcess {
  // -1 means there is no child to signal or reap. After a start that timed out, the pid stays set,
  // so stop() still ends that child.
  pid_t pid = -1;
  // Taken from the program's log once it listens: `--port 0` leaves the choice of a free port to
  // the system.
  int port = 0;
  fs::path data;
  fs::path log;

  // Starts the program over `data`; answers false when it does not listen within `waitMs`.
  bool start(const fs::path& folder, const std::vector<std::string>& extra = {},
             double waitMs = 10000) {
    data = folder;
    // The log lies beside the data folder, not in it (root/data gives root/data.log), so a walk of
    // the data folder never meets it.
    log = folder.parent_path() / (folder.filename().string() + ".log");
    std::vector<std::string> args = {TAVELO_SERVER_PROGRAM, "--data", data.string(), "--port", "0",
                                     "--cloud-port",        "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    // A log left by an earlier run would name its port.
    std::error_code ignored;
    fs::remove(log, ignored);
    // The child allocates (argv) between fork and exec, which is sound only while no other thread
    // could hold the allocator's lock. The phases therefore call start() with their own threads
    // joined.
    pid = ::fork();
    if (pid == 0) {
      // dup2 makes a copy without the close-on-exec flag: the program keeps its standard error on
      // the log, while `out` itself closes at the exec.
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      ::dup2(out, 2);
      // A runaway server must not take the machine: its address space is capped.
      rlimit memory{8ull << 30, 8ull << 30};
      ::setrlimit(RLIMIT_AS, &memory);
      // The pointers lead into `args`, which must stay unchanged until the exec; execv finds the
      // end of the list by the null pointer.
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    const auto begin = Clock::now();
    // The slash after the digits is part of the pattern, so a line caught half written (":80" of
    // ":8080/") does not match and no shortened port is taken.
    const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+)/)");
    while (msSince(begin) < waitMs) {
      std::ifstream in(log);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      std::smatch m;
      if (std::regex_search(text, m, listening)) {
        port = std::stoi(m[1].str());
        return true;
      }
      int status = 0;
      // A program that ended before listening is reaped here and reported at once, without sitting
      // out the rest of `waitMs`.
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Out of time: the child may still be running and keeps its pid here, so the caller has to
    // stop it.
    return false;
  }
  // Sends the signal and blocks until the process has ended and been reaped, so the caller may
  // reuse or remove the data folder right after. Without a child it does nothing.
  void signal(int sig) {
    if (pid <= 0) return;
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
  }
  void stop() { signal(SIGTERM); }

  // Finds the line that begins with `field` and reads the number after it: "VmRSS:   20480 kB"
  // gives 20480, as stol skips the blanks and stops at the unit. Answers -1 when the process or
  // the line is not there.
  long statusKb(const char* field) const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return -1;
  }
  double rssMiB() const { return static_cast<double>(statusKb("VmRSS:")) / 1024.0; }
  // VmHWM is the highest resident size so far; it only falls back through resetPeak().
  double peakMiB() const { return static_cast<double>(statusKb("VmHWM:")) / 1024.0; }
  // Writing 5 to clear_refs makes Linux set the peak resident size back to the present one, so a
  // later peakMiB() covers only what came after.
  void resetPeak() const { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }
  // Each entry of /proc/<pid>/fd is one open descriptor. If the folder cannot be read, the
  // iterator is at its end from the start and the answer is 0.
  int openFiles() const {
    int n = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
         it != fs::directory_iterator(); ++it)
      ++n;
    return n;
  }
};

// ---- a blocking loopback client ------------------------------------------------------------

int connectTo(int port) {
  // Close-on-exec keeps the driver's sockets out of any server it starts later; an inherited copy
  // would hold the connection open after the driver closed its own.
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(s);
    return -1;
  }
  // Without this, small writes could be held back to be joined with later ones, which would
  // distort the timings and the byte-by-byte sending of the slow clients.
  int yes = 1;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  return s;
}

// send may take only part of the bytes, so the loop goes on with the rest. After false, an unknown
// part may have gone out, and the connection is no longer fit for another request.
bool sendAll(int s, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

struct Answer {
  int status = 0;  // 0: no answer
  std::string head;
  std::string body;
  // The server announced that it closes the connection, so the next call needs a new one.
  bool closes = false;
};

// Reads one answer (headers and a Content-Length body) within `ms`.
Answer readAnswer(int s, int ms) {
  Answer a;
  std::string in;
  // One deadline for the whole answer: bytes that trickle in do not extend it.
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  size_t headerEnd = std::string::npos;
  size_t length = 0;
  char buffer[65536];
  for (;;) {
    // The header is parsed once, when its end first shows up; later rounds only wait for the body.
    if (headerEnd == std::string::npos) {
      headerEnd = in.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        // "HTTP/1.1 " is nine characters long, so the status begins at index 9: "HTTP/1.1 200 OK"
        // gives 200.
        a.status = std::atoi(in.c_str() + 9);
        a.head = in.substr(0, headerEnd);
        std::string head = a.head;
        // Header names may come in any case, so the search runs on a lower-case copy; `head`
        // itself keeps its case because the session cookie is cut from it.
        std::transform(head.begin(), head.end(), head.begin(), ::tolower);
        const auto at = head.find("content-length:");
        // 15 is the length of "content-length:"; stoul skips the blank after it. Without the
        // header the body counts as empty.
        length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
        a.closes = head.find("connection: close") != std::string::npos;
      }
    }
    // The 4 is the blank line "\r\n\r\n". Bytes beyond the announced length are dropped with `in`,
    // so a connection must carry one call at a time.
    if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + length) {
      a.body = in.substr(headerEnd + 4, length);
      return a;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return Answer{};
    pollfd p{s, POLLIN, 0};
    // A time-out or an interrupted wait goes back to the top, where the deadline decides whether
    // to go on.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
    // A connection that ends before the announced body is complete counts as no answer, status 0,
    // even though a header with a status had arrived.
    if (n <= 0) return headerEnd != std::string::npos && length == 0 ? a : Answer{};
    in.append(buffer, static_cast<size_t>(n));
  }
}

std::string encode(const Value& v) {
  const auto bytes = orvo::platform::amf3::Amf3::encode(v);
  return std::string(bytes.begin(), bytes.end());
}

// Packs one remote call as an AMF3 record: the class path, the method and its arguments vary, the
// other fields are the same for every call. The keys are sent as spelled here.
std::string envelope(const std::u16string& classPath, const std::u16string& method,
                     std::vector<Value> args) {
  return encode(Value(Record::make({{u"baseLiraryVersion", Value(u"2014-12-20")},
                                    {u"loginuid", Value::null()},
                                    {u"address", Value(u"")},
                                    {u"auid", Value(0)},
                                    {u"classPath", Value(classPath)},
                                    {u"methodName", Value(method)},
                                    {u"args", Value(Array::make(std::move(args)))},
                                    {u"compression", Value(false)}})));
}

// No Connection header is sent, so under HTTP/1.1 the connection stays open for further calls
// unless the server closes it. The length is counted from `body`, which is binary and may hold
// zero bytes.
std::string callRequest(const std::string& body, const std::string& cookie = {}) {
  std::string r =
      "POST /amf3?uid=0.5 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-amf\r\n";
  if (!cookie.empty()) r += "Cookie: " + cookie + "\r\n";
  return r + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The reply's error text ("" for none), or nullopt when the body is no reply.
std::optional<std::string> replyError(const std::string& body) {
  const auto d = orvo::platform::amf3::Amf3::decode(
      std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
  // Callers must tell three results apart: nullopt (not a reply at all), an empty text (success)
  // and a text (the server refused the call).
  if (!d.ok || !d.value.isRecord()) return std::nullopt;
  const Value error = d.value.get(u"error");
  return error.isNull() ? std::string() : error.toUtf8();
}

// The dictionary call the app makes at every start, before signing in: a real call with a
// database read, sent with the dictionary version the app keeps (see useDictionaryVersion).
std::string normalRequest =
    callRequest(envelope(u"orvo.plim.common.dic.Dic", u"getDic", {Value::null()}));

// Hands out a reference to the shared string that client threads read without a lock, so the
// string may change only while no such thread runs.
const std::string& normalCall() { return normalRequest; }

// Asks for the whole dictionary once, as a first start does, and from then on sends its
// version, as the app does once it has it.
void useDictionaryVersion(int port) {
  const int s = connectTo(port);
  const Answer a = s >= 0 && sendAll(s, normalRequest) ? readAnswer(s, 5000) : Answer{};
  if (s >= 0) ::close(s);
  const auto d = orvo::platform::amf3::Amf3::decode(
      std::span(reinterpret_cast<const uint8_t*>(a.body.data()), a.body.size()));
  // Without a usable reply the first request stays in place, and the normal calls go on asking for
  // the whole dictionary.
  if (!d.ok || !d.value.isRecord()) return;
  const Value version = d.value.get(u"data").get(u"version");
  std::printf(
      "normal call: the dictionary call (%zu bytes for the whole dictionary, then with "
      "its version %s)\n",
      a.body.size(), version.toUtf8().c_str());
  // Replaces the request for all later phases; main does this before the first of them starts its
  // threads.
  normalRequest = callRequest(envelope(u"orvo.plim.common.dic.Dic", u"getDic", {version}));
}

// One normal call on a new connection; answers its time in ms, or -1 when it failed.
double timedNormalCall(int port) {
  // The clock starts before connecting, so the time includes the TCP handshake, unlike the calls
  // of runClients on a kept connection.
  const auto t = Clock::now();
  const int s = connectTo(port);
  if (s < 0) return -1;
  // Only the HTTP status is judged here; runClients also looks at the error text in the reply.
  const bool ok = sendAll(s, normalCall()) && readAnswer(s, 20000).status == 200;
  ::close(s);
  return ok ? msSince(t) : -1;
}

// Takes a copy, since it sorts. The index is p% of the count, capped at the last value: with 200
// values, 50 gives index 100, and 100 gives index 200, capped to 199, the largest. 0 gives the
// smallest; an empty list gives 0.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size())))];
}

// The tally of all phases. One missed figure makes the program end with status 1.
struct Figures {
  int passed = 0;
  int failed = 0;
  void check(bool ok, const std::string& what) {
    std::printf("  [%s] %s\n", ok ? "ok" : "MISSED", what.c_str());
    (ok ? passed : failed)++;
  }
};

fs::path scratch() {
  // mkdtemp writes the real name over the X's, so the pattern has to be a string of its own that
  // can be changed. The caller removes the folder.
  std::string pattern = (fs::temp_directory_path() / "tavelo-soak-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// ---- phases --------------------------------------------------------------------------------

void limits(ServerProcess& server, Figures& f) {
  std::printf("limits: a 10 GiB Content-Length\n");
  const double rssBefore = server.rssMiB();
  // Both ways a client can announce a body: sending it straight away, or first asking leave with
  // Expect.
  for (const bool expect : {false, true}) {
    double worst = 0;
    int status = 0;
    for (int i = 0; i < 10; ++i) {
      const int s = connectTo(server.port);
      const auto t = Clock::now();
      sendAll(s, std::string(
                     "POST /amf3 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10737418240\r\n") +
                     (expect ? "Expect: 100-continue\r\n" : "") + "\r\n");
      // The client goes on sending as if the body followed; the server must not wait for it.
      sendAll(s, std::string(64 * 1024, 'x'));
      const Answer a = readAnswer(s, 5000);
      // The slowest of the ten counts. The time begins after connecting and includes sending the
      // header and the 64 KiB.
      worst = std::max(worst, msSince(t));
      status = a.status;
      ::close(s);
    }
    std::printf("  %s: answered %d, slowest of 10 in %.2f ms\n",
                expect ? "with Expect: 100-continue" : "plain", status, worst);
    f.check(status == 413 && worst < 100, "413 in < 100 ms");
  }
  const double grown = server.rssMiB() - rssBefore;
  std::printf("  server RSS grew by %.1f MiB\n", grown);
  f.check(grown < 16, "nothing of the body was read");
}

void slowClients(ServerProcess& server, Figures& f, int seconds) {
  std::printf("slow: 200 slow clients for %d s\n", seconds);
  std::atomic<bool> done{false};
  std::atomic<int> cuts{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 200; ++i) {
    clients.emplace_back([&, i] {
      // Over 5,000 bytes at 200 ms each would take more than 1,000 s, and the X-Slow header alone
      // 800 s, so no request is completed within a phase of 15 or 60 s.
      const std::string request =
          "POST /amf3 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\nX-Slow: " +
          std::string(4000, 'a' + i % 26) + "\r\n\r\n" + std::string(1000, 'x');
      while (!done) {
        const int s = connectTo(server.port);
        if (s < 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          continue;
        }
        for (char byte : request) {
          // Leaving because the phase is over is not counted as a cut.
          if (done) break;
          // The poll is also the pause between two bytes: it returns 0 after 200 ms of silence,
          // and earlier when the server answers or closes. The outer loop then opens a new
          // connection.
          pollfd p{s, POLLIN, 0};
          // A byte every 200 ms; the server closing (readable with nothing) is the cut.
          if (!sendAll(s, std::string(1, byte)) || ::poll(&p, 1, 200) > 0) {
            ++cuts;
            break;
          }
        }
        ::close(s);
      }
    });
  }
  std::vector<double> times;
  int failures = 0;
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  // Gives the slow clients time to connect, so that the first timed call already meets them.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  while (Clock::now() < end) {
    const double t = timedNormalCall(server.port);
    if (t < 0)
      ++failures;
    else
      times.push_back(t);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Each client looks at `done` before every byte, so it notices the end after about one 200 ms
  // wait and the joins are short.
  done = true;
  for (auto& c : clients) c.join();
  std::printf(
      "  %zu normal calls: median %.2f ms, slowest %.2f ms, %d failed; %d slow clients cut\n",
      times.size(), percentile(times, 50), percentile(times, 100), failures, cuts.load());
  f.check(failures == 0 && percentile(times, 100) < 1000, "a normal call answers in < 1 s");
  // Expects one cut per client for every ten seconds, less one, and at least one: 60 s gives 5 x
  // 200 = 1,000 cuts, 15 s gives 200. The count is the total over all clients.
  f.check(cuts >= 200 * std::max(1, seconds / 10 - 1), "each slow client is cut at the deadline");
}

void idleConnections(ServerProcess& server, Figures& f) {
  std::printf("idle: 2,000 idle kept-alive connections\n");
  std::vector<int> idle;
  // A complete request and answer come first, so the server holds a connection that has done its
  // work and waits for the next request. Any status will do.
  const std::string request = "GET /download?auid=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  for (int i = 0; i < 2000; ++i) {
    const int s = connectTo(server.port);
    // A failed connect, for example at the limit of open files, ends the opening; the count then
    // stays under 2,000 and the figure is missed.
    if (s < 0) break;
    if (sendAll(s, request) && readAnswer(s, 5000).status > 0)
      idle.push_back(s);
    else
      ::close(s);
  }
  std::vector<double> times;
  for (int i = 0; i < 50; ++i) times.push_back(timedNormalCall(server.port));
  std::printf("  %zu connections kept alive; 50 normal calls: median %.2f ms, slowest %.2f ms\n",
              idle.size(), percentile(times, 50), percentile(times, 100));
  // A failed call is in the list as -1, so the smallest time (percentile 0) being at least 0 shows
  // that none failed.
  f.check(idle.size() == 2000 && percentile(times, 0) >= 0 && percentile(times, 100) < 10,
          "a normal call answers in < 10 ms");
  // Closed only after the timing, since the connections must be open while the normal calls run.
  for (int s : idle) ::close(s);
}

// `times` holds successful calls only. `seconds` includes the clients' pauses, so the calls per
// second follow from the pauses too: 1,000 clients pausing 250 ms cannot exceed 4,000 a second.
struct Run {
  std::vector<double> times;
  int failures = 0;
  double seconds = 0;
};

// Each client keeps one connection and makes its calls one after the other, pausing
// `pauseMs` between an answer and its next call (as an app does between screens), the
// clients' starts spread over one pause.
Run runClients(int port, int clients, int calls, int pauseMs) {
  std::atomic<int> failures{0};
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::mutex mutex;
  Run run;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      // Each thread gathers its own times and hands them over once at the end, so the lock never
      // delays a timed call.
      std::vector<double> mine;
      int s = connectTo(port);
      // Counted even when the connect failed; otherwise the starting thread would wait for this
      // client forever.
      ++ready;
      while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Spreads the first calls evenly: with 1,000 clients and a pause of 250 ms, client 500
      // starts 125 ms after the go.
      std::this_thread::sleep_for(std::chrono::milliseconds(c * pauseMs / clients));
      for (int i = 0; i < calls; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        const auto t = Clock::now();
        // Reconnects after a failure or an announced close. The clock already runs, so this call's
        // time includes the connect.
        if (s < 0) s = connectTo(port);
        const Answer a = s < 0 || !sendAll(s, normalCall()) ? Answer{} : readAnswer(s, 20000);
        const auto error = a.status == 200 ? replyError(a.body) : std::nullopt;
        // A call succeeds only with status 200, a reply that decodes and an empty error text.
        if (!error || !error->empty()) {
          ++failures;
          if (s >= 0) ::close(s);
          // The connection is given up after a failure: a late answer still on its way would
          // otherwise be read as the answer to the next call.
          s = -1;
          continue;
        }
        mine.push_back(msSince(t));
        if (a.closes) {
          ::close(s);
          s = -1;
        }
      }
      if (s >= 0) ::close(s);
      std::lock_guard lock(mutex);
      run.times.insert(run.times.end(), mine.begin(), mine.end());
    });
  }
  while (ready < clients) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Begins once every client has tried to connect, so the opening of the connections is not in
  // `seconds`.
  const auto begin = Clock::now();
  go = true;
  for (auto& t : threads) t.join();
  run.seconds = msSince(begin) / 1000.0;
  run.failures = failures;
  return run;
}

void soak(ServerProcess& server, Figures& f, int clients, int calls, int pauseMs) {
  std::printf("soak: %d clients x %d calls, %d ms between a client's calls\n", clients, calls,
              pauseMs);
  std::vector<double> single;
  // The comparison without load: one call after the other, each on a new connection.
  for (int i = 0; i < 200; ++i) single.push_back(timedNormalCall(server.port));
  std::printf("  one client alone: median %.3f ms per call\n", percentile(single, 50));
  // A warm-up of the same shape, then the start figures.
  runClients(server.port, clients, 3, pauseMs);
  // Lets the server drop the warm-up's connections, so the start figures are taken in the same
  // idle state as the end figures.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double rssStart = server.rssMiB();
  const int filesStart = server.openFiles();
  const Run run = runClients(server.port, clients, calls, pauseMs);
  // What the run held goes once its connections are gone.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double rssEnd = server.rssMiB();
  const int filesEnd = server.openFiles();
  std::printf(
      "  %zu calls in %.1f s (%.0f/s), %d failed; p50 %.2f ms, p99 %.2f ms, slowest %.2f ms\n",
      run.times.size(), run.seconds, static_cast<double>(run.times.size()) / run.seconds,
      run.failures, percentile(run.times, 50), percentile(run.times, 99),
      percentile(run.times, 100));
  std::printf("  server RSS %.1f MiB -> %.1f MiB, open files %d -> %d (start: after a warm-up)\n",
              rssStart, rssEnd, filesStart, filesEnd);
  // The number of times is checked as well as the failures: 1,000 x 100 calls must leave 100,000
  // times.
  f.check(run.failures == 0 && static_cast<int>(run.times.size()) == clients * calls, "0 failures");
  f.check(percentile(run.times, 99) < 20, "p99 < 20 ms");
  // Only growth counts: from 50 MiB up to 55 passes, and from 20 open files up to 22. Falling
  // below the start is fine.
  f.check(rssEnd <= rssStart * 1.1 && filesEnd <= filesStart * 1.1,
          "RSS and open files back within 10% of the start");
}

// One array of objects that all share the first one's trait: many long sealed names, each
// object only a null per name on the wire.
std::string traitBody(size_t target) {
  // The names take 256 x (2 + 2,048) = 524,800 bytes, about half of a 1 MiB body; the objects fill
  // the rest.
  constexpr int kNames = 256;
  constexpr int kNameLength = 2048;
  std::string names;
  for (int k = 0; k < kNames; ++k) {
    // The number in front makes the names differ from one another; the padding then brings each to
    // exactly 2,048 bytes.
    std::string name = std::to_string(k) + "_";
    name.resize(kNameLength, 'n');
    // U29 string header: (length << 1) | 1, 2048 needs two bytes.
    const uint32_t header = (static_cast<uint32_t>(name.size()) << 1) | 1;
    // For 2,048 the header is 4097: the upper bits give 0xA0, whose high bit says that another
    // byte follows, and the lower seven give 0x01.
    names.push_back(static_cast<char>(0x80 | (header >> 7)));
    names.push_back(static_cast<char>(header & 0x7F));
    names += name;
  }
  // An object after the first takes a marker, a reference to the trait and one null per name: 258
  // bytes.
  const size_t perObject = 2 + kNames;
  // `target` must be larger than the names, as the subtraction is unsigned. For 1 MiB, 523,776
  // bytes are left, which gives 2,030 objects and a body of 1,048,546 bytes.
  const size_t objects = (target - names.size()) / perObject;
  std::string body;
  // Writes an AMF3 integer of seven bits per byte, high bits first, with the top bit set on all
  // but the last. Three bytes are the most it writes, so `v` must stay below 2^21.
  const auto u29 = [&body](uint32_t v) {
    if (v < 0x80) {
      body.push_back(static_cast<char>(v));
    } else if (v < 0x4000) {
      body.push_back(static_cast<char>(0x80 | (v >> 7)));
      body.push_back(static_cast<char>(v & 0x7F));
    } else {
      body.push_back(static_cast<char>(0x80 | (v >> 14)));
      body.push_back(static_cast<char>(0x80 | ((v >> 7) & 0x7F)));
      body.push_back(static_cast<char>(v & 0x7F));
    }
  };
  body.push_back(0x09);  // array
  // The low bit marks an array given in place, not a reference to an earlier one: 2,030 objects
  // are written as 4061.
  u29(static_cast<uint32_t>(objects << 1) | 1);
  body.push_back(0x01);  // no associative part
  for (size_t i = 0; i < objects; ++i) {
    body.push_back(0x0A);
    // The names go out once. Every later object refers to trait 0, yet still stands for 256
    // members, so a small body describes about 520,000 of them.
    if (i == 0) {
      u29((kNames << 4) | 0x03);  // inline object, inline traits, sealed members only
      body.push_back(0x01);       // anonymous
      body += names;
    } else {
      body.push_back(0x01);  // the trait of the first object
    }
    body.append(kNames, 0x01);  // a null per member
  }
  return body;
}

void trait(ServerProcess& server, Figures& f) {
  const std::string body = traitBody(1024 * 1024);
  std::printf("trait: a %zu-byte body of objects sharing one trait\n", body.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Earlier phases on the same server may have raised the peak; without the reset their memory
  // would count here.
  server.resetPeak();
  const double before = server.peakMiB();
  const int s = connectTo(server.port);
  const auto t = Clock::now();
  const Answer a = sendAll(s, callRequest(body)) ? readAnswer(s, 120000) : Answer{};
  const double took = msSince(t);
  ::close(s);
  const auto error = a.status == 200 ? replyError(a.body) : std::nullopt;
  const double peak = server.peakMiB();
  std::printf("  answered %d \"%s\" in %.0f ms; server peak RSS %.1f MiB (%.1f MiB before)\n",
              a.status, error ? error->c_str() : "(no reply)", took, peak, before);
  // The body is a bare array, not a call record, so the expected outcome is a regular reply with
  // status 200 that carries this error text.
  f.check(error && *error == "请求格式错误", "answered \"请求格式错误\"");
  f.check(peak < 64, "peak RSS under 64 MiB");
}

void firstStarts(Figures& f, int count) {
  std::printf("firststart: %d kills during a first start\n", count);
  // A fixed seed gives the same series of delays in every run.
  std::mt19937 random(12345);
  int startedAgain = 0;
  const fs::path root = scratch();
  for (int i = 0; i < count; ++i) {
    // A new folder each time, since only a start over an absent folder is a first start.
    const fs::path folder = root / ("run" + std::to_string(i));
    ServerProcess first;
    first.data = folder;
    first.log = root / "first.log";
    // Forks here and not through start(), which returns only once the server listens, while this
    // kill has to be able to fall before that.
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int out = ::open(first.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      ::dup2(out, 2);
      ::execl(TAVELO_SERVER_PROGRAM, TAVELO_SERVER_PROGRAM, "--data", folder.c_str(), "--port", "0",
              "--cloud-port", "0", "--demo", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Up to 30 ms, so the kill may hit any step of the start, even the time before the exec.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ServerProcess again;
    if (again.start(folder, {"--demo"}, 5000)) ++startedAgain;
    // Needed after a failed start too: one that timed out still has its process, while for one
    // that exited this does nothing.
    again.stop();
    fs::remove_all(folder);
  }
  fs::remove_all(root);
  std::printf("  the server started again %d times of %d\n", startedAgain, count);
  f.check(startedAgain == count, "the server always starts again");
}

void killsDuringWrites(Figures& f, int count) {
  std::printf("kills: %d kills during writes\n", count);
  std::mt19937 random(54321);
  const fs::path root = scratch();
  const fs::path data = root / "data";
  // The ids of all cycles so far. Each cycle looks all of them up again, so a write that
  // disappears only after a later kill is found as well.
  std::set<int64_t> acknowledged;
  int integrityFailures = 0;
  int lost = 0;
  int leftovers = 0;
  int signInFailures = 0;
  int cycles = 0;
  const std::vector<uint8_t> png = [] {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    b.resize(2048, 0x42);
    return b;
  }();
  // What a start leaves: no temporary file anywhere, and every upload named by a row.
  const auto checkLeftovers = [&] {
    // Opens the server's database from the driver, so it is called only after the server has been
    // stopped.
    orvo::server::db::Database db(data / "tavelo.db");
    std::set<std::string> named;
    db.transaction([&](orvo::server::db::Connection& c) {
      auto q = c.prepare("SELECT stored_name FROM files");
      while (q.step()) named.insert(q.text(0));
    });
    int found = 0;
    for (const auto& e : fs::recursive_directory_iterator(data)) {
      if (orvo::server::files::PrivateFiles::isTemporaryName(e.path().filename().string())) ++found;
      // A row stores the path relative to the files folder ("uploads/<name>"), so the prefix is
      // put before the bare file name to compare them.
      if (e.path().parent_path() == data / "files" / "uploads" &&
          !named.count("uploads/" + e.path().filename().string()))
        ++found;
    }
    return found;
  };
  for (; cycles < count; ++cycles) {
    // Every cycle starts over the same data folder, so each start has to cope with what the
    // previous kill left.
    ServerProcess server;
    if (!server.start(data, {"--demo"})) {
      ++integrityFailures;
      continue;
    }
    std::string salt;
    std::getline(std::ifstream(data / "login-salt"), salt);
    const std::string mobile = "13800000002";
    // The sign-in sends md5(mobile + salt + md5(password)) and not the password; the salt comes
    // from the file in the server's data folder.
    const std::string digest = orvo::server::account::AccountService::md5Hex(
        mobile + salt + orvo::server::account::AccountService::md5Hex("tavelo123"));
    const int s = connectTo(server.port);
    const Answer signedIn =
        s >= 0 && sendAll(s, callRequest(envelope(u"orvo.teacher.user.UserService", u"login",
                                                  {Value(mobile), Value(digest), Value::null()})))
            ? readAnswer(s, 5000)
            : Answer{};
    if (s >= 0) ::close(s);
    const auto at = signedIn.head.find("tavelo_session=");
    // Cuts the pair out of the Set-Cookie line up to the semicolon: "tavelo_session=abc; Path=/"
    // gives "tavelo_session=abc", ready for the Cookie header.
    const std::string cookie =
        at == std::string::npos ? "" : signedIn.head.substr(at, signedIn.head.find(';', at) - at);
    if (cookie.empty()) ++signInFailures;
    // Writes until the kill, which comes at a random time while they run.
    std::atomic<bool> killed{false};
    // Kills after 2 to 42 ms. Until the join, `random` and `server.pid` belong to this thread: the
    // main thread must neither draw a number nor change the pid.
    std::thread killer([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 40000));
      ::kill(server.pid, SIGKILL);
      killed = true;
    });
    const int w = connectTo(server.port);
    const std::string upload =
        callRequest(envelope(u"orvo.plim.BaseInfo", u"uploadLicense",
                             {Value(u".png"), Value(ByteArray::make(png)), Value(u"soak")}),
                    cookie);
    while (!killed && w >= 0) {
      if (!sendAll(w, upload)) break;
      const Answer a = readAnswer(w, 2000);
      // A write without a full answer was never acknowledged. It may or may not be in the
      // database, and either is accepted.
      if (a.status != 200) break;
      const auto d = orvo::platform::amf3::Amf3::decode(
          std::span(reinterpret_cast<const uint8_t*>(a.body.data()), a.body.size()));
      // `data` is the id of the new row in `files`, the value looked up after the kill.
      if (d.ok && d.value.isRecord() && d.value.get(u"data").toNumber() > 0)
        acknowledged.insert(static_cast<int64_t>(d.value.get(u"data").toNumber()));
    }
    if (w >= 0) ::close(w);
    // Joined before the pid is reaped and cleared, so the kill cannot go to a number that no
    // longer belongs to this server.
    killer.join();
    ::waitpid(server.pid, nullptr, 0);
    server.pid = -1;
    {
      // The block ends the driver's own use of the database before the check below starts a server
      // over the same file.
      orvo::server::db::Database db(data / "tavelo.db");
      db.transaction([&](orvo::server::db::Connection& c) {
        auto q = c.prepare("PRAGMA integrity_check");
        if (!q.step() || q.text(0) != "ok") ++integrityFailures;
        auto has = c.prepare("SELECT 1 FROM files WHERE id = ?");
        for (int64_t id : acknowledged) {
          // The statement is used again for each id, and has to be reset before a new value can be
          // bound.
          has.reset();
          has.bind(1, id);
          if (!has.step()) ++lost;
        }
      });
    }
    // Now and then (and at the end), every upload is made older than an hour and a start
    // must leave nothing behind.
    if (cycles % 100 == 99 || cycles + 1 == count) {
      const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
      for (const auto& e : fs::directory_iterator(data / "files" / "uploads"))
        fs::last_write_time(e.path(), old);
      // This start does the clearing up. The server is stopped before the count, so no file it is
      // just writing is taken for a leftover.
      ServerProcess check;
      if (check.start(data, {"--demo"})) {
        check.stop();
        leftovers += checkLeftovers();
      } else {
        ++integrityFailures;
      }
    }
  }
  fs::remove_all(root);
  std::printf(
      "  %d cycles, %zu writes acknowledged: %d lost, %d failed integrity checks or starts,"
      " %d leftovers after a start\n",
      cycles, acknowledged.size(), lost, integrityFailures, leftovers);
  // The writes are counted over the whole run, so there must be at least as many as cycles, one
  // per cycle on average.
  f.check(signInFailures == 0 && acknowledged.size() >= static_cast<size_t>(count),
          "every cycle signed in and wrote");
  f.check(integrityFailures == 0, "integrity_check ok and every start succeeded");
  f.check(lost == 0, "0 acknowledged writes lost");
  f.check(leftovers == 0, "no temporary file or orphan upload older than an hour left");
}

}  // namespace

int main(int argc, char** argv) {
  // Writing to a connection the server has closed must come back as an error, not end the driver.
  // An ignored signal stays ignored across exec, so the servers start with it ignored too.
  std::signal(SIGPIPE, SIG_IGN);
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  // Raises the soft limit to the hard one: the idle phase alone holds 2,000 sockets in the driver.
  // The server inherits the limit and needs as many on its side.
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);

  std::set<std::string> phases;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--quick")
      quick = true;
    else
      phases.insert(argv[i]);
  }
  const auto wanted = [&](const char* phase) { return phases.empty() || phases.count(phase); };
  std::printf("tavelo-server soak driver: %u cores%s\n", std::thread::hardware_concurrency(),
              quick ? " (quick: shorter runs)" : "");
  Figures f;
  // These phases share one server and run in this order, so each one meets it as the previous one
  // left it. The two kill phases start their own servers.
  if (wanted("limits") || wanted("slow") || wanted("idle") || wanted("soak") || wanted("trait")) {
    const fs::path root = scratch();
    ServerProcess server;
    if (!server.start(root / "data", {"--demo"})) {
      std::printf("the server did not start\n");
      return 1;
    }
    useDictionaryVersion(server.port);
    if (wanted("limits")) limits(server, f);
    if (wanted("slow")) slowClients(server, f, quick ? 15 : 60);
    if (wanted("idle")) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      idleConnections(server, f);
      std::this_thread::sleep_for(std::chrono::seconds(6));  // the idle ones close
    }
    if (wanted("soak")) soak(server, f, quick ? 200 : 1000, quick ? 20 : 100, 250);
    if (wanted("trait")) trait(server, f);
    server.stop();
    fs::remove_all(root);
  }
  if (wanted("firststart")) firstStarts(f, quick ? 20 : 200);
  if (wanted("kills")) killsDuringWrites(f, quick ? 50 : 1000);
  std::printf("figures: %d met, %d missed\n", f.passed, f.failed);
  // The exit status lets a script tell a run with missed figures from a good one.
  return f.failed == 0 ? 0 : 1;
}
