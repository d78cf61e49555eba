// Rules for the two file names of a job: the output name derived from the
// input, the extension swap, and the file dialogs' filters. POSIX paths:
// "/" separates folders, backslash and colon are ordinary characters.
#pragma once

#include <QString>

namespace vexo {

// The name with its extension replaced by `ext` (which carries its own dot).
// The old extension starts at the last "." or "/" if that is a dot;
// otherwise `ext` is appended to the whole name.
QString ReplaceExtension(const QString &fileName, const QString &ext);

// The text after the last "/" (the whole text when there is none).
QString FileNamePart(const QString &path);

// The output name derived from the input: its file-name part with the
// video extension, or with "." + audioType for audio-only output, placed in
// `homeFolder`.
QString DeriveOutputName(const QString &input, const QString &outputExt, bool videoEnabled,
                         const QString &audioType, const QString &homeFolder);

// The extension of the current output type: OutputExt for video, "." + the
// audio type for audio-only output.
QString OutputTypeExtension(const QString &outputExt, bool videoEnabled, const QString &audioType);

// The output name after the save dialog: `ext` is appended, unless the
// chosen name already ends in it (in either letter case; the name is kept
// as typed).
QString SavedOutputName(const QString &chosen, const QString &ext);

// Filter of the input dialog (video types, then every file).
QString OpenVideoFilter();

// Filter of the output dialog for a video extension; empty for any other.
QString SaveVideoFilter(const QString &outputExt);

} // namespace vexo
