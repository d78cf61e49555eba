// Every control of the main window, described once: its name (the
// objectName), kind, place and size, first caption, focus position and how
// long typing may make it. The window is built from these tables, in their
// order (a later control lies above an earlier one), and finds its controls
// only through them; a name that is in no table does not compile.
#pragma once

#include "core/lang/accessible_names.h"
#include "core/lang/caption_table.h"
#include "core/settings/panel_rules.h"
#include "core/settings/settings_controls.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vexo {

enum class ControlKind
{
    Label,      // a caption; sized to it unless given a size
    ClickLabel, // a caption, picture or coloured area that reports clicks
    Picture,    // a ClickLabel sized to its picture
    Edit,
    List,
    CheckBox,
    Button,
    TrackBar,
    CoverPanel, // a plain area in the options' colour, raised to hide what it covers
    Panel,      // a plain area holding parts of its own
};

struct WindowControl
{
    const char *name;
    ControlKind kind;
    int x, y;
    int w = 0, h = 0; // 0: sized to the content
    // English caption of a control that has no row in the caption table. An
    // edit or list of the settings shows its model's value instead; a check
    // box's caption stands beside its mark.
    const char *caption = nullptr;
    int tab = 0;         // focus position, 1 first; 0 takes no focus by Tab
    int typingLimit = 0; // longest text typing may make; 0 none
    bool startsHidden = false;
};

using CK = ControlKind;

