#include "core/encoding/tool_files.h"

#include "core/items/embedded_items.h"
#include "core/temp/private_folder.h"

#include <QFileInfo>

namespace vexo {

Result<QString> ToolFiles::path(const QString &name)
{
    const Result<QString> folder = m_folder.path();
    if (!folder)
        return folder;
    const auto known = m_written.constFind(name);
    if (known != m_written.cend() && QFileInfo(known->path).path() == folder.value()) {
        const QFileInfo file(known->path);
        // A link or another file in its place is never run: it is written out again.
        if (file.isFile() && !file.isSymLink() && file.size() == known->size)
            return known->path;
    }
    const Result<QString> written =
        ExtractEmbeddedItem(QStringLiteral("EXEFILE"), name, folder.value());
    if (!written) {
        m_written.remove(name);
        return written;
    }
    m_written.insert(name, {written.value(), QFileInfo(written.value()).size()});
    return written;
}

} // namespace vexo
