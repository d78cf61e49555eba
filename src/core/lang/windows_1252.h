// The Windows code page the program's files were first written in: option
// files made on Windows are read in it, and exported pages are written in it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vexo {

// The Windows-1252 byte of a Unicode code point, if the code page has one.
std::optional<char> Windows1252Byte(char32_t codePoint);

// Bytes of Windows-1252 as text.
QString FromWindows1252(const QByteArray &bytes);

} // namespace vexo
