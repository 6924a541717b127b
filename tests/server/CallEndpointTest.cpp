/*
 * Runs calls over HTTP against a server whose method table holds small test methods, and checks
 * what surrounds a method: decoding the envelope, checking arguments, the transaction, encoding
 * the answer and logging. The fixture registers the methods, starts the harness and creates a
 * notes table; methods that insert a note and then fail show through the row count whether their
 * writes were undone. Well-formed calls go through the call helpers, while damaged bodies are
 * posted as raw bytes or over plain sockets. Tests that disturb the server end by checking that an
 * ordinary echo still works.
 */
#include "server/rpc/CallEndpoint.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "ServerHarness.h"
#include "platform/amf3/Amf3.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/session/SessionStore.h"

using namespace orvo::server;
using orvo::platform::value::Array;
using orvo::platform::value::ByteArray;
using orvo::platform::value::Date;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;

namespace {

// Counts the rows in a transaction of its own, outside the calls under test, so it sees what those
// calls left behind and not their uncommitted work.
int64_t noteCount(db::Database& db) {
  int64_t n = 0;
  db.transaction([&n](db::Connection& c) {
    auto q = c.prepare("SELECT count(*) FROM test_notes");
    q.step();
    n = q.int64(0);
  });
  return n;
}

// Writes through the call's own database handle, so the insert belongs to that call and shares its
// fate when the method later refuses or throws.
void addNote(rpc::CallContext& ctx, const Value& text) {
  ctx.db().prepare("INSERT INTO test_notes (text) VALUES (?)").bind(1, text.toUtf8()).run();
}

// A server with a few methods that show what the endpoint does around them.
class CallEndpointTest : public ::testing::Test {
 protected:
  // Each entry gives class path, method name, a flag that is false throughout here, the argument
  // kinds and the handler. An argument kind may carry two more flags: the first lets the argument
  // be null, the second lets it be left off.
  void SetUp() override {
    auto& m = harness.methods();
    m.add(
        {u"test.Echo", u"echo", false, {{ArgKind::Any}}, [](rpc::CallContext&, const Array& args) {
           return CallAnswer::ok(args.at(0));
         }});
    // Takes any value and answers without data. The self-referring envelope needs this: echoing
    // its argument would put the cycle into the reply as well.
    m.add({u"test.Echo", u"drop", false, {{ArgKind::Any}}, [](rpc::CallContext&, const Array&) {
             return CallAnswer::ok();
           }});
    // Carries data and a warning together, so a test can tell that a warning does not replace the
    // data the way an error does.
    m.add({u"test.Echo", u"warn", false, {}, [](rpc::CallContext&, const Array&) {
             return CallAnswer::okWithWarning(Value(5), u"小心");
           }});
    m.add({u"test.Notes",
           u"add",
           false,
           {{ArgKind::Text}},
           [](rpc::CallContext& ctx, const Array& args) {
             addNote(ctx, args.at(0));
             return CallAnswer::ok(Value(true));
           }});
    // Refuses by returning a failure after the insert. No exception is involved, so the rollback
    // has to follow from the answer itself.
    m.add({u"test.Notes",
           u"addThenRefuse",
           false,
           {{ArgKind::Text}},
           [](rpc::CallContext& ctx, const Array& args) {
             addNote(ctx, args.at(0));
             return CallAnswer::fail(u"不行");
           }});
    // The return type is spelled out because the body has no return statement; without it the
    // lambda would be deduced as returning void. The exception text includes the argument so that
    // a test can search the log for it.
    m.add({u"test.Notes",
           u"addThenThrow",
           false,
           {{ArgKind::Text}},
           [](rpc::CallContext& ctx, const Array& args) -> CallAnswer {
             addNote(ctx, args.at(0));
             throw std::runtime_error("secret argument " + args.at(0).toUtf8());
           }});
    // The handler itself succeeds, but a function is a value the reply cannot carry. The failure
    // therefore comes after the handler has returned, and the note must still not be stored.
    m.add({u"test.Notes",
           u"addThenAnswerAFunction",
           false,
           {{ArgKind::Text}},
           [](rpc::CallContext& ctx, const Array& args) {
             addNote(ctx, args.at(0));
             return CallAnswer::ok(Value(orvo::platform::value::makeFunction([] {})));
           }});
    // The fourth argument may be null and the fifth may be left off, so four or five arguments are
    // accepted. Answering the argument count shows what the handler received: a call with four
    // arguments answers 4, so the missing one is not filled in.
    m.add({u"test.Kinds",
           u"typed",
           false,
           {{ArgKind::Integer},
            {ArgKind::Text},
            {ArgKind::Record},
            {ArgKind::List, true},
            {ArgKind::Bytes, false, true}},
           [](rpc::CallContext&, const Array& args) {
             return CallAnswer::ok(Value(static_cast<int32_t>(args.size())));
           }});
    m.add({u"test.Lists",
           u"reverse",
           false,
           {{ArgKind::List}},
           [](rpc::CallContext&, const Array& args) {
             // The items are copied into a local vector before the reversal, so the argument's own
             // list keeps its order.
             auto items = rpc::ArrayCollection::itemsOf(args.at(0))->items;
             std::reverse(items.begin(), items.end());
             return CallAnswer::ok(rpc::ArrayCollection::of(Array::make(items)));
           }});
    // Fills the array with a pattern the client can recompute: byte i is i * 7 modulo 256, so byte
    // 36 is 252 and byte 37 wraps to 3. A lost, repeated or shifted stretch of the answer shows up
    // as wrong bytes.
    m.add({u"test.Bytes",
           u"make",
           false,
           {{ArgKind::Integer}},
           [](rpc::CallContext&, const Array& args) {
             std::vector<uint8_t> bytes(static_cast<size_t>(args.at(0).toNumber()));
             for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
             return CallAnswer::ok(Value(ByteArray::make(std::move(bytes))));
           }});
    // Answers the record id as a double, because ids such as 1e12 do not fit a 32-bit integer.
    m.add({u"test.Record", u"auid", false, {}, [](rpc::CallContext& ctx, const Array&) {
             return CallAnswer::ok(Value(static_cast<double>(ctx.auid())));
           }});
    // The methods are in the table before the server starts, and the notes table is created
    // through the running server's database before a test makes its first call.
    harness.start();
    harness.server().database().transaction([](db::Connection& c) {
      c.execute("CREATE TABLE test_notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
    });
  }

  // Expects HTTP status 200 even where the call is refused: a refusal travels as the error of a
  // reply that still decodes. With no HTTP answer it records a failure and returns an empty reply
  // instead of reading a missing result.
  calls::Reply call(const Value& envelope) {
    auto res = harness.postCall(calls::encode(envelope));
    EXPECT_TRUE(res);
    if (!res) return {};
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/x-amf");
    const auto reply = calls::decode(res->body);
    EXPECT_TRUE(reply.decoded);
    return reply;
  }
  calls::Reply call(const std::u16string& cls, const std::u16string& method,
                    std::vector<Value> args) {
    return call(Value(calls::envelope(cls, method, std::move(args))));
  }

  // Whether the server still answers a good call.
  void expectServing() {
    // Uses a fresh, well-formed call, so it fails if an earlier body or connection left the server
    // stuck or stopped.
    const auto reply = call(u"test.Echo", u"echo", {Value(u"still here")});
    EXPECT_TRUE(reply.error.isNull());
    EXPECT_EQ(reply.data.toUtf8(), "still here");
  }

  ServerHarness harness;
};

// Covers the three outcomes: data alone, data with a warning, and an error with null data.
TEST_F(CallEndpointTest, AnswersDataWarningAndErrorInOneReplyRecord) {
  auto ok = call(u"test.Echo", u"echo", {Value(Record::make({{u"a", Value(1)}}))});
  EXPECT_TRUE(ok.error.isNull());
  EXPECT_TRUE(ok.warning.isNull());
  EXPECT_EQ(ok.data.get(u"a").asInt(), 1);

  auto warned = call(u"test.Echo", u"warn", {});
  EXPECT_TRUE(warned.error.isNull());
  EXPECT_EQ(warned.warning.toUtf8(), "小心");
  EXPECT_EQ(warned.data.asInt(), 5);

  auto refused = call(u"test.Notes", u"addThenRefuse", {Value(u"x")});
  EXPECT_EQ(refused.errorText(), "不行");
  EXPECT_TRUE(refused.data.isNull());
}

// An empty class name encodes an anonymous object and the other a typed one; the endpoint must
// read the same fields from both.
TEST_F(CallEndpointTest, TypedAndAnonymousEnvelopesAreTheSame) {
  for (const std::u16string& className : {std::u16string(), std::u16string(u"CallEnvelope")}) {
    auto e = calls::envelope(u"test.Echo", u"echo", {Value(7)}, className);
    const auto reply = call(Value(e));
    EXPECT_TRUE(reply.error.isNull()) << reply.errorText();
    EXPECT_EQ(reply.data.asInt(), 7);
  }
}

// The ids arrive as integers (0 and 42), as a double beyond 32 bits (1e12) and as null. Null
// counts as no id, so the handler sees 0.
TEST_F(CallEndpointTest, RecordIdsComeAsIntegersOrWholeDoubles) {
  for (const Value& id : {Value(0), Value(42), Value(1e12), Value::null()}) {
    auto e = calls::envelope(u"test.Record", u"auid", {});
    e->set(u"auid", id);
    const auto reply = call(Value(e));
    EXPECT_TRUE(reply.error.isNull()) << reply.errorText();
    EXPECT_EQ(reply.data.asDouble(), id.isNull() ? 0 : id.asDouble());
  }
}

// The bodies range from bytes that do not decode, through values that are not a record, to records
// with one field missing or of the wrong kind. They share one error text, and since the target
// method would insert a note, a row count of zero proves it never ran.
TEST_F(CallEndpointTest, BodiesThatAreNoEnvelopeAnswerAnErrorAndChangeNothing) {
  const std::string good =
      calls::encode(Value(calls::envelope(u"test.Notes", u"add", {Value(u"n")})));
  // Builds a fresh valid envelope, applies one change and encodes it. Each such case thus differs
  // from a good call in a single field, and that field must be the reason for the refusal.
  auto with = [](auto change) {
    auto e = calls::envelope(u"test.Notes", u"add", {Value(u"n")});
    change(*e);
    return calls::encode(Value(e));
  };
  struct Case {
    const char* name;
    std::string body;
  } cases[] = {
      {"empty", ""},
      {"one marker byte", std::string(1, '\x0a')},
      {"not AMF3 at all", "GET / HTTP/1.1\r\n\r\n"},
      {"a bad type marker", std::string("\x7f\x01\x02", 3)},
      {"two values", good + good},
      {"a text", calls::encode(Value(u"orvo.teacher.user.UserService"))},
      {"an array", calls::encode(Value(Array::of({Value(1)})))},
      {"a number", calls::encode(Value(3))},
      {"null", calls::encode(Value::null())},
      {"a byte array", calls::encode(Value(ByteArray::make({1, 2, 3})))},
      {"no class path", with([](Record& r) { r.remove(u"classPath"); })},
      {"an empty class path", with([](Record& r) { r.set(u"classPath", Value(u"")); })},
      {"a numeric class path", with([](Record& r) { r.set(u"classPath", Value(5)); })},
      {"no method name", with([](Record& r) { r.remove(u"methodName"); })},
      {"a null method name", with([](Record& r) { r.set(u"methodName", Value::null()); })},
      {"no args", with([](Record& r) { r.remove(u"args"); })},
      {"args as a record", with([](Record& r) { r.set(u"args", Value(Record::make())); })},
      {"args as a text", with([](Record& r) { r.set(u"args", Value(u"n")); })},
      {"a text record id", with([](Record& r) { r.set(u"auid", Value(u"12")); })},
      {"a fractional record id", with([](Record& r) { r.set(u"auid", Value(1.5)); })},
      {"an infinite record id", with([](Record& r) { r.set(u"auid", Value(HUGE_VAL)); })},
  };
  // The bodies are posted raw, so the trace name is what tells a failing case apart. The checks on
  // the answer and its decoding are ASSERTs because the lines after them read the result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = harness.postCall(c.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto reply = calls::decode(res->body);
    ASSERT_TRUE(reply.decoded);
    EXPECT_EQ(reply.errorText(), "请求格式错误");
    EXPECT_TRUE(reply.data.isNull());
  }
  EXPECT_EQ(noteCount(harness.server().database()), 0);
  expectServing();
}

// Cuts the encoded envelope at each length from 0 up to one byte short of the whole. The nested
// record, with non-ASCII text, an array and a double, makes the cuts fall inside many kinds of
// value, and none of them may be taken as a complete envelope.
TEST_F(CallEndpointTest, EveryTruncationOfAGoodEnvelopeAnswersAnError) {
  auto big = Record::make(
      {{u"name", Value(u"某某学生")}, {u"scores", Value(Array::of({Value(1), Value(2.5)}))}});
  const std::string good =
      calls::encode(Value(calls::envelope(u"test.Notes", u"add", {Value(u"note"), Value(big)})));
  for (size_t keep = 0; keep < good.size(); ++keep) {
    auto res = harness.postCall(good.substr(0, keep));
    ASSERT_TRUE(res) << keep;
    ASSERT_EQ(res->status, 200) << keep;
    const auto reply = calls::decode(res->body);
    ASSERT_TRUE(reply.decoded) << keep;
    ASSERT_FALSE(reply.error.isNull()) << keep;
  }
  EXPECT_EQ(noteCount(harness.server().database()), 0);
  expectServing();
}

// Sends a 3 MiB byte array under a form type, the AMF type and an empty type. Comparing the echoed
// bytes shows that the body was neither parsed as a form nor cut short.
TEST_F(CallEndpointTest, LargeCallsPassWhateverContentTypeTheyCarry) {
  // libcurl labels a raw post as a form unless told otherwise; the body is still one envelope.
  auto picture = ByteArray::make(std::vector<uint8_t>(3 * 1024 * 1024, 0xAB));
  const std::string body =
      calls::encode(Value(calls::envelope(u"test.Echo", u"echo", {Value(picture)})));
  for (const char* type : {"application/x-www-form-urlencoded", "application/x-amf", ""}) {
    SCOPED_TRACE(type);
    auto res = harness.api().Post("/amf3?uid=0.5", body, type);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto reply = calls::decode(res->body);
    ASSERT_TRUE(reply.decoded);
    EXPECT_TRUE(reply.error.isNull()) << reply.errorText();
    ASSERT_TRUE(reply.data.isBytes());
    EXPECT_EQ(reply.data.asBytes()->bytes, picture->bytes);
  }
  // A multipart body is no envelope: an error reply or a refusal, and the server goes on.
  auto multipart =
      harness.api().Post("/amf3", body.substr(0, 1000), "multipart/form-data; boundary=b");
  // No HTTP answer at all is accepted too. If there is one, it must be an HTTP error status or the
  // usual format error.
  if (multipart) {
    EXPECT_TRUE(multipart->status >= 400 ||
                calls::decode(multipart->body).errorText() == "请求格式错误");
  }
  expectServing();
}

// An unknown class and an unknown method of a known class give the same text, with the path and
// method joined by a dot.
TEST_F(CallEndpointTest, UnknownMethodsAnswerAnErrorNamingThem) {
  EXPECT_EQ(call(u"test.Nowhere", u"echo", {}).errorText(), "未知的服务方法：test.Nowhere.echo");
  EXPECT_EQ(call(u"test.Echo", u"nothing", {}).errorText(), "未知的服务方法：test.Echo.nothing");
  // A long name is not echoed whole.
  const auto reply = call(std::u16string(5000, u'a'), u"m", {});
  // The 5000-letter class path would take 5000 bytes if repeated in full; the bound of 400 bytes
  // counts the fixed wording as well.
  EXPECT_LT(reply.errorText().size(), 400u);
}

// Runs the five-argument method through accepted and refused lists. The count is checked with its
// range, 4 to 5, and a wrong kind is reported by its position counted from 1. The value
// 4294967296.0 is 2 to the power 32, so a whole double passes as an integer even beyond 32 bits,
// while 2.5 and the text "3" do not.
TEST_F(CallEndpointTest, ArgumentsOfTheWrongKindsAnswerAnErrorNamingTheFirst) {
  const Value rec(Record::make());
  const Value list(Array::of({Value(1)}));
  const Value bytes(ByteArray::make({1}));
  struct Case {
    const char* name;
    std::vector<Value> args;
    const char* error;  // null: accepted
  } cases[] = {
      {"all five", {Value(3), Value(u"t"), rec, list, bytes}, nullptr},
      {"optional left off", {Value(3), Value(u"t"), rec, list}, nullptr},
      {"nullable null", {Value(3), Value(u"t"), rec, Value::null()}, nullptr},
      {"whole double as integer", {Value(4294967296.0), Value(u"t"), rec, list}, nullptr},
      {"app list as list",
       {Value(3), Value(u"t"), rec, rpc::ArrayCollection::of(Array::make())},
       nullptr},
      {"typed record as record",
       {Value(3), Value(u"t"),
        [] {
          auto r = Record::make();
          r->setClassName(u"orvo.plim.backstage.course.Course");
          return Value(r);
        }(),
        list},
       nullptr},
      {"too few", {Value(3), Value(u"t")}, "参数个数错误：应为4至5个，收到2个"},
      {"too many",
       {Value(3), Value(u"t"), rec, list, bytes, Value(1)},
       "参数个数错误：应为4至5个，收到6个"},
      {"text as integer", {Value(u"3"), Value(u"t"), rec, list}, "参数错误：第1个参数应为整数"},
      {"fraction as integer", {Value(2.5), Value(u"t"), rec, list}, "参数错误：第1个参数应为整数"},
      {"number as text", {Value(3), Value(4), rec, list}, "参数错误：第2个参数应为文本"},
      {"null as text", {Value(3), Value::null(), rec, list}, "参数错误：第2个参数应为文本"},
      {"array as record", {Value(3), Value(u"t"), list, list}, "参数错误：第3个参数应为对象"},
      {"record as list", {Value(3), Value(u"t"), rec, rec}, "参数错误：第4个参数应为列表"},
      {"date as bytes",
       {Value(3), Value(u"t"), rec, list, Value(Date{0})},
       "参数错误：第5个参数应为字节数组"},
  };
  // An accepted case must also answer its own argument count, so five arguments answer 5 and a
  // list without the optional one answers 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reply = call(u"test.Kinds", u"typed", c.args);
    if (c.error) {
      EXPECT_EQ(reply.errorText(), c.error);
    } else {
      EXPECT_TRUE(reply.error.isNull()) << reply.errorText();
      EXPECT_EQ(reply.data.asInt(), static_cast<int>(c.args.size()));
    }
  }
}

