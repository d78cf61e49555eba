// The main window's focus order, by control name.
#pragma once

#include <array>

// Focus order of the window's controls.
inline constexpr std::array<const char *, 41> kTabOrder{
    "Edit1",          "Edit2",           "Button1",        "Button2",      "CheckBoxAdd",
    "ButtonOption",   "ButtonHelp",      "EditAddOptions", "CheckBoxEdit", "ButtonShow",
    "ButtonRefresh",  "EditLine",        "Preset",         "CheckVideo",   "ComboBoxVT",
    "CheckBoxHQ",     "CheckBoxDE",      "CheckBoxSQ",     "VideoSize",    "VideoFramerate",
    "VideoBitrate",   "EditStartOffset", "EditDuration",   "PadTop",       "PadLeft",
    "PadRight",       "PadBottom",       "CropTop",        "CropLeft",     "CropRight",
    "CropBottom",     "ComboAspect",     "CheckAudio",     "ComboBoxAT",   "AudioBitrate",
    "AudioSampling",  "AudioChannel",    "TrackBar1",      "EditVolume",   "CheckBoxMD",
    "NxColorPicker1",
};