inline constexpr std::array<WindowControl, 83> kWindowControls{{
    // Cover panels and the options' background lie beneath everything.
    {"PanelCV", CK::CoverPanel, 424, 72, 292, 89},
    {"PanelCV2", CK::CoverPanel, 426, 224, 292, 113},
    {"PanelCA", CK::CoverPanel, 424, 376, 292, 129},
    {"ImageBack", CK::Picture, 416, 0},
    // File names
    {"Image1", CK::Picture, 0, 0},
    {"Label6", CK::ClickLabel, 228, 168},
    {"Label1", CK::Label, 16, 190},
    {"Label2", CK::Label, 16, 254},
    {"Edit1", CK::Edit, 16, 208, 329, 26, "", 1},
    {"Edit2", CK::Edit, 16, 272, 329, 26, "", 2},
    {"Button1", CK::Button, 352, 208, 49, 26, nullptr, 3},
    {"Button2", CK::Button, 352, 272, 49, 26, nullptr, 4},
    // Extra options
    {"CheckBoxAdd", CK::CheckBox, 32, 320, 97, 17, nullptr, 5},
    {"ButtonOption", CK::Button, 176, 319, 75, 17, nullptr, 6, 0, true},
    {"ButtonHelp", CK::Button, 256, 319, 49, 17, nullptr, 7, 0, true},
    {"EditAddOptions", CK::Edit, 32, 336, 273, 21, nullptr, 8, 0, true},
    {"CheckBoxEdit", CK::CheckBox, 32, 344, 142, 17, nullptr, 9},
    {"ButtonShow", CK::Button, 200, 343, 49, 17, nullptr, 10, 0, true},
    {"ButtonRefresh", CK::Button, 256, 343, 49, 17, nullptr, 11, 0, true},
    {"EditLine", CK::Edit, 32, 360, 273, 21, nullptr, 12, 0, true},
    // The encode button and the job's status
    {"Image2", CK::Picture, 24, 408},
    {"Label3", CK::Label, 64, 422},
    {"Label5", CK::Label, 64, 422, 0, 0, nullptr, 0, 0, true},
    {"PanelProgress", CK::Panel, 64, 450, 175, 15, nullptr, 0, 0, true},
    {"LabelProgress", CK::Label, 245, 450, 165, 15, "", 0, 0, true},
    {"ImagePlay", CK::Picture, 59, 464, 0, 0, nullptr, 0, 0, true},
    {"LabelFinal", CK::ClickLabel, 75, 460, 0, 0, ""},
    // On top of the picture and the caption: the whole button is one target.
    {"Label4", CK::ClickLabel, 19, 403, 150, 49, "", 13},
    // Options and presets
    {"LabelOption", CK::Label, 424, 8, 0, 0, "Options :"},
    {"Preset", CK::List, 516, 11, 137, 21, nullptr, 14},
    {"ImageSave", CK::Picture, 660, 11, 0, 0, nullptr, 15},
    {"ImageOpen", CK::Picture, 688, 11, 0, 0, nullptr, 16},
    // Video group
    {"Video", CK::Label, 432, 46, 0, 0, "Video"},
    {"CheckVideo", CK::CheckBox, 480, 48, 12, 12, nullptr, 17},
    {"LabelEnableVideo", CK::Label, 496, 48},
    {"ComboBoxVT", CK::List, 624, 45, 83, 21, nullptr, 18},
    {"CheckBoxHQ", CK::CheckBox, 432, 80, 85, 17, nullptr, 19},
    {"CheckBoxDE", CK::CheckBox, 528, 80, 81, 17, "Deinterlace", 20},
    {"CheckBoxMD", CK::CheckBox, 624, 80, 73, 17, "MetaData", 44},
    {"StaticText1", CK::Label, 432, 112},
    {"StaticText2", CK::Label, 528, 112},
    {"StaticText3", CK::Label, 624, 112},
    {"VideoSize", CK::List, 432, 129, 81, 21, nullptr, 22},
    {"VideoFramerate", CK::List, 528, 129, 81, 21, nullptr, 23},
    {"VideoBitrate", CK::List, 624, 129, 81, 21, nullptr, 24},
    {"StaticText8", CK::Label, 432, 167},
    {"StaticText9", CK::Label, 528, 167},
    {"EditStartOffset", CK::Edit, 432, 184, 57, 21, nullptr, 25},
    {"StaticText10", CK::Label, 492, 188, 0, 0, "sec"},
    {"EditDuration", CK::Edit, 528, 184, 57, 21, nullptr, 26},
    {"StaticText11", CK::Label, 588, 188, 0, 0, "sec"},
    {"CheckBoxSQ", CK::CheckBox, 432, 224, 81, 17, nullptr, 21},
    {"StaticText17", CK::Label, 480, 247},
    {"StaticText18", CK::Label, 568, 247},
    {"PadTop", CK::Edit, 488, 264, 25, 21, nullptr, 27, 4},
    {"PadLeft", CK::Edit, 472, 288, 25, 21, nullptr, 28, 4},
    {"PadRight", CK::Edit, 504, 288, 25, 21, nullptr, 29, 4},
    {"PadBottom", CK::Edit, 488, 312, 25, 21, nullptr, 30, 4},
    {"CropTop", CK::Edit, 568, 264, 25, 21, nullptr, 32, 4},
    {"CropLeft", CK::Edit, 552, 288, 25, 21, nullptr, 33, 4},
    {"CropRight", CK::Edit, 584, 288, 25, 21, nullptr, 34, 4},
    {"CropBottom", CK::Edit, 568, 312, 25, 21, nullptr, 35, 4},
    // The chooser lies unseen beneath the swatch that opens it.
    {"NxColorPicker1", CK::Panel, 426, 300, 15, 9, nullptr, 45, 0, true},
    {"PanelColor", CK::ClickLabel, 426, 288, 31, 21, "", 31},
    {"StaticText7", CK::Label, 624, 272, 0, 0, "Aspect Ratio :"},
    {"ComboAspect", CK::List, 624, 288, 81, 21, nullptr, 36},
    // Audio group
    {"Audio", CK::Label, 432, 350, 0, 0, "Audio"},
    {"CheckAudio", CK::CheckBox, 480, 352, 12, 12, nullptr, 37},
    {"LabelEnableAudio", CK::Label, 496, 352},
    {"ComboBoxAT", CK::List, 650, 349, 57, 21, nullptr, 38, 0, true},
    {"StaticText4", CK::Label, 432, 384},
    {"StaticText5", CK::Label, 528, 384},
    {"StaticText6", CK::Label, 624, 384},
    {"AudioBitrate", CK::List, 432, 401, 81, 21, nullptr, 39},
    {"AudioSampling", CK::List, 528, 401, 81, 21, nullptr, 40},
    {"AudioChannel", CK::List, 624, 401, 81, 21, nullptr, 41},
    {"StaticText12", CK::Label, 440, 442, 0, 0, "Volume :"},
    {"TrackBar1", CK::TrackBar, 432, 456, 150, 25, nullptr, 42},
    {"StaticText13", CK::Label, 440, 484, 0, 0, "Min"},
    {"StaticText14", CK::Label, 490, 484, 0, 0, "Normal"},
    {"StaticText15", CK::Label, 553, 484, 0, 0, "Max"},
    {"EditVolume", CK::Edit, 584, 458, 25, 17, nullptr, 43, 3},
    {"StaticText16", CK::Label, 613, 460, 0, 0, "256 = Normal Volume"},
}};