// One good call stores a note, then three calls insert and fail by refusal, by exception and by an
// answer that cannot be encoded. One row at the end means each of the three inserts was undone and
// the first was kept. The refusal shows its own text, while the other two give the general
// internal error.
TEST_F(CallEndpointTest, ACallThatFailsChangesNothing) {
  ASSERT_TRUE(call(u"test.Notes", u"add", {Value(u"kept")}).error.isNull());
  EXPECT_EQ(call(u"test.Notes", u"addThenRefuse", {Value(u"a")}).errorText(), "不行");
  EXPECT_EQ(call(u"test.Notes", u"addThenThrow", {Value(u"b")}).errorText(), "服务器内部错误");
  EXPECT_EQ(call(u"test.Notes", u"addThenAnswerAFunction", {Value(u"c")}).errorText(),
            "服务器内部错误");
  EXPECT_EQ(noteCount(harness.server().database()), 1);
  // The exception text held this phrase together with the argument; neither the answer above nor
  // the log may pass it on.
  for (const auto& line : harness.logLines())
    EXPECT_EQ(line.find("secret argument"), std::string::npos) << line;
}

// Sends a wrapped list and expects a wrapped list back. The raw body is searched for the class
// name because decoding alone would not show how the list was named on the wire.
TEST_F(CallEndpointTest, ListsTravelAsTheAppsListType) {
  auto list = rpc::ArrayCollection::of(Array::of({Value(1), Value(u"two"), Value(3)}));
  auto res =
      harness.postCall(calls::encode(Value(calls::envelope(u"test.Lists", u"reverse", {list}))));
  ASSERT_TRUE(res);
  // The reply names the list class on the wire.
  EXPECT_NE(res->body.find("flex.messaging.io.ArrayCollection"), std::string::npos);
  const auto reply = calls::decode(res->body);
  ASSERT_TRUE(reply.decoded);
  const auto items = rpc::ArrayCollection::itemsOf(reply.data);
  // itemsOf alone is not enough here; isInstance makes sure the reply is an instance of the list
  // class.
  ASSERT_TRUE(items && reply.data.isInstance());
  ASSERT_EQ(items->size(), 3u);
  EXPECT_EQ(items->at(0).asInt(), 3);
  EXPECT_EQ(items->at(1).toUtf8(), "two");
}

