#include "core/web/page_encoding.h"

#include <QList>
#include <QStringView>
#include <array>

namespace {

// Bytes 0x80 to 0x9F. The five the code page leaves undefined stand for
// the control characters of the same number, as browsers read them.
constexpr std::array<char16_t, 32> kHighBytes{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

std::optional<char> Windows1252Byte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return char(codePoint);
    for (std::size_t i = 0; i < kHighBytes.size(); ++i) {
        if (kHighBytes[i] == codePoint)
            return char(0x80 + i);
    }
    return std::nullopt;
}

QByteArray EncodePageText(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t codePoint : QStringView(text).toUcs4()) {
        if (const std::optional<char> byte = Windows1252Byte(codePoint))
            bytes.append(*byte);
        else
            bytes.append("&#" + QByteArray::number(quint32(codePoint)) + ';');
    }
    return bytes;
}
