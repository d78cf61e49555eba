// The program's private temporary folder: the tools and documents it writes
// out live there, out of reach of other local users.
#pragma once

#include "core/lang/messages.h"

#include <QString>

namespace vexo {

class PrivateFolder
{
public:
    PrivateFolder() = default;
    explicit PrivateFolder(const QString &base) : m_base(base) {}
    // The folder goes with its owner.
    ~PrivateFolder() { remove(); }
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    // The folder (mode 0700, inside the system temporary folder), made on first
    // need and made again if it has vanished or is no longer ours, after the
    // stale folders of killed runs there are removed. Empty, with an error
    // message, when it cannot be made.
    QString path(UserText *error = nullptr);

    // Deletes the files the program writes there, then the folder itself.
    void remove();

    static const char *const kWrittenFiles[4];

private:
    QString m_base; // empty: SystemTempFolder(), asked afresh each time
    QString m_path;
};

} // namespace vexo
