// The presets as one constant table, which is also the Preset list, and how
// a preset's values go into the settings record. A preset's name is also its
// key in option files and for --preset, so it reads the same in both languages.
#pragma once

#include "common/output_formats.h"
#include "core/settings/settings.h"
#include "core/settings/settings_controls.h"

#include <QString>
#include <array>
#include <string_view>

namespace vexo {

struct PresetRow
{
    const char *name; // exact, case-sensitive text of Preset
    const char *VideoSize;
    const char *VideoFramerate;
    const char *VideoBitrate;
    const char *AudioBitrate;
    const char *AudioSampling;
    const char *AudioChannel;
    bool CheckBoxMD;
    // The video type it chooses, with that type's rules; nullptr keeps the type.
    const char *ComboBoxVT = nullptr;
};

// In the order of the Preset list.
inline constexpr PresetRow kPresets[] = {
    {"Dial-up 56k", "240x180", "15", "96", "56", "22050", "1 (mono)", true},
    {"Youtube", "320x240", "30", "250", "64", "22050", "1 (mono)", true},
    {"Youtube HQ Audio", "320x240", "30", "160", "192", "44100", "2 (stereo)", false},
    {"Broadband", "400x300", "25", "360", "96", "22050", "1 (mono)", true},
    {"Broadband II", "425x355", "30", "600", "128", "44100", "2 (stereo)", true},
    {"DivX", "640x480", "30", "1000", "128", "44100", "2 (stereo)", true},
    // 720p for browsers at the rates video sites publish for that size; the source's own frame
    // rate, as they advise. Opus takes 48000 Hz, so nothing is resampled twice.
    {"HTML5 MP4 720p", "1280x720", "=Original", "3000", "128", "44100", "2 (stereo)", true, "h264"},
    {"HTML5 WebM 720p", "1280x720", "=Original", "1024", "128", "48000", "2 (stereo)", true, "vp9"},
};

// The six texts a preset sets, in the order they are set (the check mark of
// CheckBoxMD follows them): the control, its record field, the row's value.
struct PresetTextField
{
    const char *control;
    QString Settings::*field;
    const char *PresetRow::*value;
};

inline constexpr std::array<PresetTextField, 6> kPresetTextFields{{
    {"VideoSize", &Settings::VideoSize, &PresetRow::VideoSize},
    {"VideoFramerate", &Settings::VideoFramerate, &PresetRow::VideoFramerate},
    {"VideoBitrate", &Settings::VideoBitrate, &PresetRow::VideoBitrate},
    {"AudioBitrate", &Settings::AudioBitrate, &PresetRow::AudioBitrate},
    {"AudioSampling", &Settings::AudioSampling, &PresetRow::AudioSampling},
    {"AudioChannel", &Settings::AudioChannel, &PresetRow::AudioChannel},
}};

constexpr bool PresetFieldsNameTheirControls()
{
    for (const PresetTextField &f : kPresetTextFields)
        if (!IsTextControl(f.control, f.field))
            return false;
    for (const PresetRow &row : kPresets) {
        bool typeKnown = !row.ComboBoxVT;
        for (const OutputFormat &format : kOutputFormats)
            typeKnown = typeKnown || (format.kind == OutputKind::Video &&
                                      std::string_view(format.type) == row.ComboBoxVT);
        if (!typeKnown)
            return false;
    }
    return IsFlagControl("CheckBoxMD", &Settings::CheckBoxMD);
}
static_assert(PresetFieldsNameTheirControls(),
              "a preset field misnames its settings control or a video type");

// The row named exactly `name`, or nullptr.
const PresetRow *FindPreset(const QString &name);

// Every preset's name, in the list's order, joined by ", " (for help and error texts).
QString PresetNames();

// Writes the named preset's seven values (and its video type, if it has one)
// into the record and nothing else; false, with the record untouched, when no
// preset has that name.
bool ApplyPreset(const QString &name, Settings &settings);

} // namespace vexo
