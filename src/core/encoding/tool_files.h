// The tools a job runs, written out into the private folder once and shared
// by every job after: a batch of a hundred files writes them out once.
#pragma once

#include "core/lang/result.h"

#include <QHash>
#include <QString>

namespace vexo {

class PrivateFolder;

class ToolFiles
{
public:
    // `folder` must outlive this.
    explicit ToolFiles(PrivateFolder &folder) : m_folder(folder) {}

    // The path of the embedded tool `name` in the private folder. Written out
    // again when the folder was made anew, or the file is gone or has another
    // size than the one written; the failure says why it cannot be.
    Result<QString> path(const QString &name);

private:
    struct Written
    {
        QString path;
        qint64 size = -1;
    };

    PrivateFolder &m_folder;
    QHash<QString, Written> m_written;
};

} // namespace vexo
