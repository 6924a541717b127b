#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/value/Array.h"
#include "server/rpc/CallAnswer.h"

namespace orvo::server::rpc {

class CallContext;

// The kinds an argument of a remote call may be declared with.
enum class ArgKind {
  Any,  // anything, null and undefined included
  Boolean,
  Number,   // an integer or a double
  Integer,  // an integer, or a double holding a whole number (AMF3 sends large ones so)
  Text,
  Date,
  Record,  // an anonymous or typed object
  List,    // a dense array or the app's list type
  Bytes,
};

struct ArgDeclaration {
  ArgKind kind = ArgKind::Any;
  bool nullable = false;  // null (or undefined) is accepted as well
  bool optional = false;  // may be left off; only at the end of the list
};

// A method handler: called with the call's context and its checked arguments. It answers
// data or an error; an exception it throws becomes the error "服务器内部错误" and is logged
// without the arguments. The argument values are emptied once the reply is written, so a
// handler copies what it keeps.
using MethodHandler = std::function<CallAnswer(CallContext&, const platform::value::Array& args)>;

// One remote method: where it is, whether the caller must be signed in, what it takes.
struct MethodDeclaration {
  std::u16string classPath;
  std::u16string methodName;
  bool needsSession = true;
  std::vector<ArgDeclaration> args;
  MethodHandler handler;
};

}  // namespace orvo::server::rpc
