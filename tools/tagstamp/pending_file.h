// The new file while it is being written: nameless where the file system allows it, so that
// nothing is left behind if the process is killed, and given its place in one rename.
#pragma once

#include <string>
#include <sys/types.h>

namespace tagstamp {

class PendingFile
{
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Creates the file in the folder with the given mode; throws FlvError when it cannot.
    void create(const std::string &folder, mode_t mode);
    int fd() const { return m_fd; }
    // Closes the file and puts it at target, replacing what is there; throws on failure.
    void commit(const std::string &target);
    // For a target with other hard links: copies the finished file into it, so that every name
    // sees the new content, then drops the file; throws on failure. The target's inode must be
    // the one given.
    void commitInto(const std::string &target, dev_t device, ino_t inode);
    // Removes whatever exists of the file.
    void abandon();

    // Called from a signal handler before the process ends: removes a named file.
    static void removeOnSignal();

private:
    std::string nameInFolder(const std::string &folder) const;

    int m_fd = -1;
    bool m_anonymous = false;
    std::string m_folder;
};

} // namespace tagstamp
