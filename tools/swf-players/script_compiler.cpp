/*
 * Compiles the players' script language to AVM1 bytecode in two passes: tokenize() turns the whole
 * source into tokens that carry their line, and Parser descends through statements and
 * expressions. Each parse step returns a finished byte run with its own branches resolved, and its
 * caller splices it in with raw(), so parts can be built out of order, as for an assignment's
 * value or a conditional's branches. Expressions leave their value on the AVM1 stack; statements
 * leave it balanced. Every error throws ScriptError naming the line.
 */
#include "script_compiler.h"

#include "avm1_assembler.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Action codes without data.
enum : unsigned
{
    kAdd = 0x47,
    kSubtract = 0x0b,
    kMultiply = 0x0c,
    kDivide = 0x0d,
    kModulo = 0x3f,
    kLess = 0x48,
    kGreater = 0x67,
    kEquals = 0x49,
    kNot = 0x12,
    kPop = 0x17,
    kDuplicate = 0x4c,
    kGetVariable = 0x1c,
    kSetVariable = 0x1d,
    kGetMember = 0x4e,
    kSetMember = 0x4f,
    kDefineLocal = 0x3c,
    kDefineLocal2 = 0x41,
    kCallFunction = 0x3d,
    kCallMethod = 0x52,
    kNewObject = 0x40,
    kNewMethod = 0x53,
    kReturn = 0x3e,
};

enum class Kind
{
    Name,
    Number,
    String,
    Punct,
    End
};

// number is set only for Number tokens; text holds a name, an operator, a number's spelling or a
// string with its escapes decoded.
struct Token
{
    Kind kind;
    std::string text;
    double number = 0;
    int line = 0;
};

[[noreturn]] void fail(int line, const std::string &what)
{
    throw ScriptError("script line " + std::to_string(line) + ": " + what);
}

std::vector<Token> tokenize(const std::string &src)
{
    std::vector<Token> out;
    int line = 1;
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < src.size() ? src[k] : '\0'; };
    while (i < src.size()) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && at(i + 1) == '/') {
            // Stops at the newline, leaving it to the branch that counts lines.
            while (i < src.size() && src[i] != '\n')
                ++i;
        } else if (c == '/' && at(i + 1) == '*') {
            const std::size_t close = src.find("*/", i + 2);
            if (close == std::string::npos)
                fail(line, "unclosed comment");
            // Newlines inside the comment still count, so later tokens keep their true line.
            for (std::size_t k = i; k < close; ++k)
                line += src[k] == '\n';
            i = close + 2;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
            std::size_t j = i;
            while (std::isalnum(static_cast<unsigned char>(at(j))) || at(j) == '_' || at(j) == '$')
                ++j;
            out.push_back({Kind::Name, src.substr(i, j - i), 0, line});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            char *endp = nullptr;
            // A hex number goes through strtoul; strtod reads decimals with a fraction or an
            // exponent. Either reads at least the leading digit, so j ends past i.
            const bool hex = c == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X');
            const double v = hex ? double(std::strtoul(src.c_str() + i, &endp, 16))
                                 : std::strtod(src.c_str() + i, &endp);
            const std::size_t j = std::size_t(endp - src.c_str());
            out.push_back({Kind::Number, src.substr(i, j - i), v, line});
            i = j;
        } else if (c == '"' || c == '\'') {
            std::string s;
            std::size_t j = i + 1;
            while (j < src.size() && src[j] != c) {
                if (src[j] == '\n')
                    fail(line, "unclosed string");
                if (src[j] == '\\') {
                    // Only \n and \t have a meaning; any other escaped character stands for
                    // itself, so an escaped quote or backslash gives that character. An escape at
                    // the very end reads '\0' and leads to the unclosed-string failure.
                    const char e = at(++j);
                    s += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    s += src[j];
                }
                ++j;
            }
            if (j >= src.size())
                fail(line, "unclosed string");
            out.push_back({Kind::String, s, 0, line});
            i = j + 1;
        } else {
            static const char *const two[] = {"==", "!=", "<=", ">=", "&&", "||"};
            std::string p(1, c);
            // A two-character operator wins over its first character, so "<=" is one token.
            for (const char *t : two)
                if (c == t[0] && at(i + 1) == t[1])
                    p = t;
            // Checked by the first character only, which each two-character operator shares with
            // this set.
            if (std::string("(){}[];,.=+-*/%<>!?:&|").find(c) == std::string::npos)
                fail(line, std::string("unexpected character '") + c + "'");
            out.push_back({Kind::Punct, p, 0, line});
            i += p.size();
        }
    }
    // The End token is the one peek() falls back on past the end.
    out.push_back({Kind::End, "", 0, line});
    return out;
}

