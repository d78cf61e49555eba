// The bytes of an exported page. A page carries no character-set
// declaration, so a browser reads it as Windows-1252: every character that
// code page holds is written as its single byte, every other one as an HTML
// numeric character reference, which the browser turns back into it.
#pragma once

#include <QByteArray>
#include <QString>

namespace vexo {

// text as the page's bytes: Windows-1252, "&#N;" for the rest (N decimal).
QByteArray EncodePageText(const QString &text);

} // namespace vexo
