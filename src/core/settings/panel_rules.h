// The rules that tie the settings controls together: output types and the
// output name's extension, the video and audio switches with their cover
// panels, same quality, the volume text and the pad colour value. No
// widgets: the main window applies what these return.
#pragma once

#include "common/output_formats.h"
#include "core/lang/language.h"
#include "core/settings/settings.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

namespace vexo {

// ---------------------------------------------------------------- output types

// The row of the list's text `type` among the output types of `kind`, or nullptr.
const OutputFormat *FindOutputFormat(OutputKind kind, const QString &type);

// OutputExt after the video type changed: the type's extension, or
// `outputExt` unchanged for a text that matches no row.
QString OutputExtForVideoType(const QString &videoType, const QString &outputExt);

// "MetaData" is usable for the video types whose row gives it a step.
bool MetaDataEnabled(const QString &videoType);

// The shared values once `videoType` is chosen: its extension and whether
// "MetaData" can be used.
SharedValues ChooseVideoType(SharedValues shared, const QString &videoType);

// Edit2 with its extension replaced by `ext`; an empty Edit2 stays empty.
QString WithOutputExtension(const QString &edit2, const QString &ext);

// Edit2 after the video switch: audio-only output takes "." + the audio
// type, video output always ".flv" (whatever the video type).
QString OutputNameForVideoSwitch(const QString &edit2, bool videoOn, const QString &audioType);

// Label2's wording for the kind of output.
QString OutputHeading(bool videoOn, Language language);

// ---------------------------------------------------------------- switches

// What the two switches show and which cover panels lie in front.
struct SwitchView
{
    bool comboBoxVTVisible = true;
    bool comboBoxATVisible = false;
    bool videoPanelsInFront = false; // PanelCV and PanelCV2
    bool audioPanelInFront = false;  // PanelCA

    bool operator==(const SwitchView &) const = default;
};

SwitchView ViewForSwitches(bool videoOn, bool audioOn);

inline constexpr std::array<const char *, 2> kVideoCoverPanels{"PanelCV", "PanelCV2"};
inline constexpr const char *kAudioCoverPanel = "PanelCA";

// Each control a cover panel hides while it lies in front, with that panel.
struct CoveredControl
{
    const char *control;
    const char *panel;
};

inline constexpr std::array<CoveredControl, 37> kCoveredControls{{
    {"CheckBoxHQ", "PanelCV"},   {"CheckBoxDE", "PanelCV"},     {"CheckBoxMD", "PanelCV"},
    {"StaticText1", "PanelCV"},  {"StaticText2", "PanelCV"},    {"StaticText3", "PanelCV"},
    {"VideoSize", "PanelCV"},    {"VideoFramerate", "PanelCV"}, {"VideoBitrate", "PanelCV"},
    {"CheckBoxSQ", "PanelCV2"},  {"StaticText17", "PanelCV2"},  {"StaticText18", "PanelCV2"},
    {"PadTop", "PanelCV2"},      {"PadLeft", "PanelCV2"},       {"PadRight", "PanelCV2"},
    {"PadBottom", "PanelCV2"},   {"CropTop", "PanelCV2"},       {"CropLeft", "PanelCV2"},
    {"CropRight", "PanelCV2"},   {"CropBottom", "PanelCV2"},    {"StaticText7", "PanelCV2"},
    {"ComboAspect", "PanelCV2"}, {"PanelColor", "PanelCV2"},    {"NxColorPicker1", "PanelCV2"},
    {"StaticText4", "PanelCA"},  {"StaticText5", "PanelCA"},    {"StaticText6", "PanelCA"},
    {"AudioBitrate", "PanelCA"}, {"AudioSampling", "PanelCA"},  {"AudioChannel", "PanelCA"},
    {"StaticText12", "PanelCA"}, {"TrackBar1", "PanelCA"},      {"EditVolume", "PanelCA"},
    {"StaticText13", "PanelCA"}, {"StaticText14", "PanelCA"},   {"StaticText15", "PanelCA"},
    {"StaticText16", "PanelCA"},
}};

// The controls a cover panel hides while it lies in front; empty for a name
// that is no cover panel.
QStringList CoveredControls(const QString &panelName);

// ---------------------------------------------------------------- same quality

struct SameQualityState
{
    QString VideoBitrate;
    bool videoBitrateEnabled = true;
    QString SavedBitrate;

    bool operator==(const SameQualityState &) const = default;
};

// The bit rate box after "Same Quality" changed to `ticked`: ticking keeps
// the current text aside and shows "VBR", unticking brings the kept text back.
SameQualityState SameQualityChanged(bool ticked, const QString &videoBitrate,
                                    const QString &savedBitrate);

// ---------------------------------------------------------------- volume

// EditVolume's text for a track bar position.
QString VolumeText(int position);

// ---------------------------------------------------------------- pad colour

// Colours are 32-bit values with red in the lowest byte, green in the next,
// blue in the third; the top byte carries no colour.
inline constexpr quint32 kNoColour = 0x1FFFFFFF; // the chooser's "None"

quint32 ColourValue(int red, int green, int blue);
int RedOf(quint32 colour);
int GreenOf(quint32 colour);
int BlueOf(quint32 colour);

// Six upper-case hex digits RRGGBB; the top byte is ignored.
QString ColorToHex(quint32 colour);

// The colour of RRGGBB, read from the first six characters of `hex` (either
// letter case). A shorter text fills what it has, pair by pair: a missing
// pair is 0 and a lone last digit is that pair's value ("FF80" is red FF,
// green 80; "" is black). Empty result when any of those characters is not a
// hex digit, so that a loader can report the invalid number.
std::optional<quint32> HexToColor(const QString &hex);

} // namespace vexo