// Code fragments are finished, position-independent byte runs, so a parse
// function can return one and its caller can place it anywhere.
class Fragment
{
public:
    Avm1 a;
    // The counter is shared by every Fragment and never reset, so no two labels are named alike; a
    // label only has to be unique in the assembler that resolves it.
    std::string label() { return "L" + std::to_string(m_next++); }
    Bytes done() const { return a.bytes(); }

private:
    static inline int m_next = 0;
};

// What a postfix expression names before it is read or assigned.
struct Ref
{
    enum Type
    {
        Value, // `code` pushes the value
        Var,   // a variable `name`
        Member // `code` pushes the object, `key` the member name
    } type = Value;
    Bytes code;
    Bytes key;
    std::string name;
};

Bytes pushOf(const PushValue &v)
{
    Avm1 a;
    a.push({v});
    return a.bytes();
}

PushValue numberValue(double v)
{
    // 3.0 becomes an int32 push; 2.5 and 2147483648 stay doubles, as does -2147483648, whose
    // magnitude is not below the bound; NaN never equals its floor.
    if (v == std::floor(v) && std::fabs(v) < 2147483648.0)
        return std::int32_t(v);
    return v;
}

class Parser
{
public:
    explicit Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

    Bytes program()
    {
        Fragment f;
        while (peek().kind != Kind::End)
            f.a.raw(statement());
        f.a.stop();
        f.a.end();
        return f.done();
    }

private:
    const Token &peek(std::size_t ahead = 0) const
    {
        // Past the end every look-ahead sees the End token.
        return m_t[std::min(m_pos + ahead, m_t.size() - 1)];
    }
    bool is(const std::string &p, std::size_t ahead = 0) const
    {
        const Token &t = peek(ahead);
        // Keywords are Name tokens, so is("while") matches them; a String token never matches.
        return (t.kind == Kind::Punct || t.kind == Kind::Name) && t.text == p;
    }
    bool accept(const std::string &p)
    {
        if (!is(p))
            return false;
        ++m_pos;
        return true;
    }
    void expect(const std::string &p)
    {
        if (!accept(p))
            fail(peek().line, "expected '" + p + "' before '" + peek().text + "'");
    }
    std::string name()
    {
        const Token &t = peek();
        if (t.kind != Kind::Name)
            fail(t.line, "expected a name before '" + t.text + "'");
        ++m_pos;
        return t.text;
    }

