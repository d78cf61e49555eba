// Option files: the encoding settings and the interface language kept in an
// INI file with one section "Vexo". The key table, a small INI reader and
// writer, and the values to save or apply; no widgets: the main window puts
// what loading returns into its controls.
#pragma once

#include "core/lang/result.h"
#include "core/settings/settings.h"
#include "core/settings/settings_controls.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vexo {

// ---------------------------------------------------------------- INI text

// An INI text held as lines, read and changed key by key. Sections and keys
// are found without regard to letter case; lines it does not change keep
// their text.
class IniText
{
public:
    // Any line ends (CR LF, LF, CR) are accepted.
    explicit IniText(const QString &text = QString());

    // The value of the first `key` in the first `section`, without the blanks
    // around it; none when the section or the key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Replaces the key's line in place, or adds it after the section's last
    // line, or adds the section at the end with the key.
    void setValue(const QString &section, const QString &key, const QString &value);

    // Every line followed by CR LF.
    QString toText() const;

private:
    int sectionHeader(const QString &section) const;
    int sectionEnd(int header) const;

    QStringList m_lines;
};

// The text of an option file's bytes: UTF-16 (little or big end first) when
// they start with its byte-order mark or their zero bytes show it, else UTF-8,
// or Windows-1252 when the bytes are not valid UTF-8 (files made on Windows).
QString DecodeOptionFileBytes(const QByteArray &bytes);

// The decoded bytes of the option file at `path`; refused when they hold a NUL.
Result<IniText> OptionFileText(const QString &path, const QByteArray &bytes);

// Whether the option section names any key of the table.
bool HoldsAnyOption(const IniText &ini);

// Option files are small; anything larger is not one.
inline constexpr qint64 kOptionFileMaxBytes = 1024 * 1024;

// ---------------------------------------------------------------- keys

inline constexpr const char *kOptionSection = "Vexo";

enum class OptionKind
{
    Text,   // the control's text as shown
    Flag,   // "1" ticked or true, "0" unticked or false
    Colour, // PadColorHex, RRGGBB
};

struct OptionKey
{
    const char *name; // key in the file, and the control's name
    OptionKind kind;
    const char *defaultValue; // what a missing key reads as
    // The record field the key mirrors; both null for "ccolor" (PadColorHex)
    // and "french" (whether the interface language is French).
    QString Settings::*text = nullptr;
    bool Settings::*flag = nullptr;
};

// Written and read in this order.
inline constexpr std::array<OptionKey, 26> kOptionKeys{{
    {"Preset", OptionKind::Text, "", &Settings::Preset},
    {"CheckVideo", OptionKind::Flag, "1", nullptr, &Settings::CheckVideo},
    {"CheckBoxHQ", OptionKind::Flag, "1", nullptr, &Settings::CheckBoxHQ},
    {"CheckBoxDE", OptionKind::Flag, "1", nullptr, &Settings::CheckBoxDE},
    {"CheckBoxMD", OptionKind::Flag, "1", nullptr, &Settings::CheckBoxMD},
    {"VideoSize", OptionKind::Text, "", &Settings::VideoSize},
    {"VideoFramerate", OptionKind::Text, "", &Settings::VideoFramerate},
    {"VideoBitrate", OptionKind::Text, "", &Settings::VideoBitrate},
    {"EditStartOffset", OptionKind::Text, "0", &Settings::EditStartOffset},
    {"EditDuration", OptionKind::Text, "", &Settings::EditDuration},
    {"ccolor", OptionKind::Colour, "000000"},
    {"PadTop", OptionKind::Text, "", &Settings::PadTop},
    {"PadBottom", OptionKind::Text, "", &Settings::PadBottom},
    {"PadLeft", OptionKind::Text, "", &Settings::PadLeft},
    {"PadRight", OptionKind::Text, "", &Settings::PadRight},
    {"CropTop", OptionKind::Text, "", &Settings::CropTop},
    {"CropBottom", OptionKind::Text, "", &Settings::CropBottom},
    {"CropLeft", OptionKind::Text, "", &Settings::CropLeft},
    {"CropRight", OptionKind::Text, "", &Settings::CropRight},
    {"ComboAspect", OptionKind::Text, "", &Settings::ComboAspect},
    {"CheckAudio", OptionKind::Flag, "1", nullptr, &Settings::CheckAudio},
    {"AudioBitrate", OptionKind::Text, "", &Settings::AudioBitrate},
    {"AudioSampling", OptionKind::Text, "", &Settings::AudioSampling},
    {"AudioChannel", OptionKind::Text, "", &Settings::AudioChannel},
    {"EditVolume", OptionKind::Text, "", &Settings::EditVolume},
    {"french", OptionKind::Flag, "0"},
}};

// Each key that mirrors a field is the name of the control that shows it.
constexpr bool OptionKeysNameTheirControls()
{
    for (const OptionKey &k : kOptionKeys) {
        if (k.text && !IsTextControl(k.name, k.text))
            return false;
        if (k.flag && !IsFlagControl(k.name, k.flag))
            return false;
    }
    return true;
}
static_assert(OptionKeysNameTheirControls(), "an option-file key misnames its settings control");

// A flag's value read as a whole number (decimal, or hexadecimal after "$",
// "0x" or "0X", 32 bits): ticked when not 0; none when it is no number.
std::optional<bool> ParseFlag(const QString &value);

// ---------------------------------------------------------------- saving

struct OptionValue
{
    QString key;
    QString value;

    bool operator==(const OptionValue &) const = default;
};

// The 26 keys with the values to write, in the table's order.
QList<OptionValue> OptionValuesToSave(const Settings &settings, const QString &padColorHex,
                                      Language language);

// The bytes of an option file whose section "Vexo" holds `values`, made
// from the bytes of the file saved over (empty for a new file): every other
// section and key stays. UTF-8 with CR LF line ends.
QByteArray OptionFileBytes(const QByteArray &existing, const QList<OptionValue> &values);

// Writes the values into the section "Vexo" of the file, keeping everything
// else it holds, through a temporary file synced and renamed over it (a
// link's target is written). The failure when it cannot be read first or
// written; the file is then as it was.
Result<void> SaveOptionFile(const QString &path, const QList<OptionValue> &values);

// ---------------------------------------------------------------- loading

struct LoadedOption
{
    const OptionKey *key = nullptr;
    QString text;                  // Text and Colour: the value read, or the default
    bool ticked = false;           // Flag
    std::optional<quint32> colour; // Colour: the colour of `text`; none when no valid number
};

// Every key of the table, in order, with its value in `ini` or its default.
QList<LoadedOption> OptionValuesToApply(const IniText &ini);

// The option file's content. A missing file, anything but a regular file of
// at most kOptionFileMaxBytes, a file that cannot be read, one that is not
// text and one whose section names no key are failures, so that the caller
// can say so and apply nothing. Keys it does not name take their defaults.
Result<IniText> ReadOptionFile(const QString &path);

// The file dialogs' filter (Qt syntax) and suffix.
QString OptionFileFilter();
inline constexpr const char *kOptionFileSuffix = "ini";

} // namespace vexo