enum class MenuKind
{
    Menu,
    Item,
    Separator,
};

struct MenuEntry
{
    const char *name;
    MenuKind kind;
    const char *menu;              // the menu it is in; nullptr on the menu bar
    const char *caption = nullptr; // as for WindowControl
};

inline constexpr std::array<MenuEntry, 20> kMenuEntries{{
    {"File1", MenuKind::Menu, nullptr},
    {"Open1", MenuKind::Item, "File1"},
    {"Save1", MenuKind::Item, "File1"},
    {"Exit1", MenuKind::Separator, "File1"},
    {"Exit2", MenuKind::Item, "File1"},
    {"Player", MenuKind::Menu, nullptr},
    {"Player1", MenuKind::Item, "Player"},
    {"Player2", MenuKind::Item, "Player"},
    {"HTMLCode1", MenuKind::Item, "Player"},
    {"HTMLPage1", MenuKind::Menu, "Player"},
    {"ForPlayer1", MenuKind::Item, "HTMLPage1"},
    {"ForPlayer2", MenuKind::Item, "HTMLPage1"},
    {"ForHTML5", MenuKind::Item, "HTMLPage1"},
    // Its entries come from the language table.
    {"Language1", MenuKind::Menu, nullptr},
    {"Help1", MenuKind::Menu, nullptr},
    {"HomePage1", MenuKind::Item, "Help1"},
    {"FFmpegOptions1", MenuKind::Item, "Help1"},
    {"FFmpegDocumentation1", MenuKind::Item, "Help1"},
    {"N1", MenuKind::Separator, "Help1"},
    {"AboutVexoVOVOzezeze1", MenuKind::Item, "Help1"},
}};

// ---------------------------------------------------------------- lookups

// The row of `name` in `table`; table.size() when it has none.
template <typename Table> constexpr std::size_t RowOf(const Table &table, std::string_view name)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (name == table[i].name)
            return i;
    return table.size();
}

// A control of the window, named where the program is compiled.
struct ControlName
{
    consteval ControlName(const char *name) : row(RowOf(kWindowControls, name))
    {
        if (row == kWindowControls.size())
            throw "no control of the main window has that name";
    }
    std::size_t row;
};

struct MenuName
{
    consteval MenuName(const char *name) : row(RowOf(kMenuEntries, name))
    {
        if (row == kMenuEntries.size())
            throw "no menu entry of the main window has that name";
    }
    std::size_t row;
};

// The caption table's row for `name`; kCaptionTable.size() when it has none.
constexpr std::size_t TableCaptionRow(std::string_view name)
{
    for (std::size_t i = 0; i < kCaptionTable.size(); ++i)
        if (kCaptionTable[i].window == CaptionWindow::Main && name == kCaptionTable[i].control())
            return i;
    return kCaptionTable.size();
}

constexpr bool TableCaption(std::string_view name)
{
    return TableCaptionRow(name) < kCaptionTable.size();
}

// ---------------------------------------------------------------- checks