    Bytes statement()
    {
        Fragment f;
        Avm1 &a = f.a;
        if (accept("{")) {
            while (!accept("}")) {
                if (peek().kind == Kind::End)
                    fail(peek().line, "missing '}'");
                a.raw(statement());
            }
        } else if (accept(";")) {
        } else if (accept("var")) {
            const std::string n = name();
            if (accept("=")) {
                // Name, then value, on the stack for either action; inside a function the variable
                // becomes local.
                a.raw(pushOf(n));
                a.raw(expression());
                a.action(m_depth > 0 ? kDefineLocal : kSetVariable);
            } else if (m_depth > 0) {
                a.raw(pushOf(n));
                a.action(kDefineLocal2);
            }
            expect(";");
        } else if (accept("if")) {
            expect("(");
            a.raw(expression());
            expect(")");
            // The condition is negated so that ifTrue skips the then-part when it is false;
            // without else both labels fall on one spot.
            const std::string otherwise = f.label(), after = f.label();
            a.action(kNot);
            a.ifTrue(otherwise);
            a.raw(statement());
            if (accept("else")) {
                a.jump(after);
                a.label(otherwise);
                a.raw(statement());
            } else {
                a.label(otherwise);
            }
            a.label(after);
        } else if (accept("while")) {
            const std::string top = f.label(), after = f.label();
            // The label sits before the condition, so each turn evaluates it again.
            a.label(top);
            expect("(");
            a.raw(expression());
            expect(")");
            a.action(kNot);
            a.ifTrue(after);
            a.raw(statement());
            a.jump(top);
            a.label(after);
        } else if (accept("return")) {
            // A bare return gives undefined.
            if (is(";"))
                a.push({Undefined{}});
            else
                a.raw(expression());
            a.action(kReturn);
            expect(";");
        } else if (is("function") && peek(1).kind == Kind::Name) {
            ++m_pos;
            const std::string n = name();
            a.raw(function(n));
        } else {
            const Ref r = postfix();
            // The assignment leaves nothing on the stack, so it needs no pop.
            if (accept("=")) {
                a.raw(assign(r, expression()));
            } else {
                // A postfix already read may still start a longer expression such as f(x) + 1; its
                // value is popped to keep the stack balanced.
                a.raw(continueExpression(load(r)));
                a.action(kPop);
            }
            expect(";");
        }
        return f.done();
    }

    // A function after its name: parameters and body. An empty name pushes
    // the function; a named one is defined in the current scope.
    Bytes function(const std::string &fnName)
    {
        expect("(");
        std::vector<std::string> params;
        if (!accept(")")) {
            do
                params.push_back(name());
            while (accept(","));
            expect(")");
        }
        // The body must be a block; m_depth around it makes its var statements local.
        if (!is("{"))
            fail(peek().line, "expected a function body");
        ++m_depth;
        const Bytes body = statement();
        --m_depth;
        Avm1 a;
        a.defineFunction(fnName, params, [&](Avm1 &inner) { inner.raw(body); });
        return a.bytes();
    }

    Bytes assign(const Ref &r, const Bytes &value)
    {
        Avm1 a;
        switch (r.type) {
        case Ref::Var:
            a.raw(pushOf(r.name));
            a.raw(value);
            a.action(kSetVariable);
            break;
        case Ref::Member:
            a.raw(r.code);
            a.raw(r.key);
            a.raw(value);
            a.action(kSetMember);
            break;
        case Ref::Value:
            // A call result, a literal or a parenthesized expression cannot be assigned.
            fail(peek().line, "cannot assign to this");
        }
        return a.bytes();
    }

    static Bytes load(const Ref &r)
    {
        Avm1 a;
        switch (r.type) {
        case Ref::Var:
            a.raw(pushOf(r.name));
            a.action(kGetVariable);
            break;
        case Ref::Member:
            a.raw(r.code);
            a.raw(r.key);
            a.action(kGetMember);
            break;
        case Ref::Value:
            a.raw(r.code);
            break;
        }
        return a.bytes();
    }

    Bytes expression() { return continueExpression(unary()); }

    // The rest of an expression whose first operand is already compiled:
    // binary operators by precedence, then a conditional.
    Bytes continueExpression(Bytes first)
    {
        // Level 1 admits every binary operator, so the whole binary expression becomes the
        // condition.
        const Bytes condition = rest(std::move(first), 1);
        if (!accept("?"))
            return condition;
        Fragment f;
        const std::string yes = f.label(), after = f.label();
        // Each branch is a full expression, so a ? b : c ? d : e groups to the right.
        const Bytes whenTrue = expression();
        expect(":");
        const Bytes whenFalse = expression();
        // The true branch is placed after the false one: a taken ifTrue reaches it, and the
        // fall-through runs the false one and jumps past it.
        f.a.raw(condition);
        f.a.ifTrue(yes);
        f.a.raw(whenFalse);
        f.a.jump(after);
        f.a.label(yes);
        f.a.raw(whenTrue);
        f.a.label(after);
        return f.done();
    }

