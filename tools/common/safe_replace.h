// The one way a file of the user's is written, new or over an old one: the new content goes to a
// file of ours beside it, is synced, and takes the name in one step. A symbolic link is written
// through, a file with other hard links keeps them, an old file's mode and owner stay, a name
// that someone else took meanwhile is never replaced, and what a killed run left is removed by
// the next one.
//
// The error style of tools/common: a step gives back a status value, never throws and never
// words a message; each caller says it in its own words.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace vexo {

enum class ReplaceFault
{
    None,
    CannotFollow, // a symbolic link on the way cannot be read, or the links loop
    IsFolder,
    NotRegular,   // a device, FIFO or socket
    ReadOnly,     // its mode or its permissions refuse writing, root included
    BeingWritten, // another process has it open for writing
    CannotCreate, // nothing of ours can be made there
    CannotWrite,  // writing, syncing or closing the new content failed
    Appeared,     // the name was free at the start and someone else took it meanwhile
    Changed,      // the old file was replaced or removed meanwhile
    NoRoom,       // no room to rewrite a file with hard links; it is as it was
    CannotPlace,  // the last step failed; the old file is as it was
    Damaged,      // a file with hard links was rewritten only in part; keptAs() has the new one
};

struct [[nodiscard]] ReplaceStatus
{
    ReplaceFault fault = ReplaceFault::None;
    // The errno of the step that failed; for a fault of the file itself the nearest one
    // (EISDIR, EACCES, EBUSY, EEXIST, ESTALE), so that a caller may show only a reason.
    int error = 0;

    bool ok() const { return fault == ReplaceFault::None; }
};

class SafeReplace
{
public:
    // Our entries beside a target are named PREFIX + process id + "-" + six letters or digits.
    explicit SafeReplace(std::string prefix = ".vexo-");
    ~SafeReplace();
    SafeReplace(SafeReplace &&other) noexcept;
    SafeReplace &operator=(SafeReplace &&other) noexcept;
    SafeReplace(const SafeReplace &) = delete;
    SafeReplace &operator=(const SafeReplace &) = delete;

    // The mode the new file gets, instead of the old file's or, for a new name, the umask's.
    void setMode(mode_t mode)
    {
        m_mode = mode;
        m_modeGiven = true;
    }

    // Finds the file the name stands for, through symbolic links (a dangling link leads to the
    // name it gives), and refuses a folder, a special file or a read-only file.
    ReplaceStatus plan(const std::string &name);
    const std::string &target() const { return m_target; }
    bool exists() const { return m_exists; }
    const struct stat &old() const { return m_old; }

    // For a file rewritten from its own content: refuses while another process has it open for
    // writing, and makes commit() refuse if one opens it later (a read lease). Where leases are
    // not to be had (not the owner, a file system without them) it does nothing. SIGIO, by which
    // the kernel would tell of such a writer, is ignored from then on if it would end us.
    ReplaceStatus holdOffWriters();

    // Each first removes what dead runs left beside the target. createFile() opens a new file
    // for fd() and write() (nameless where the system allows it, so that even a killed run
    // leaves nothing); createFolder() makes a private folder for another program to write
    // `name` in, at writePath().
    ReplaceStatus createFile();
    ReplaceStatus createFolder(const std::string &name);
    int fd() const { return m_fd; }
    const std::string &writePath() const { return m_temporary; }
    ReplaceStatus write(const void *data, std::size_t size);

    // Syncs the new content, gives it the old file's mode and owner, and puts it in place:
    // an exclusive create for a name that was free, a rename over a file that is still the one
    // planned, a rewrite in place for a file with other hard links. Then syncs the folder.
    ReplaceStatus commit();
    // Where the new content stays after a Damaged commit.
    const std::string &keptAs() const { return m_keptAs; }

    // Removes what exists of ours; commit() and the destructor call it.
    void discard();

    // For a signal handler about to end the process: removes the named temporary file of the
    // last SafeReplace that has one. Async-signal-safe.
    static void removeOnSignal();

private:
    ReplaceStatus placeNew();
    ReplaceStatus placeOver(int data);
    ReplaceStatus giveName();
    void releaseLease();

    std::string m_prefix;
    mode_t m_mode = 0;
    bool m_modeGiven = false;
    std::string m_target;
    bool m_exists = false;
    struct stat m_old = {};
    int m_fd = -1;
    bool m_anonymous = false;
    std::string m_temporary; // our file's name, once it has one
    std::string m_folder;    // our private folder, when another program writes the file
    int m_lease = -1;
    std::string m_keptAs;
};

// A new file or a new content for `name` in one call: plan, createFile, write and commit.
ReplaceStatus writeWholeFile(const std::string &name, const void *data, std::size_t size);

// True when both names are the same text or lead to one file, by any path, symbolic link or
// hard link: the same device and inode.
bool isSameFile(const std::string &first, const std::string &second);

// Removes, inside `folder`, the entries named PREFIX + PID + "-" + six letters or digits whose
// process has ended: plain files of this user, and folders of this user closed to others with
// the files in them. Never an entry of this process, another user's, or a link. Returns how
// many went.
int removeDeadLeftovers(const std::string &folder, std::string_view prefix);

} // namespace vexo
