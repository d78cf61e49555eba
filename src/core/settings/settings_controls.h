// The settings controls of the main window, each described once: its name
// (the objectName, the option-file key, the record field's name), its kind,
// the Settings field it mirrors and whether the digit filter guards it. The
// window mirrors the record through this table; option-file keys and preset
// fields are checked against it when the program is compiled.
#pragma once

#include "core/settings/settings.h"

#include <array>
#include <string_view>

namespace vexo {

enum class SettingsControlKind
{
    Edit,     // line edit: text
    List,     // editable combo box: its text line
    CheckBox, // check mark
    TrackBar, // position
};

struct SettingsControl
{
    const char *name;
    SettingsControlKind kind;
    QString Settings::*text = nullptr;
    bool Settings::*flag = nullptr;
    int Settings::*position = nullptr;
    bool digitsOnly = false;
};

// In the order the window applies a record: the bar first (moving it writes
// EditVolume, whose own text comes later), the texts, then the check marks,
// whose handlers see the new texts.
inline constexpr std::array<SettingsControl, 32> kSettingsControls{{
    {"TrackBar1", SettingsControlKind::TrackBar, nullptr, nullptr, &Settings::TrackBar1},
    {"ComboBoxVT", SettingsControlKind::List, &Settings::ComboBoxVT},
    {"VideoSize", SettingsControlKind::List, &Settings::VideoSize},
    {"VideoFramerate", SettingsControlKind::List, &Settings::VideoFramerate, nullptr, nullptr,
     true},
    {"VideoBitrate", SettingsControlKind::List, &Settings::VideoBitrate, nullptr, nullptr, true},
    {"EditStartOffset", SettingsControlKind::Edit, &Settings::EditStartOffset, nullptr, nullptr,
     true},
    {"EditDuration", SettingsControlKind::Edit, &Settings::EditDuration, nullptr, nullptr, true},
    {"PadTop", SettingsControlKind::Edit, &Settings::PadTop, nullptr, nullptr, true},
    {"PadLeft", SettingsControlKind::Edit, &Settings::PadLeft, nullptr, nullptr, true},
    {"PadRight", SettingsControlKind::Edit, &Settings::PadRight, nullptr, nullptr, true},
    {"PadBottom", SettingsControlKind::Edit, &Settings::PadBottom, nullptr, nullptr, true},
    {"CropTop", SettingsControlKind::Edit, &Settings::CropTop, nullptr, nullptr, true},
    {"CropLeft", SettingsControlKind::Edit, &Settings::CropLeft, nullptr, nullptr, true},
    {"CropRight", SettingsControlKind::Edit, &Settings::CropRight, nullptr, nullptr, true},
    {"CropBottom", SettingsControlKind::Edit, &Settings::CropBottom, nullptr, nullptr, true},
    {"ComboAspect", SettingsControlKind::List, &Settings::ComboAspect},
    {"ComboBoxAT", SettingsControlKind::List, &Settings::ComboBoxAT},
    {"AudioBitrate", SettingsControlKind::List, &Settings::AudioBitrate},
    {"AudioSampling", SettingsControlKind::List, &Settings::AudioSampling},
    {"AudioChannel", SettingsControlKind::List, &Settings::AudioChannel},
    {"EditVolume", SettingsControlKind::Edit, &Settings::EditVolume, nullptr, nullptr, true},
    {"EditAddOptions", SettingsControlKind::Edit, &Settings::EditAddOptions},
    {"EditLine", SettingsControlKind::Edit, &Settings::EditLine},
    {"Preset", SettingsControlKind::List, &Settings::Preset},
    {"CheckVideo", SettingsControlKind::CheckBox, nullptr, &Settings::CheckVideo},
    {"CheckBoxHQ", SettingsControlKind::CheckBox, nullptr, &Settings::CheckBoxHQ},
    {"CheckBoxDE", SettingsControlKind::CheckBox, nullptr, &Settings::CheckBoxDE},
    {"CheckBoxMD", SettingsControlKind::CheckBox, nullptr, &Settings::CheckBoxMD},
    {"CheckBoxSQ", SettingsControlKind::CheckBox, nullptr, &Settings::CheckBoxSQ},
    {"CheckAudio", SettingsControlKind::CheckBox, nullptr, &Settings::CheckAudio},
    {"CheckBoxAdd", SettingsControlKind::CheckBox, nullptr, &Settings::CheckBoxAdd},
    {"CheckBoxEdit", SettingsControlKind::CheckBox, nullptr, &Settings::CheckBoxEdit},
}};

// The row named exactly `name`, or nullptr.
constexpr const SettingsControl *FindSettingsControl(std::string_view name)
{
    for (const SettingsControl &c : kSettingsControls)
        if (name == c.name)
            return &c;
    return nullptr;
}

// The row named `name`, found when the program is compiled: a name that is
// not in the table does not compile.
consteval const SettingsControl &SettingsControlNamed(std::string_view name)
{
    for (const SettingsControl &c : kSettingsControls)
        if (name == c.name)
            return c;
    throw "no settings control has that name";
}

// True when `name` is a settings control mirroring the text field `field`.
// (Each walks the table itself: GCC's UBSan build takes a null test of a
// pointer into the table for no constant expression.)
constexpr bool IsTextControl(std::string_view name, QString Settings::*field)
{
    for (const SettingsControl &c : kSettingsControls)
        if (name == c.name)
            return c.text == field;
    return false;
}

constexpr bool IsFlagControl(std::string_view name, bool Settings::*field)
{
    for (const SettingsControl &c : kSettingsControls)
        if (name == c.name)
            return c.flag == field;
    return false;
}

} // namespace vexo
