#include "core/encoding/option_string.h"

#include "core/settings/panel_rules.h"

namespace vexo {

namespace {

// Appends `option` and `value` unless the value is empty; `filled` records
// that something was appended.
void appendIfFilled(QString &out, const char *option, const QString &value, bool *filled = nullptr)
{
    if (value.isEmpty())
        return;
    out += QLatin1String(option) + value;
    if (filled)
        *filled = true;
}

} // namespace

QString BuildOptions(const Settings &s, const QString &padColorHex)
{
    QString out;
    if (s.CheckVideo) {
        // A type of no row is taken for a codec name, as the engine reads it.
        const OutputFormat *format = FindOutputFormat(OutputKind::Video, s.ComboBoxVT);
        if (s.VideoSize != QLatin1String("=Original"))
            out += QLatin1String(" -s ") + s.VideoSize;
        if (s.VideoFramerate != QLatin1String("=Original"))
            out += QLatin1String(" -r ") + s.VideoFramerate;
        if (s.VideoBitrate == QLatin1String("VBR"))
            out += QLatin1Char(' ') +
                   QLatin1String(format ? format->sameQuality : kClassicSameQuality);
        else
            out += QLatin1String(" -b ") + s.VideoBitrate;
        if (s.CheckBoxHQ)
            out += QLatin1String(" -hq");
        if (s.CheckBoxDE)
            out += QLatin1String(" -deinterlace");
        if (!format || format->typeIsCodec)
            out += QLatin1String(" -vcodec ") + s.ComboBoxVT;
        // For types whose "MetaData" is an option of the engine's, the string carries it, so
        // that "Show", the edited command line and the batch all see it.
        if (format && format->metaData == MetaDataStep::FastStart && s.CheckBoxMD)
            out += QLatin1Char(' ') + QLatin1String(kFastStartOption);

        bool padded = false;
        appendIfFilled(out, " -padtop ", s.PadTop, &padded);
        appendIfFilled(out, " -padbottom ", s.PadBottom, &padded);
        appendIfFilled(out, " -padleft ", s.PadLeft, &padded);
        appendIfFilled(out, " -padright ", s.PadRight, &padded);
        appendIfFilled(out, " -croptop ", s.CropTop);
        appendIfFilled(out, " -cropbottom ", s.CropBottom);
        appendIfFilled(out, " -cropleft ", s.CropLeft);
        appendIfFilled(out, " -cropright ", s.CropRight);
        // A colour only means something for bands that exist; black is the
        // encoder's own default.
        if (padded && padColorHex != QLatin1String("000000"))
            out += QLatin1String(" -padcolor ") + padColorHex;

        if (s.ComboAspect != QLatin1String("4:3"))
            out += QLatin1String(" -aspect ") + s.ComboAspect;
    } else {
        out += QLatin1String(" -vn");
    }

    if (s.EditStartOffset != QLatin1String("0"))
        out += QLatin1String(" -ss ") + s.EditStartOffset;
    appendIfFilled(out, " -t ", s.EditDuration);

    if (s.CheckAudio) {
        out += QLatin1String(" -ab ") + s.AudioBitrate + QLatin1String(" -ar ") + s.AudioSampling +
               QLatin1String(" -ac ") + s.AudioChannel.left(1);
        if (s.EditVolume != QLatin1String("256"))
            out += QLatin1String(" -vol ") + s.EditVolume;
    } else {
        out += QLatin1String(" -an");
    }

    if (s.CheckBoxAdd)
        out += QLatin1Char(' ') + s.EditAddOptions;
    return out;
}

} // namespace vexo
