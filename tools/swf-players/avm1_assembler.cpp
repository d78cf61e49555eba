/*
 * Appends AVM1 actions to a byte buffer: an action without data as one code byte, any other as its
 * code, a two-byte little-endian length and the data. A branch gets a zero offset and a fixup, and
 * bytes() fills every offset from the label table, so a label may come before or after its
 * branches.
 */
#include "avm1_assembler.h"

#include <cstring>
#include <stdexcept>

void Avm1::opWithData(unsigned code, const Bytes &data)
{
    op(code);
    m_code.push_back(std::uint8_t(data.size() & 0xff));
    m_code.push_back(std::uint8_t(data.size() >> 8));
    m_code.insert(m_code.end(), data.begin(), data.end());
}

void Avm1::push(const std::vector<PushValue> &values)
{
    ByteWriter w;
    for (const PushValue &v : values) {
        if (const auto *s = std::get_if<std::string>(&v)) {
            w.u8(0);
            w.str(*s);
        } else if (const auto *n = std::get_if<std::int32_t>(&v)) {
            w.u8(7);
            w.u32(std::uint32_t(*n));
        } else if (const auto *d = std::get_if<double>(&v)) {
            // A double goes high word first, each word little-endian.
            std::uint64_t bits;
            // For 1.0 the bits are 0x3FF0000000000000, so 0x3FF00000 goes first, then 0.
            std::memcpy(&bits, d, sizeof bits);
            w.u8(6);
            w.u32(std::uint32_t(bits >> 32));
            w.u32(std::uint32_t(bits));
        } else if (const auto *b = std::get_if<bool>(&v)) {
            w.u8(5);
            w.u8(*b ? 1 : 0);
        } else if (std::holds_alternative<Null>(v)) {
            w.u8(2);
        } else {
            w.u8(3);
        }
    }
    // All the values go into one ActionPush.
    opWithData(0x96, w.data());
}

void Avm1::branch(unsigned code, const std::string &label)
{
    opWithData(code, Bytes{0, 0});
    // The offset counts from the end of this action, where the next one starts.
    m_fixups.push_back({m_code.size() - 2, m_code.size(), label});
}

void Avm1::defineFunction(const std::string &name, const std::vector<std::string> &params,
                          const std::function<void(Avm1 &)> &body)
{
    Avm1 inner;
    body(inner);
    // The inner assembler resolves its own labels, so the body's branches are final before it is
    // placed.
    const Bytes code = inner.bytes();
    ByteWriter w;
    w.str(name);
    w.u16(unsigned(params.size()));
    for (const std::string &p : params)
        w.str(p);
    w.u16(unsigned(code.size()));
    // The body follows the action as separate bytes; its size is in the data, not in the action's
    // length.
    opWithData(0x9b, w.data());
    m_code.insert(m_code.end(), code.begin(), code.end());
}

void Avm1::getVar(const std::string &name)
{
    push({name});
    getVariable();
}

void Avm1::getMemberOf(const std::string &object, const std::string &member)
{
    getVar(object);
    push({member});
    getMember();
}

Bytes Avm1::bytes() const
{
    Bytes out = m_code;
    for (const Fixup &f : m_fixups) {
        const auto it = m_labels.find(f.label);
        if (it == m_labels.end())
            throw std::logic_error("undefined label " + f.label);
        // A label at 10 and a branch ending at 25 give -15, stored as F1 FF.
        const auto offset = std::int16_t(std::int64_t(it->second) - std::int64_t(f.nextAction));
        out[f.offsetAt] = std::uint8_t(std::uint16_t(offset) & 0xff);
        out[f.offsetAt + 1] = std::uint8_t(std::uint16_t(offset) >> 8);
    }
    return out;
}
