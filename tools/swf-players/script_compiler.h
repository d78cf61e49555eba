// A compiler from a small ActionScript-like language to AVM1 bytecode, so
// the players' logic is written and read as code rather than as opcodes.
//
// The language: statements `var x = e;`, `x = e;`, `a.b = e;`, `a[i] = e;`,
// `if (e) s else s`, `while (e) s`, `return e;`, `{ ... }`, expression
// statements and `function name(a, b) { ... }` declarations, which define
// the name when they run (no hoisting: define before use). Expressions:
// numbers (decimal, fractions or 0x hex), "strings" or 'strings',
// true, false, null, undefined, names, `function (a) { ... }`, calls,
// `new Name(args)`, members `.x` and `[e]`, unary `!` and `-`, binary
// `* / % + - < > <= >= == != && ||` and `c ? a : b`.
#pragma once

#include "swf_writer.h"

#include <stdexcept>
#include <string>

struct ScriptError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The whole program as the body of one DoAction tag, ended by Stop and End.
// Throws ScriptError naming the line of the first fault.
Bytes CompileScript(const std::string &source);
