// The name a screen reader gives each control of the main window that takes
// focus: the caption a sighted user reads beside it (for a list, its
// heading; the type lists sit on their group's title line), or, for a
// picture, a box without a caption or a button whose caption says too
// little, a text that says what it is or does.
#pragma once

#include "core/lang/messages.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace vexo {

struct AccessibleNameRow
{
    const char *control;
    // The control whose shown caption names it; nullptr: `message` alone.
    const char *caption = nullptr;
    // With a caption: a message "%1: %2" takes the caption and `side`.
    MessageId message = MessageId::Count;
    MessageId side = MessageId::Count;
    // The group title it stands under, which goes before a name that
    // another control has too.
    const char *group = nullptr;
};

using M = MessageId;

inline constexpr std::array<AccessibleNameRow, 34> kAccessibleNames{{
    // Check boxes and buttons with a caption of their own are named by it.
    {"Edit1", "Label1"},
    {"Edit2", "Label2"},
    {"Button1", nullptr, M::AccessBrowseInput},
    {"Button2", nullptr, M::AccessBrowseOutput},
    {"Label4", "Label3"},
    {"Preset", "LabelOption"},
    {"ImageSave", nullptr, M::AccessSaveOptions},
    {"ImageOpen", nullptr, M::AccessOpenOptions},
    {"CheckVideo", "LabelEnableVideo"},
    {"ComboBoxVT", "Video"},
    {"VideoSize", "StaticText1", M::Count, M::Count, "Video"},
    {"VideoFramerate", "StaticText2", M::Count, M::Count, "Video"},
    {"VideoBitrate", "StaticText3", M::Count, M::Count, "Video"},
    {"EditStartOffset", "StaticText8"},
    {"EditDuration", "StaticText9"},
    {"PadTop", "StaticText17", M::AccessPartOf, M::AccessTop},
    {"PadLeft", "StaticText17", M::AccessPartOf, M::AccessLeft},
    {"PadRight", "StaticText17", M::AccessPartOf, M::AccessRight},
    {"PadBottom", "StaticText17", M::AccessPartOf, M::AccessBottom},
    {"PanelColor", nullptr, M::AccessPadColour},
    {"CropTop", "StaticText18", M::AccessPartOf, M::AccessTop},
    {"CropLeft", "StaticText18", M::AccessPartOf, M::AccessLeft},
    {"CropRight", "StaticText18", M::AccessPartOf, M::AccessRight},
    {"CropBottom", "StaticText18", M::AccessPartOf, M::AccessBottom},
    {"ComboAspect", "StaticText7"},
    {"CheckAudio", "LabelEnableAudio"},
    {"ComboBoxAT", "Audio"},
    {"AudioBitrate", "StaticText4", M::Count, M::Count, "Audio"},
    {"AudioSampling", "StaticText5", M::Count, M::Count, "Audio"},
    {"AudioChannel", "StaticText6", M::Count, M::Count, "Audio"},
    {"TrackBar1", "StaticText12"},
    {"EditVolume", "StaticText16"},
    {"EditAddOptions", nullptr, M::AccessAddedOptions},
    {"EditLine", nullptr, M::AccessCommandLine},
}};

// The accessible name of each row of kAccessibleNames, in its order, in
// `language`; `shownCaption` gives the caption a control of the window shows
// now. A caption is read without its closing colon and line breaks; names
// that two rows share get their group's title before them.
QStringList AccessibleNames(const std::function<QString(const char *control)> &shownCaption,
                            Language language);

} // namespace vexo