    // The binary operator at the current token and how tightly it binds.
    int operatorLevel() const
    {
        static const std::pair<const char *, int> ops[] = {
            {"||", 1}, {"&&", 2}, {"==", 3}, {"!=", 3}, {"<", 4}, {"<=", 4}, {">", 4},
            {">=", 4}, {"+", 5},  {"-", 5},  {"*", 6},  {"/", 6}, {"%", 6}};
        // 0 means no binary operator here, which ends rest().
        if (peek().kind != Kind::Punct)
            return 0;
        for (const auto &[text, level] : ops)
            if (peek().text == text)
                return level;
        return 0;
    }

    Bytes rest(Bytes left, int minLevel)
    {
        for (;;) {
            const int level = operatorLevel();
            if (level == 0 || level < minLevel)
                return left;
            const std::string op = peek().text;
            ++m_pos;
            Bytes right = unary();
            // For a + b * c, right starts as b; * binds tighter than + and takes b * c before + is
            // built. For a - b - c the second - is not tighter, so the loop builds a - b first and
            // then subtracts c.
            while (operatorLevel() > level)
                right = rest(std::move(right), operatorLevel());
            left = binary(op, left, right);
        }
    }

    static Bytes binary(const std::string &op, const Bytes &left, const Bytes &right)
    {
        Fragment f;
        Avm1 &a = f.a;
        a.raw(left);
        if (op == "&&" || op == "||") {
            const std::string after = f.label();
            // The left value is duplicated so that, when it decides the result (false for &&, true
            // for ||), the jump leaves it on the stack; otherwise the copy is popped and the right
            // side becomes the result. The result is that operand, not a boolean.
            a.action(kDuplicate);
            if (op == "&&")
                a.action(kNot);
            a.ifTrue(after);
            a.action(kPop);
            a.raw(right);
            a.label(after);
            return f.done();
        }
        a.raw(right);
        if (op == "+")
            a.action(kAdd);
        else if (op == "-")
            a.action(kSubtract);
        else if (op == "*")
            a.action(kMultiply);
        else if (op == "/")
            a.action(kDivide);
        else if (op == "%")
            a.action(kModulo);
        else if (op == "<")
            a.action(kLess);
        else if (op == ">")
            a.action(kGreater);
        else if (op == "<=") {
            // a <= b as not (a > b); >= likewise as not less.
            a.action(kGreater);
            a.action(kNot);
        } else if (op == ">=") {
            a.action(kLess);
            a.action(kNot);
        } else if (op == "==")
            a.action(kEquals);
        else {
            // Only != is left to reach here.
            a.action(kEquals);
            a.action(kNot);
        }
        return f.done();
    }

    Bytes unary()
    {
        if (accept("!")) {
            Avm1 a;
            a.raw(unary());
            a.action(kNot);
            return a.bytes();
        }
        if (accept("-")) {
            Avm1 a;
            // Negation as 0 minus the operand.
            a.push({std::int32_t(0)});
            a.raw(unary());
            a.action(kSubtract);
            return a.bytes();
        }
        // Postfix binds tighter than unary: -a.b negates a.b.
        return load(postfix());
    }

    std::vector<Bytes> arguments()
    {
        std::vector<Bytes> args;
        if (!accept(")")) {
            do
                args.push_back(expression());
            while (accept(","));
            expect(")");
        }
        return args;
    }

