// Qt keeps file names as text, decoded from the system's bytes as UTF-8 with no
// escape: a name of other bytes does not come back the same, so no Qt file class
// can open it. Such names are told as such rather than reported missing.
#pragma once

#include <QByteArray>
#include <QFile>

namespace vexo {

inline bool NameBytesAreText(const QByteArray &bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

} // namespace vexo