TEST_F(CallEndpointTest, AnEnvelopeThatRefersToItselfIsAnsweredAndFreed) {
  // Built by hand: an anonymous dynamic object whose "args" is an array holding a reference
  // to the object itself (object reference 0). The sanitizer build finds a leak if the
  // decoded cycle is not broken.
  auto e = calls::envelope(u"test.Echo", u"drop", {Value(1)});
  // The valid envelope is encoded first and then patched, as the cycle is made in the bytes and
  // not in the test's own values. Both patterns are five bytes long, and the array still holds one
  // item, so nothing else in the body has to move.
  std::string body = calls::encode(Value(e));
  // The encoded args array is 09 03 01 04 01: replace its item (04 01, integer 1) by 0a 00
  // (a reference to object 0, the envelope).
  const std::string item("\x09\x03\x01\x04\x01", 5);
  const size_t at = body.find(item);
  // Without this check a changed encoding would go unnoticed until replace was called with an
  // invalid position.
  ASSERT_NE(at, std::string::npos);
  body.replace(at, item.size(), std::string("\x09\x03\x01\x0a\x00", 5));
  auto res = harness.postCall(body);
  ASSERT_TRUE(res);
  const auto reply = calls::decode(res->body);
  ASSERT_TRUE(reply.decoded);
  EXPECT_TRUE(reply.error.isNull()) << reply.errorText();
  expectServing();
}

