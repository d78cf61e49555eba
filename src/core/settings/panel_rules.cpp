/*
 * Pure rules behind the settings panel, taking values and returning values with no widgets. They
 * look up output formats by kind and type text, derive the video extension and MetaData
 * availability, and decide switch visibility and what each cover panel hides. They also handle the
 * same-quality bit rate swap and convert pad colours between 0xBBGGRR values and RRGGBB text. The
 * only shared state is the constant tables kOutputFormats and kCoveredControls.
 */
#include "core/settings/panel_rules.h"

#include "core/lang/messages.h"
#include "core/output/output_names.h"

#include <algorithm>

namespace vexo {

const OutputFormat *FindOutputFormat(OutputKind kind, const QString &type)
{
    // A linear scan where the first match wins; the comparison is case-sensitive, so a text that
    // differs only in letter case finds no row.
    for (const OutputFormat &row : kOutputFormats) {
        if (row.kind == kind && type == QLatin1String(row.type))
            return &row;
    }
    return nullptr;
}

QString OutputExtForVideoType(const QString &videoType, const QString &outputExt)
{
    const OutputFormat *format = FindOutputFormat(OutputKind::Video, videoType);
    return format ? QString::fromLatin1(format->extension) : outputExt;
}

bool MetaDataEnabled(const QString &videoType)
{
    const OutputFormat *format = FindOutputFormat(OutputKind::Video, videoType);
    // A text with no row counts as having no step, so an unknown video type disables MetaData.
    return format && format->metaData != MetaDataStep::None;
}

SharedValues ChooseVideoType(SharedValues shared, const QString &videoType)
{
    // `shared` arrives by value, so the caller's record changes only through the returned copy; an
    // unknown type keeps OutputExt but still clears MetaDataEnabled.
    shared.OutputExt = OutputExtForVideoType(videoType, shared.OutputExt);
    shared.MetaDataEnabled = MetaDataEnabled(videoType);
    return shared;
}

QString WithOutputExtension(const QString &edit2, const QString &ext)
{
    if (edit2.isEmpty())
        return edit2;
    return ReplaceExtension(edit2, ext);
}

QString OutputNameForVideoSwitch(const QString &edit2, bool videoOn, const QString &audioType)
{
    return WithOutputExtension(edit2,
                               videoOn ? QStringLiteral(".flv") : QLatin1Char('.') + audioType);
}

QString OutputHeading(bool videoOn, Language language)
{
    return MessageText(videoOn ? MessageId::OutputHeadingVideo : MessageId::OutputHeadingAudio,
                       language);
}

SwitchView ViewForSwitches(bool videoOn, bool audioOn)
{
    SwitchView v;
    v.comboBoxVTVisible = videoOn;
    // With video off and audio on, the audio type box shows and only the video covers lie in
    // front; with both off, neither box shows and all three covers lie in front.
    v.comboBoxATVisible = !videoOn && audioOn;
    v.videoPanelsInFront = !videoOn;
    v.audioPanelInFront = !audioOn;
    return v;
}

QStringList CoveredControls(const QString &panelName)
{
    QStringList names;
    for (const CoveredControl &c : kCoveredControls)
        if (panelName == QLatin1String(c.panel))
            names << QLatin1String(c.control);
    return names;
}

SameQualityState SameQualityChanged(bool ticked, const QString &videoBitrate,
                                    const QString &savedBitrate)
{
    // Ticking keeps the current text as saved and disables the box; unticking restores the saved
    // text and also leaves it as the saved value.
    if (ticked)
        return {QStringLiteral("VBR"), false, videoBitrate};
    return {savedBitrate, true, savedBitrate};
}

QString VolumeText(int position)
{
    return QString::number(position);
}

quint32 ColourValue(int red, int green, int blue)
{
    // Each channel is masked to one byte before shifting, so 256 becomes 0; for example, (0x12,
    // 0x34, 0x56) gives 0x563412.
    return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
}

int RedOf(quint32 colour)
{
    return int(colour & 0xFF);
}

int GreenOf(quint32 colour)
{
    return int(colour >> 8 & 0xFF);
}

int BlueOf(quint32 colour)
{
    return int(colour >> 16 & 0xFF);
}

QString ColorToHex(quint32 colour)
{
    const auto pair = [](int channel) {
        // Width 2, base 16 and zero padding turn channel 10 into "0A".
        return QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper();
    };
    // The top byte is dropped, so kNoColour 0x1FFFFFFF gives "FFFFFF".
    return pair(RedOf(colour)) + pair(GreenOf(colour)) + pair(BlueOf(colour));
}

std::optional<quint32> HexToColor(const QString &hex)
{
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    const QString digits = hex.left(6);
    // Only the first six characters are checked, so anything after them is ignored.
    if (!std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return std::nullopt;
    quint32 colour = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const QString pair = digits.mid(channel * 2, 2);
        if (!pair.isEmpty())
            colour |= pair.toUInt(nullptr, 16) << (8 * channel);
    }
    return colour;
}

} // namespace vexo
