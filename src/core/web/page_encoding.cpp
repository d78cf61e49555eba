/*
 * Encodes code point by code point; toUcs4 first joins surrogate pairs, so a character outside the
 * basic plane becomes one "&#N;" reference rather than two.
 */
#include "core/web/page_encoding.h"

#include "core/lang/windows_1252.h"

#include <QList>
#include <QStringView>

namespace vexo {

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

} // namespace vexo