// Covers a 50 MiB body, a chunked one and one labelled gzip, with expected statuses 413, 411 and
// 415. The server may close the connection while the large body is still being sent, so a missing
// answer is accepted there and the following echo decides.
TEST_F(CallEndpointTest, OversizedAndUnboundedBodiesAreRefusedAndTheServerGoesOn) {
  const std::string huge(50 * 1024 * 1024, 'x');
  auto res = harness.postCall(huge);
  if (res) {
    EXPECT_EQ(res->status, 413);  // unless the server closed on the client mid-send
  }
  expectServing();

  // A chunked body has no length to check before reading it, and a compressed one could
  // grow without bound once inflated: both are refused before any of it is read.
  const std::string chunked = harness.rawExchange(
      "POST /amf3 HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
      "4\r\nabcd\r\n0\r\n\r\n");
  // The first 12 characters are the protocol version and the status code, which leaves the reason
  // phrase out of the comparison.
  EXPECT_EQ(chunked.substr(0, 12), "HTTP/1.1 411") << chunked;
  httplib::Headers gzip{{"Content-Encoding", "gzip"}};
  // These two bytes are the start of a gzip stream and nothing more. The answer must therefore
  // come from the header, as there is nothing to inflate.
  auto compressed = harness.postCall(std::string("\x1f\x8b", 2), gzip);
  ASSERT_TRUE(compressed);
  EXPECT_EQ(compressed->status, 415);
  expectServing();
}

