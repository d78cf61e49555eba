// What went wrong with a file of the user's, in terms a message can be made
// of in either interface language.
#pragma once

#include <QString>

enum class FileProblem
{
    None,
    Missing,    // nothing of that name (not an error for every caller)
    NotRegular, // a folder, FIFO, device or socket, or a link to one
    TooLarge,   // larger than the caller's limit
    Unreadable, // `reason` says why
    ReadOnly,   // the file is there and may not be written
    Unwritable, // writing, syncing or renaming failed; `reason` says why
};

struct FileFault
{
    FileProblem problem = FileProblem::None;
    QString path;
    QString reason;   // the system's own words, when it gave any
    qint64 limit = 0; // TooLarge: the largest size taken, in bytes
};