    // Arguments go on the stack last first, then their count.
    static void pushArguments(Avm1 &a, const std::vector<Bytes> &args)
    {
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            a.raw(*it);
        // f(1, 2) pushes 2, 1, then the count 2.
        a.push({std::int32_t(args.size())});
    }

    Ref postfix()
    {
        Ref r = primary();
        for (;;) {
            if (accept(".")) {
                // The object so far is loaded and the member name pushed as a string; [expr]
                // pushes a computed key instead.
                r = {Ref::Member, load(r), pushOf(name()), {}};
            } else if (accept("[")) {
                Bytes key = expression();
                expect("]");
                r = {Ref::Member, load(r), key, {}};
            } else if (accept("(")) {
                const std::vector<Bytes> args = arguments();
                Avm1 a;
                pushArguments(a, args);
                if (r.type == Ref::Var) {
                    a.raw(pushOf(r.name));
                    a.action(kCallFunction);
                } else if (r.type == Ref::Member) {
                    a.raw(r.code);
                    a.raw(r.key);
                    a.action(kCallMethod);
                } else {
                    // Calling a computed value, as in f()(x): the value and undefined take the
                    // places of object and method name.
                    a.raw(r.code);
                    a.push({Undefined{}});
                    a.action(kCallMethod);
                }
                // A call result is a Value, so it can be read or called again but not assigned.
                r = {Ref::Value, a.bytes(), {}, {}};
            } else {
                return r;
            }
        }
    }

    Ref primary()
    {
        const Token t = peek();
        if (t.kind == Kind::End)
            fail(t.line, "unexpected end of script");
        ++m_pos;
        if (t.kind == Kind::Number)
            return {Ref::Value, pushOf(numberValue(t.number)), {}, {}};
        if (t.kind == Kind::String)
            return {Ref::Value, pushOf(t.text), {}, {}};
        if (t.kind == Kind::Punct) {
            if (t.text == "(") {
                // A parenthesized expression is a Value, so (a) = 1 fails.
                Bytes e = expression();
                expect(")");
                return {Ref::Value, e, {}, {}};
            }
            fail(t.line, "unexpected '" + t.text + "'");
        }
        if (t.text == "true" || t.text == "false")
            return {Ref::Value, pushOf(t.text == "true"), {}, {}};
        if (t.text == "null")
            return {Ref::Value, pushOf(Null{}), {}, {}};
        if (t.text == "undefined")
            return {Ref::Value, pushOf(Undefined{}), {}, {}};
        // A function expression gets an empty name, so the function is pushed.
        if (t.text == "function")
            return {Ref::Value, function(""), {}, {}};
        if (t.text == "new") {
            // new Name(args) or new object.Name(args)
            Ref target{Ref::Var, {}, {}, name()};
            // Each further name loads the path so far; the last one stays as the member for
            // NewMethod.
            while (accept("."))
                target = {Ref::Member, load(target), pushOf(name()), {}};
            expect("(");
            const std::vector<Bytes> args = arguments();
            Avm1 a;
            pushArguments(a, args);
            if (target.type == Ref::Var) {
                a.raw(pushOf(target.name));
                a.action(kNewObject);
            } else {
                a.raw(target.code);
                a.raw(target.key);
                a.action(kNewMethod);
            }
            return {Ref::Value, a.bytes(), {}, {}};
        }
        // Names not handled above become variables; these keywords fail instead.
        for (const char *reserved : {"var", "if", "else", "while", "return"})
            if (t.text == reserved)
                fail(t.line, "unexpected '" + t.text + "'");
        return {Ref::Var, {}, {}, t.text};
    }

    std::vector<Token> m_t;
    std::size_t m_pos = 0;
    int m_depth = 0; // functions we are inside
};

} // namespace

Bytes CompileScript(const std::string &source)
{
    // The whole source is tokenized before parsing, so a tokenizer error comes before any parse
    // error.
    Parser p(tokenize(source));
    return p.program();
}