// Holds eight connections open while an ordinary call is made. Even ones stop inside the request
// line after "PO"; odd ones send a full head that promises 100 bytes and then just two. If one
// waiting connection held up the rest, the echo would not be answered.
TEST_F(CallEndpointTest, IdleAndHalfSentConnectionsDoNotStopOthers) {
  std::vector<int> sockets;
  for (int i = 0; i < 8; ++i) {
    const int s = harness.connectRaw(harness.server().port());
    ASSERT_GE(s, 0);
    const char* partial = i % 2 ? "POST /amf3 HTTP/1.1\r\nContent-Length: 100\r\n\r\nab" : "PO";
    // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the whole
    // test process.
    ASSERT_GT(::send(s, partial, std::strlen(partial), MSG_NOSIGNAL), 0);
    sockets.push_back(s);
  }
  expectServing();
  for (int s : sockets) ::close(s);
}

// One HTTP answer read from a raw socket: its head and its body of Content-Length bytes.
std::pair<std::string, std::string> readHttpAnswer(int s) {
  // Reads until the head is complete and the announced number of body bytes has arrived. Until the
  // head is found the length is unknown, so the first half of the loop condition keeps it going. A
  // five-second wait without data, a closed connection or an error ends the loop, and the caller
  // gets what has arrived so far.
  std::string data;
  char piece[65536];
  size_t headEnd = std::string::npos;
  size_t length = 0;
  while (headEnd == std::string::npos || data.size() < headEnd + 4 + length) {
    pollfd p{s, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = ::recv(s, piece, sizeof piece, 0);
    if (n <= 0) break;
    data.append(piece, static_cast<size_t>(n));
    // The search covers all the data so far because the blank line may be split between two reads.
    // It runs until it succeeds once; after that headEnd stays fixed.
    if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
      const size_t at = data.find("Content-Length: ");
      // The name with its colon and space is 16 characters long. A match beyond the head, or none
      // at all, leaves the length at 0.
      if (at < headEnd) length = std::stoul(data.substr(at + 16));
    }
  }
  // Without a complete head the raw data is returned as the head, so the caller's status check can
  // print it.
  if (headEnd == std::string::npos) return {data, {}};
  return {data.substr(0, headEnd), data.substr(headEnd + 4)};
}