namespace control_table_checks {

constexpr bool isControl(std::string_view name)
{
    return RowOf(kWindowControls, name) < kWindowControls.size();
}

constexpr bool isMenuEntry(std::string_view name)
{
    return RowOf(kMenuEntries, name) < kMenuEntries.size();
}

constexpr bool kindMatches(ControlKind window, SettingsControlKind setting)
{
    switch (setting) {
    case SettingsControlKind::Edit:
        return window == ControlKind::Edit;
    case SettingsControlKind::List:
        return window == ControlKind::List;
    case SettingsControlKind::CheckBox:
        return window == ControlKind::CheckBox;
    case SettingsControlKind::TrackBar:
        return window == ControlKind::TrackBar;
    }
    return false;
}

constexpr bool settingsControlsAreControls()
{
    for (const SettingsControl &s : kSettingsControls) {
        const std::size_t row = RowOf(kWindowControls, s.name);
        // A value shows in place of a caption, except beside a check box.
        if (row == kWindowControls.size() || !kindMatches(kWindowControls[row].kind, s.kind) ||
            (kWindowControls[row].caption && s.kind != SettingsControlKind::CheckBox) ||
            kWindowControls[row].tab == 0)
            return false;
    }
    return true;
}

// Each caption comes from one place; labels, buttons and the check boxes
// that have one are given it.
constexpr bool captionsComeFromOnePlace()
{
    for (const WindowControl &c : kWindowControls) {
        const bool hasCaption = c.caption || TableCaption(c.name);
        const bool needsCaption = c.kind == ControlKind::Label || c.kind == ControlKind::Button;
        if ((c.caption && TableCaption(c.name)) || (needsCaption && !hasCaption))
            return false;
    }
    for (const MenuEntry &m : kMenuEntries)
        if ((m.kind == MenuKind::Separator) == (m.caption || TableCaption(m.name)) ||
            (m.caption && TableCaption(m.name)))
            return false;
    return true;
}

constexpr bool menusComeBeforeTheirEntries()
{
    for (std::size_t i = 0; i < kMenuEntries.size(); ++i) {
        if (!kMenuEntries[i].menu)
            continue;
        const std::size_t menu = RowOf(kMenuEntries, kMenuEntries[i].menu);
        if (menu >= i || kMenuEntries[menu].kind != MenuKind::Menu)
            return false;
    }
    return true;
}

// Focus positions run 1, 2, 3... without a gap or a double.
constexpr bool tabPositionsAreOneRun()
{
    int count = 0;
    for (const WindowControl &c : kWindowControls)
        count += c.tab > 0;
    for (int position = 1; position <= count; ++position) {
        int holders = 0;
        for (const WindowControl &c : kWindowControls)
            holders += c.tab == position;
        if (holders != 1)
            return false;
    }
    return true;
}

constexpr bool captionRowsNameControls()
{
    for (const CaptionRow &row : kCaptionTable)
        if (row.window == CaptionWindow::Main && !isControl(row.control()) &&
            !isMenuEntry(row.control()))
            return false;
    for (const LayoutAdjustment &a : kLayoutAdjustments)
        if (!isControl(a.control))
            return false;
    return true;
}

constexpr bool coveredControlsAreControls()
{
    for (const CoveredControl &c : kCoveredControls) {
        const std::size_t panel = RowOf(kWindowControls, c.panel);
        if (!isControl(c.control) || panel == kWindowControls.size() ||
            kWindowControls[panel].kind != ControlKind::CoverPanel)
            return false;
    }
    return true;
}

constexpr bool accessibleNamesNameControls()
{
    for (const AccessibleNameRow &row : kAccessibleNames)
        if (!isControl(row.control) || (row.caption && !isControl(row.caption)))
            return false;
    return true;
}

static_assert(settingsControlsAreControls(),
              "each settings control is a window control of its kind, reached by Tab");
static_assert(captionsComeFromOnePlace(), "a caption is missing or given twice");
static_assert(menusComeBeforeTheirEntries(), "a menu entry comes before its menu");
static_assert(tabPositionsAreOneRun(), "focus positions must run from 1 without gaps");
static_assert(captionRowsNameControls(), "a caption row names no control of the main window");
static_assert(accessibleNamesNameControls(), "an accessible name row names no control");
static_assert(coveredControlsAreControls(), "a cover panel hides something that is not there");

} // namespace control_table_checks

} // namespace vexo
