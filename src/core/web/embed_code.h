// The embed code of the HTML code editor without widgets: the templates of the
// two players and of the HTML5 video element, the five fields with their rules
// (the 400 x 300 fall-back, the choice from the main window's values) and the
// code text. The editor window mirrors an EmbedCodeEditor into its controls.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace vexo {

enum class EmbedPlayer
{
    None, // before the first choice
    Player1,
    Player2,
    Html5 // a <video> element; the player name field holds the poster's name
};

// The editor's fields, in the order of Edit1 to Edit5.
enum class EmbedField
{
    Width,
    Height,
    VideoName,
    PlayerName,
    Title
};

inline constexpr int kEmbedFieldCount = 5;
inline constexpr int kCodeLineCount = 6;

using EmbedFields = std::array<QString, kEmbedFieldCount>;
using CodeLines = std::array<QString, kCodeLineCount>;

inline constexpr const char *kFallbackWidth = "400";
inline constexpr const char *kFallbackHeight = "300";
inline constexpr const char *kFallbackVideoName = "video.flv";
inline constexpr const char *kStartTitle = "myvideo";

// One to nine decimal digits and nothing else (no sign, no blank), so that
// the height plus 20 always fits.
bool IsWholeNumber(const QString &text);

// The height plus 20 in plain decimal digits; nothing when the height is not
// a whole number. "0300" gives "320".
std::optional<QString> HeightPlus20(const QString &height);

// Line `line` (1 to 6) of the player's template filled with the fields;
// nothing when the line needs the height plus 20 and the height is not a
// whole number, or when no player is chosen.
std::optional<QString> CodeLine(EmbedPlayer player, int line, const EmbedFields &fields);

// The lines (1 to 6) of the player's template that use the field.
std::vector<int> LinesUsingField(EmbedPlayer player, EmbedField field);

// Width and height as a player choice takes them from the main window's
// video size: characters 1-3 and 5-7 (what lies past the end is missing),
// or 400 and 300 for an empty size. The field rules judge the result.
std::pair<QString, QString> SizeFromVideoSize(const QString &videoSize);

// Width and height of a size written WIDTHxHEIGHT, whole; the field rules
// judge what is no number (such as "=Original").
std::pair<QString, QString> SizeOfVideoSize(const QString &videoSize);

// The file-name part of the output path, or "video.flv" when that is empty.
QString VideoNameFromOutput(const QString &outputPath);

// "player1.swf" or "player2.swf".
QString PlayerFileName(EmbedPlayer player);

// The poster image of a video: its name with "-poster.jpg" in place of its
// extension. Works on a file name and on a whole path alike.
QString PosterNameFor(const QString &video);

// A file name as the address of a file in the page's folder: every byte of
// its UTF-8 but letters, digits and "-._~" percent-encoded, so that blanks,
// "#", "?", "&" and accents reach the server as the name.
QString AddressOfFileName(const QString &name);

// Text for HTML content and attribute values: &, <, > and " as references.
QString EscapedForHtml(const QString &text);

// The six lines, each ended by CR LF, exactly as held ("&&" included).
QString CodeText(const CodeLines &lines);

// A line as a label shows it: every "&&" as one "&".
QString LineForDisplay(const QString &line);

// The editor's state and operations. Setting a field runs its rule at once,
// re-entrantly, as the window's change handlers do.
class EmbedCodeEditor
{
public:
    EmbedCodeEditor();

    EmbedPlayer player() const { return m_player; }
    const QString &field(EmbedField field) const
    {
        return m_fields[static_cast<std::size_t>(field)];
    }
    const EmbedFields &fields() const { return m_fields; }
    const CodeLines &lines() const { return m_lines; }
    bool codeTextVisible() const { return m_codeTextVisible; }

    // Ticks the player and takes width, height and video name from the main
    // window's values (HTML5 reads the whole size, the players characters 1-3
    // and 5-7); the title is kept.
    void choosePlayer(EmbedPlayer player, const QString &videoSize, const QString &outputPath);
    // A field's text changed: hold it and run its rule; the same text again
    // changes nothing.
    void setField(EmbedField field, const QString &text);
    void showCodeText() { m_codeTextVisible = true; }
    void hideCodeText() { m_codeTextVisible = false; }
    QString codeText() const { return CodeText(m_lines); }

private:
    void fieldRule(EmbedField field);
    void rebuildLine(int line);

    EmbedPlayer m_player = EmbedPlayer::None;
    EmbedFields m_fields;
    CodeLines m_lines;
    bool m_codeTextVisible = false;
};

} // namespace vexo
