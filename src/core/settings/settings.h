// The encoding settings as one widget-free record: one field per settings
// control of the main window, under the control's name, plus the two shared
// values that travel with them (the pad colour and the video extension).
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace vexo {

struct Settings
{
    // Video group
    bool CheckVideo = true;
    QString ComboBoxVT = QStringLiteral("FLV");
    bool CheckBoxHQ = true;
    bool CheckBoxDE = true;
    bool CheckBoxMD = true;
    QString VideoSize = QStringLiteral("320x240");
    QString VideoFramerate = QStringLiteral("30");
    QString VideoBitrate = QStringLiteral("250");
    QString EditStartOffset = QStringLiteral("0");
    QString EditDuration;
    bool CheckBoxSQ = false;
    QString PadTop;
    QString PadLeft;
    QString PadRight;
    QString PadBottom;
    QString CropTop;
    QString CropLeft;
    QString CropRight;
    QString CropBottom;
    QString ComboAspect = QStringLiteral("4:3");

    // Audio group
    bool CheckAudio = true;
    QString ComboBoxAT = QStringLiteral("mp3");
    QString AudioBitrate = QStringLiteral("64");
    QString AudioSampling = QStringLiteral("22050");
    QString AudioChannel = QStringLiteral("1 (mono)");
    int TrackBar1 = 256;
    QString EditVolume = QStringLiteral("256");

    // Extra options and the preset
    bool CheckBoxAdd = false;
    QString EditAddOptions;
    bool CheckBoxEdit = false;
    QString EditLine;
    QString Preset = QStringLiteral("Youtube");

    bool operator==(const Settings &) const = default;
};

// Values shared by several rules that are not the state of one control.
struct SharedValues
{
    // Six upper-case hex digits, RRGGBB; black is never passed to the encoder.
    QString PadColorHex = QStringLiteral("000000");
    // Extension (with its dot) of video output: that of a video type's row.
    QString OutputExt = QStringLiteral(".flv");
    // Whether "MetaData" can be used: set when a video type is chosen, not
    // when its text is merely written (by an option file, say).
    bool MetaDataEnabled = true;
};

// Items of the editable list named `controlName`, in order; empty for a
// name that is not one of the window's lists.
QStringList ListItems(const QString &controlName);

// The item of the list named `controlName` that its text stands for: the
// first one equal to it (exact, case-sensitive); -1 for a text not in the list.
int ListItemIndex(const QString &controlName, const QString &text);

// The digit filter of the 13 numeric fields: true when the typed character
// may go in (Backspace and the ten digits), false when it is discarded.
bool DigitFilterPasses(QChar typed);

// The same filter for one key press (its key code and the text it types):
// true when the press is discarded. Keys that type nothing pass, and so do
// Tab, Backtab and Delete, which carry a character here but edit or move.
bool DigitFilterDiscards(int key, const QString &typed);

// A field's maximum length binds typing only (texts set by a preset or an
// option file arrive whole): true when a typed character would make the text
// longer than `maxLength`. What it types replaces the selection; keys that
// type no printable character pass.
bool TypingLimitDiscards(qsizetype length, qsizetype selectedLength, const QString &typed,
                         int maxLength);

// The same two rules for an edit that arrives whole (a paste, a drop): true
// when the text it makes adds a character that is no digit, or outgrows
// `maxLength` (0: none) and the text before it.
bool DigitEditDiscards(const QString &before, const QString &after, int maxLength);

// A key pressed with Alt or Meta belongs to a menu or the desktop, never to
// the field that has focus: true when such a press would type a character.
bool ModifiedKeyTypes(Qt::KeyboardModifiers modifiers, const QString &typed);

} // namespace vexo