// An answer larger than the socket takes at once (the client reads late, through a small
// receive buffer) arrives whole, and the connection then serves its next request.
TEST_F(CallEndpointTest, AnAnswerLargerThanTheSocketTakesArrivesWholeAndTheConnectionGoesOn) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  // Set before connecting, so that the receive window offered from the start is already small and
  // the server cannot hand over the 3 MiB answer in one go.
  const int small = 4096;
  ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(harness.server().port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The first answer has 3 << 20, or 3145728, bytes and the second just 10. Both requests use the
  // same socket, so the second also proves that the connection was left in order after the long
  // answer.
  for (const int size : {3 << 20, 10}) {
    SCOPED_TRACE(size);
    const std::string body =
        calls::encode(Value(calls::envelope(u"test.Bytes", u"make", {Value(size)})));
    const std::string request = "POST /amf3 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    ASSERT_EQ(::send(s, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    // The pause leaves the answer unread for a while, giving the buffers on both sides time to
    // fill so that the server has to wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto [head, answer] = readHttpAnswer(s);
    EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
    const auto reply = calls::decode(answer);
    ASSERT_TRUE(reply.decoded);
    ASSERT_TRUE(reply.data.isBytes());
    const auto& bytes = reply.data.asBytes()->bytes;
    ASSERT_EQ(bytes.size(), static_cast<size_t>(size));
    // Counts the mismatches and checks the sum once; a check per byte could print millions of
    // failures.
    size_t wrong = 0;
    for (size_t i = 0; i < bytes.size(); ++i) wrong += bytes[i] != static_cast<uint8_t>(i * 7);
    EXPECT_EQ(wrong, 0u);
  }
  ::close(s);
}

// Makes one named call and one empty post, then looks for exactly one request line for each. The
// argument text and the uid parameter must not appear in any line.
TEST_F(CallEndpointTest, EachRequestLogsOneLineWithoutArguments) {
  call(u"test.Echo", u"echo", {Value(u"private words")});
  harness.postCall("");
  // A request's line is written once its answer is out, so it may trail the answer.
  const auto lines = harness.waitForLog([](const std::vector<std::string>& lines) {
    // Waits for at least two request lines; the exact count is checked afterwards, so a duplicate
    // line already in the returned log is noticed.
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
             return l.find("POST /amf3") != std::string::npos;
           }) >= 2;
  });
  int calls = 0;
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("private words"), std::string::npos) << line;
    EXPECT_EQ(line.find("uid="), std::string::npos) << line;
    if (line.find("POST /amf3") != std::string::npos) ++calls;
  }
  EXPECT_EQ(calls, 2);
  // Method name, status and a time in ms must stand in the same line; found apart in different
  // lines they do not count.
  bool named = false;
  for (const auto& line : lines)
    named = named || (line.find("POST /amf3 test.Echo.echo 200") != std::string::npos &&
                      line.find("ms") != std::string::npos);
  EXPECT_TRUE(named);
}

}  // namespace
