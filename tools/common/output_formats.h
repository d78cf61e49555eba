// The output types the program writes, one row each, read by the settings lists, the output
// name's extension, the save dialog, the option string, the batch and the engine front alike.
// Plain constants without Qt, so that the front reads the same rows as the program.
#pragma once

#include <string_view>

namespace vexo {

enum class OutputKind
{
    Video, // a type of ComboBoxVT
    Audio  // a type of ComboBoxAT, written when video is off
};

// What ticking "MetaData" does for a type. None leaves the box disabled.
enum class MetaDataStep
{
    None,
    Injector, // tagstamp rewrites the output after the engine
    FastStart // the engine writes the index first, so that playback starts while downloading
};

// The option string's words for MetaDataStep::FastStart.
inline constexpr const char *kFastStartOption = "-movflags +faststart";

struct OutputFormat
{
    OutputKind kind;
    const char *type;      // the list's text, exact and case-sensitive
    bool typeIsCodec;      // the option string names the type as -vcodec; false: the container's
    const char *extension; // of the output name, with its dot
    const char *saveFilter;
    // The codecs the engine writes; for rows that share an extension, the first row's are what
    // the engine picks for it when no option names a codec.
    const char *videoCodec;
    const char *audioCodec;
    const char *sameQuality; // the option that "Same Quality" gives in place of a bit rate
    MetaDataStep metaData;
    // The encoder the front names for videoCodec, and the options it adds unless the user gave
    // them; empty where the engine's own choice of encoder and settings serves.
    const char *encoder = "";
    const char *encoderOptions = "";
};

inline constexpr const char *kClassicSameQuality = "-sameq";

// In the order of the lists.
inline constexpr OutputFormat kOutputFormats[] = {
    {OutputKind::Video, "FLV", false, ".flv", "Flash Video File (*.flv)", "flv1", "mp3",
     kClassicSameQuality, MetaDataStep::Injector},
    {OutputKind::Video, "mpeg1video", true, ".mpg", "Mpeg Video File (*.mpg *.mpeg)", "mpeg1video",
     "mp2", kClassicSameQuality, MetaDataStep::None},
    {OutputKind::Video, "mpeg2video", true, ".mpg", "Mpeg Video File (*.mpg *.mpeg)", "mpeg2video",
     "mp2", kClassicSameQuality, MetaDataStep::None},
    {OutputKind::Video, "mpeg4", true, ".avi", "Mpeg 4 (DivX) Video File (*.avi)", "mpeg4", "mp3",
     kClassicSameQuality, MetaDataStep::None},
    {OutputKind::Video, "msmpeg4v2", true, ".avi", "Mpeg 4 (DivX) Video File (*.avi)", "msmpeg4v2",
     "mp3", kClassicSameQuality, MetaDataStep::None},
    {OutputKind::Video, "wmv2", true, ".wmv", "Wmv Video File (*.wmv)", "wmv2", "wmav2",
     kClassicSameQuality, MetaDataStep::None},
    // For browsers and phones: 4:2:0 only, which every decoder takes.
    {OutputKind::Video, "h264", true, ".mp4", "Mp4 Video File (*.mp4)", "h264", "aac", "-crf 23",
     MetaDataStep::FastStart, "libx264", "-pix_fmt yuv420p"},
    // At its default speed the encoder takes seconds for each 720p picture; these settings keep a
    // 720p job practical. Opus is the audio: the front raises a rate it lacks to one it has.
    {OutputKind::Video, "vp9", true, ".webm", "WebM Video File (*.webm)", "vp9", "opus",
     "-crf 32 -b:v 0", MetaDataStep::None, "libvpx-vp9",
     "-pix_fmt yuv420p -deadline good -cpu-used 5 -row-mt 1"},
    {OutputKind::Audio, "mp2", false, ".mp2", "", "", "mp2", "", MetaDataStep::None},
    {OutputKind::Audio, "mp3", false, ".mp3", "", "", "mp3", "", MetaDataStep::None},
    {OutputKind::Audio, "wav", false, ".wav", "", "", "pcm_s16le", "", MetaDataStep::None},
};

// The row of `type` among the types of `kind`, or nullptr.
constexpr const OutputFormat *findOutputFormat(OutputKind kind, std::string_view type)
{
    for (const OutputFormat &row : kOutputFormats)
        if (row.kind == kind && type == row.type)
            return &row;
    return nullptr;
}

// The row that holds what the engine writes into `extension` (with its dot, exact), or nullptr.
constexpr const OutputFormat *findOutputContainer(std::string_view extension)
{
    for (const OutputFormat &row : kOutputFormats)
        if (extension == row.extension)
            return &row;
    return nullptr;
}

// What the rules that read the table take for granted.
constexpr bool outputFormatsAgree()
{
    for (const OutputFormat &row : kOutputFormats) {
        const std::string_view ext = row.extension;
        const bool video = row.kind == OutputKind::Video;
        if (ext.size() < 2 || ext[0] != '.' || findOutputFormat(row.kind, row.type) != &row)
            return false;
        // Video rows name their codecs and their filter; audio rows are named after their
        // extension, as the output name's rules write it.
        if (video != (*row.videoCodec != '\0') || video != (*row.saveFilter != '\0') ||
            video != (*row.sameQuality != '\0') || (!video && ext.substr(1) != row.type) ||
            (!video && (row.typeIsCodec || row.metaData != MetaDataStep::None)) ||
            (*row.encoder == '\0' && *row.encoderOptions != '\0'))
            return false;
        // One extension is one container: one filter and one audio codec.
        const OutputFormat &first = *findOutputContainer(ext);
        if (std::string_view(first.saveFilter) != row.saveFilter ||
            std::string_view(first.audioCodec) != row.audioCodec)
            return false;
    }
    return true;
}
static_assert(outputFormatsAgree(), "an output format row contradicts the others");

} // namespace vexo
