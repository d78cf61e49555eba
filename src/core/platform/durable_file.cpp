#include "core/platform/durable_file.h"

#include <QFile>

namespace vexo {

ReplaceStatus WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    return writeWholeFile(QFile::encodeName(path).toStdString(), bytes.constData(),
                          std::size_t(bytes.size()));
}

Result<void> ReplaceFileContents(const QString &path, const QByteArray &bytes)
{
    const ReplaceStatus status = WriteWholeFile(path, bytes);
    if (status.ok())
        return {};
    switch (status.fault) {
    case ReplaceFault::IsFolder:
    case ReplaceFault::NotRegular:
        return Failure(FileFailure(MessageId::FileNotRegular, path));
    case ReplaceFault::ReadOnly:
        return Failure(FileFailure(MessageId::FileReadOnly, path));
    default:
        return Failure(FileFailure(MessageId::FileUnwritable, path, status.error));
    }
}

} // namespace vexo
