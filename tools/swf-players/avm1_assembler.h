// A tiny assembler for AVM1 action bytecode: one method per action the
// players use, labels for branches, and nested function bodies.
#pragma once

#include "swf_writer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

// A value ActionPush places on the stack.
struct Null
{};
struct Undefined
{};
using PushValue = std::variant<std::string, std::int32_t, double, bool, Null, Undefined>;

class Avm1
{
public:
    void push(const std::vector<PushValue> &values);
    void getVariable() { op(0x1c); }
    void setVariable() { op(0x1d); }
    void getMember() { op(0x4e); }
    void setMember() { op(0x4f); }
    void newObject() { op(0x40); }
    void callMethod() { op(0x52); }
    void callFunction() { op(0x3d); }
    void pop() { op(0x17); }
    void logicalNot() { op(0x12); }
    void add() { op(0x47); }      // ActionAdd2
    void subtract() { op(0x0b); } // ActionSubtract
    void multiply() { op(0x0c); }
    void toNumber() { op(0x4a); }
    void stop() { op(0x07); }
    void end() { op(0x00); }
    // Any action without data, by its code (ActionEquals2 0x49 and so on).
    void action(unsigned code) { op(code); }
    // Finished code of another assembler; its branches are relative, so it
    // can move as a whole.
    void raw(const Bytes &code) { m_code.insert(m_code.end(), code.begin(), code.end()); }

    // Branches to a label placed before or after; offsets are fixed in bytes().
    void jump(const std::string &label) { branch(0x99, label); }
    void ifTrue(const std::string &label) { branch(0x9d, label); }
    void label(const std::string &name) { m_labels[name] = m_code.size(); }

    // A function whose body `body` writes: an empty name pushes it on the
    // stack, a name defines it in the current scope.
    void defineFunction(const std::string &name, const std::vector<std::string> &params,
                        const std::function<void(Avm1 &)> &body);

    // Shorthands for the common stack shapes.
    void getVar(const std::string &name); // push name; GetVariable
    // object.member, object being a variable.
    void getMemberOf(const std::string &object, const std::string &member);

    // The finished code with every branch offset filled in.
    Bytes bytes() const;

private:
    void op(unsigned code) { m_code.push_back(std::uint8_t(code)); }
    void opWithData(unsigned code, const Bytes &data);
    void branch(unsigned code, const std::string &label);

    Bytes m_code;
    std::map<std::string, std::size_t> m_labels;
    struct Fixup
    {
        std::size_t offsetAt; // where the SI16 offset lives
        std::size_t nextAction;
        std::string label;
    };
    std::vector<Fixup> m_fixups;
};
