/*
 * Builds the embed code from constant templates. Each of the six lines is a fixed run of pieces,
 * either literal text or a field placeholder, and CodeLine fills one line by walking its pieces in
 * order. LinesUsingField reads the same templates to find the lines a field touches, so that
 * EmbedCodeEditor rebuilds only those after a change. The editor holds the five fields and six
 * lines: choosePlayer sets the fields from the main window's values and rebuilds every line.
 * setField stores a changed field and runs fieldRule, which may reset both size fields
 * re-entrantly.
 */
#include "core/web/embed_code.h"

#include "core/output/output_names.h"

#include <QUrl>
#include <algorithm>

namespace vexo {

namespace {

// End must stay the first enumerator. The unset slots of a TemplateLine's eight are
// value-initialized to it, and CodeLine stops at the first End.
enum class Piece
{
    End,
    Text,
    Width,
    Height,
    HeightPlus20,
    VideoName,
    PlayerName,
    Title,
    // HTML5: the names as addresses, the video's name and the title as text.
    VideoAddress,
    PosterAddress,
    VideoNameText,
    TitleText
};

struct TemplatePiece
{
    Piece kind;
    const char *text = nullptr; // only for Text
};

using TemplateLine = std::array<TemplatePiece, 8>;
using Template = std::array<TemplateLine, kCodeLineCount>;

// Shortens a Text piece in the templates. The pointer is to a string literal, so the piece stays
// constexpr and never owns its text.
constexpr TemplatePiece lit(const char *t)
{
    return {Piece::Text, t};
}

// Every character of a Text piece belongs to the line; "&&" is one shown
// ampersand and is held as two.
constexpr Template kPlayer1{{
    {{lit("<embed src=\""), {Piece::PlayerName}, lit("\"")}},
    {{lit("width=\""), {Piece::Width}, lit("\"")}},
    {{lit("height=\""), {Piece::HeightPlus20}, lit("\"")}},
    {{lit("allowscriptaccess=\"always\"")}},
    {{lit("allowfullscreen=\"true\"")}},
    {{lit("flashvars=\"height="),
      {Piece::HeightPlus20},
      lit("&&width="),
      {Piece::Width},
      lit("&&file="),
      {Piece::VideoName},
      lit("&&searchbar=false\"/> ")}},
}};

constexpr Template kPlayer2{{
    {{lit("<object type=\"application/x-shockwave-flash\" data=\""),
      {Piece::PlayerName},
      lit("\" width=\""),
      {Piece::Width},
      lit("\" height=\""),
      {Piece::Height},
      lit("\">")}},
    {{lit("<param name=\"movie\" value=\""), {Piece::PlayerName}, lit("\" />")}},
    {{lit("<param name=\"allowFullScreen\" value=\"true\" />")}},
    {{lit("<param name=\"FlashVars\" value=\"flv="),
      {Piece::VideoName},
      lit("&&amp;title="),
      {Piece::Title},
      lit("&&amp;margin=2")}},
    {{lit("  &&amp;showvolume=1&&amp;showtime=1&&amp;showfullscreen=1\" />")}},
    {{lit("</object>")}},
}};

// What every current browser plays without a plug-in; the link is for the
// rare one that shows no video element.
constexpr Template kHtml5{{
    {{lit("<figure>")}},
    {{lit("<video controls preload=\"metadata\" width=\""),
      {Piece::Width},
      lit("\" height=\""),
      {Piece::Height},
      lit("\"")}},
    {{lit(" poster=\""),
      {Piece::PosterAddress},
      lit("\" src=\""),
      {Piece::VideoAddress},
      lit("\">")}},
    {{lit("<a href=\""),
      {Piece::VideoAddress},
      lit("\">"),
      {Piece::VideoNameText},
      lit("</a></video>")}},
    {{lit("<figcaption>"), {Piece::TitleText}, lit("</figcaption>")}},
    {{lit("</figure>")}},
}};

// Maps the player to its template. None has none, which makes CodeLine give nothing and
// LinesUsingField an empty list.
const Template *templateOf(EmbedPlayer player)
{
    switch (player) {
    case EmbedPlayer::Player1:
        return &kPlayer1;
    case EmbedPlayer::Player2:
        return &kPlayer2;
    case EmbedPlayer::Html5:
        return &kHtml5;
    case EmbedPlayer::None:
        break;
    }
    return nullptr;
}

// Which field a placeholder reads, kept in step with the switch in CodeLine. HeightPlus20 depends
// on Height, and the HTML5 pieces depend on the field they encode. PosterAddress depends on
// PlayerName because HTML5 keeps the poster's name there. Text and End depend on none.
bool pieceUsesField(Piece kind, EmbedField field)
{
    switch (kind) {
    case Piece::Width:
        return field == EmbedField::Width;
    case Piece::Height:
    case Piece::HeightPlus20:
        return field == EmbedField::Height;
    case Piece::VideoName:
    case Piece::VideoAddress:
    case Piece::VideoNameText:
        return field == EmbedField::VideoName;
    case Piece::PlayerName:
    case Piece::PosterAddress:
        return field == EmbedField::PlayerName;
    case Piece::Title:
    case Piece::TitleText:
        return field == EmbedField::Title;
    case Piece::End:
    case Piece::Text:
        break;
    }
    return false;
}

const QString &fieldText(const EmbedFields &fields, EmbedField field)
{
    return fields[static_cast<std::size_t>(field)];
}

} // namespace

bool IsWholeNumber(const QString &text)
{
    return !text.isEmpty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "480" gives "500"; leading zeros vanish through toLongLong and QString::number.
std::optional<QString> HeightPlus20(const QString &height)
{
    if (!IsWholeNumber(height))
        return std::nullopt;
    return QString::number(height.toLongLong() + 20);
}

std::optional<QString> CodeLine(EmbedPlayer player, int line, const EmbedFields &fields)
{
    const Template *t = templateOf(player);
    // A line outside 1 to 6 or a missing template gives nothing rather than an empty line.
    if (!t || line < 1 || line > kCodeLineCount)
        return std::nullopt;
    QString result;
    for (const TemplatePiece &piece : (*t)[static_cast<std::size_t>(line - 1)]) {
        switch (piece.kind) {
        // The first End closes the line; a line that fills all eight slots ends when the loop
        // does.
        case Piece::End:
            return result;
        case Piece::Text:
            result += QLatin1String(piece.text);
            break;
        case Piece::Width:
            result += fieldText(fields, EmbedField::Width);
            break;
        case Piece::Height:
            result += fieldText(fields, EmbedField::Height);
            break;
        case Piece::HeightPlus20: {
            const std::optional<QString> plus20 =
                HeightPlus20(fieldText(fields, EmbedField::Height));
            if (!plus20)
                return std::nullopt;
            result += *plus20;
            break;
        }
        case Piece::VideoName:
            result += fieldText(fields, EmbedField::VideoName);
            break;
        case Piece::PlayerName:
            result += fieldText(fields, EmbedField::PlayerName);
            break;
        case Piece::Title:
            result += fieldText(fields, EmbedField::Title);
            break;
        case Piece::VideoAddress:
            // The HTML5 pieces encode at fill time, so the fields keep the plain names as typed.
            result += AddressOfFileName(fieldText(fields, EmbedField::VideoName));
            break;
        case Piece::PosterAddress:
            result += AddressOfFileName(fieldText(fields, EmbedField::PlayerName));
            break;
        case Piece::VideoNameText:
            result += EscapedForHtml(fieldText(fields, EmbedField::VideoName));
            break;
        case Piece::TitleText:
            result += EscapedForHtml(fieldText(fields, EmbedField::Title));
            break;
        }
    }
    return result;
}

std::vector<int> LinesUsingField(EmbedPlayer player, EmbedField field)
{
    std::vector<int> lines;
    const Template *t = templateOf(player);
    if (!t)
        return lines;
    for (int line = 1; line <= kCodeLineCount; ++line) {
        const TemplateLine &pieces = (*t)[static_cast<std::size_t>(line - 1)];
        if (std::any_of(pieces.begin(), pieces.end(),
                        [field](const TemplatePiece &p) { return pieceUsesField(p.kind, field); }))
            lines.push_back(line);
    }
    return lines;
}

// Takes fixed columns: "640x480" gives "640" and "480". Columns past the end give what is there,
// possibly nothing, and fieldRule then judges it.
std::pair<QString, QString> SizeFromVideoSize(const QString &videoSize)
{
    if (videoSize.isEmpty())
        return {QLatin1String(kFallbackWidth), QLatin1String(kFallbackHeight)};
    return {videoSize.mid(0, 3), videoSize.mid(4, 3)};
}

// Splits at the first 'x': "1280x720" gives "1280" and "720". With no 'x', the whole text is the
// width and the height is empty.
std::pair<QString, QString> SizeOfVideoSize(const QString &videoSize)
{
    const qsizetype x = videoSize.indexOf(QLatin1Char('x'));
    if (x < 0)
        return {videoSize, QString()};
    return {videoSize.left(x), videoSize.mid(x + 1)};
}

QString VideoNameFromOutput(const QString &outputPath)
{
    const QString name = FileNamePart(outputPath);
    return name.isEmpty() ? QLatin1String(kFallbackVideoName) : name;
}

QString PlayerFileName(EmbedPlayer player)
{
    return player == EmbedPlayer::Player2 ? QStringLiteral("player2.swf")
                                          : QStringLiteral("player1.swf");
}

QString PosterNameFor(const QString &video)
{
    return ReplaceExtension(video, QStringLiteral("-poster.jpg"));
}

// toPercentEncoding works on UTF-8 bytes and returns only ASCII, so fromLatin1 loses nothing.
QString AddressOfFileName(const QString &name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString EscapedForHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

QString CodeText(const CodeLines &lines)
{
    // Every line, even an empty one, adds its CR LF, so the text always has six line ends.
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

QString LineForDisplay(const QString &line)
{
    QString shown = line;
    return shown.replace(QLatin1String("&&"), QLatin1String("&"));
}

// ---------------------------------------------------------------- the editor

EmbedCodeEditor::EmbedCodeEditor()
{
    // VideoName and PlayerName start empty. The lines stay empty until a player is chosen, since
    // no template answers for None.
    m_fields[static_cast<std::size_t>(EmbedField::Width)] = QLatin1String(kFallbackWidth);
    m_fields[static_cast<std::size_t>(EmbedField::Height)] = QLatin1String(kFallbackHeight);
    m_fields[static_cast<std::size_t>(EmbedField::Title)] = QLatin1String(kStartTitle);
}

void EmbedCodeEditor::choosePlayer(EmbedPlayer player, const QString &videoSize,
                                   const QString &outputPath)
{
    // The player is set first, so the rules run by the setField calls below rebuild with the new
    // template.
    m_player = player;
    const bool html5 = player == EmbedPlayer::Html5;
    const auto [width, height] = html5 ? SizeOfVideoSize(videoSize) : SizeFromVideoSize(videoSize);
    setField(EmbedField::Width, width);
    setField(EmbedField::Height, height);
    // VideoName is set before PlayerName because the HTML5 poster name is derived from it.
    setField(EmbedField::VideoName, VideoNameFromOutput(outputPath));
    setField(EmbedField::PlayerName,
             html5 ? PosterNameFor(field(EmbedField::VideoName)) : PlayerFileName(player));
    // A field whose text does not change runs no rule, so every line is rebuilt here for the new
    // template.
    for (int line = 1; line <= kCodeLineCount; ++line)
        rebuildLine(line);
}

void EmbedCodeEditor::setField(EmbedField field, const QString &text)
{
    QString &held = m_fields[static_cast<std::size_t>(field)];
    // Equal text stops here, which also ends fieldRule's re-entry once both size fields hold the
    // fall-back.
    if (held == text)
        return;
    held = text;
    fieldRule(field);
}

void EmbedCodeEditor::fieldRule(EmbedField field)
{
    // Any field change hides the code text, so a shown text is never older than the fields.
    m_codeTextVisible = false;
    const bool sizeField = field == EmbedField::Width || field == EmbedField::Height;
    // A bad width or height resets both, each through setField and so through its own rule. With
    // width "abc" and height "480", the width becomes "400" and the height "300", with lines
    // rebuilt along the way.
    if (sizeField && !IsWholeNumber(this->field(field))) {
        setField(EmbedField::Width, QLatin1String(kFallbackWidth));
        setField(EmbedField::Height, QLatin1String(kFallbackHeight));
    }
    // The changed field's lines are rebuilt last, after any reset, so they read the final values.
    for (int line : LinesUsingField(m_player, field))
        rebuildLine(line);
}

void EmbedCodeEditor::rebuildLine(int line)
{
    // A line that needs the height plus 20 waits for the height's own rule.
    if (const std::optional<QString> text = CodeLine(m_player, line, m_fields))
        m_lines[static_cast<std::size_t>(line - 1)] = *text;
}

} // namespace vexo
