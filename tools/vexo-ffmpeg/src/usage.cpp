// One source for both help documents. The option table and the sections below are rendered as
// plain text and as HTML; the examples are translated by the real translation when the documents
// are made, so that neither can drift from the program.
#include "usage.h"

#include "translate.h"

#include <sstream>
#include <string_view>
#include <vector>

namespace vexo {

namespace {

// One row of the option table, read by both renderers. All fields are views of string literals, so
// the static table never owns or frees text.
struct OptionDoc
{
    std::string_view option;
    // Empty for options that take no value. Both renderers then show the option alone.
    std::string_view argument;
    std::string_view meaning;
    // Shown after "today: " in the plain text and in the third column of the HTML table.
    std::string_view today;
};

struct OptionGroup
{
    std::string_view title;
    std::vector<OptionDoc> options;
};

// A function-local static, built once on the first call and then shared by reference. This lets
// both documents walk the same groups in the same order.
const std::vector<OptionGroup> &optionGroups()
{
    static const std::vector<OptionGroup> groups = {
        {"Video",
         {
             {"-s", "WxH", "frame size in pixels, for example 320x240",
              "scale=w:h in the -vf chain (see Geometry); -s itself is not passed"},
             {"-r", "RATE", "frames per second, for example 25 or 29.97",
              "-r RATE -fps_mode cfr (-vsync cfr for ffmpeg before 5.1): the output keeps a "
              "constant rate"},
             {"-b", "KBITS", "video bit rate in kbit/s", "-b:v KBITSk"},
             {"-sameq", "", "same quality as the input instead of a bit rate",
              "-q:v 2; for h264 and vp9 their constant quality, -crf 23 and -crf 32 -b:v 0"},
             {"-hq", "", "high quality: each macroblock coded the way that costs fewest bits",
              "-mbd bits"},
             {"-deinterlace", "", "deinterlace the pictures", "yadif, first in the -vf chain"},
             {"-vcodec", "CODEC",
              "video codec (mpeg1video, mpeg2video, mpeg4, msmpeg4v2, wmv2, h264, vp9...); "
              "without it the output type chooses",
              "passed through; h264 becomes libx264 with -pix_fmt yuv420p, vp9 libvpx-vp9 with "
              "-pix_fmt yuv420p -deadline good -cpu-used 5 -row-mt 1 (each option only when not "
              "given), also when .mp4 or .webm chooses them"},
             {"-padtop", "PIXELS", "band added above the picture", "pad in the -vf chain"},
             {"-padbottom", "PIXELS", "band added below the picture", "pad in the -vf chain"},
             {"-padleft", "PIXELS", "band added on the left", "pad in the -vf chain"},
             {"-padright", "PIXELS", "band added on the right", "pad in the -vf chain"},
             {"-croptop", "PIXELS", "band removed at the top", "crop in the -vf chain"},
             {"-cropbottom", "PIXELS", "band removed at the bottom", "crop in the -vf chain"},
             {"-cropleft", "PIXELS", "band removed on the left", "crop in the -vf chain"},
             {"-cropright", "PIXELS", "band removed on the right", "crop in the -vf chain"},
             {"-padcolor", "RRGGBB",
              "colour of the pad bands, six hexadecimal digits; black "
              "without it",
              "color=0xRRGGBB of the pad"},
             {"-aspect", "RATIO", "display aspect ratio, for example 4:3, 16:9 or 1.85",
              "with pads: setsar in the -vf chain, so that the ratio is that of the picture "
              "before padding; without pads: passed through"},
             {"-vn", "", "no video: audio-only output", "passed through"},
         }},
        {"Start and length",
         {
             {"-ss", "SECONDS", "seconds of the input to skip (also HH:MM:SS)", "passed through"},
             {"-t", "SECONDS", "seconds to encode; without it, to the end", "passed through"},
         }},
        {"Audio",
         {
             {"-ab", "KBITS", "audio bit rate in kbit/s; 64 without it",
              "-b:a KBITSk; without it -b:a 64k, unless the audio is PCM (WAV)"},
             {"-ar", "HZ", "sampling rate in Hz, for example 22050 or 44100", "passed through"},
             {"-ac", "COUNT", "number of channels: 1 mono, 2 stereo", "passed through"},
             {"-vol", "N", "volume; 256 leaves it unchanged, 512 doubles it",
              "-af volume=N/256; nothing for 256"},
             {"-an", "", "no audio", "passed through"},
         }},
        {"Rate control (in added options)",
         {
             {"-maxrate", "KBITS", "highest video bit rate", "a bare number gets the unit k"},
             {"-minrate", "KBITS", "lowest video bit rate", "a bare number gets the unit k"},
             {"-bt", "KBITS", "bit rate tolerance", "a bare number gets the unit k"},
             {"-bufsize", "KBYTES", "rate control buffer in kilobytes", "KBYTES x 8192, in bits"},
             {"-vf", "FILTERS", "video filters of your own", "added at the end of the -vf chain"},
             {"-af", "FILTERS", "audio filters of your own", "added after the volume"},
         }},
        {"The front itself",
         {
             {"-y", "", "overwrite the output without asking (other names are still asked about)",
              "not passed"},
             {"-n", "", "never overwrite: stop if the output exists", "not passed"},
             {"-h", "", "print this text", "not passed"},
         }},
    };
    return groups;
}

// A titled run of paragraphs. A paragraph starting with "- " is a list item in both renderers; any
// other paragraph is ordinary text.
struct Section
{
    std::string_view title;
    std::vector<std::string_view> paragraphs;
};

// Built once, like the option groups. The section order here is the order both documents print.
const std::vector<Section> &sections()
{
    static const std::vector<Section> list = {
        {"Every other option",
         {"Any option not listed above goes to ffmpeg unchanged, in its place, with its value: "
          "-g 300, -acodec mp2, -metadata title=Holiday and so on."}},
        {"Geometry",
         {"The size W x H is that of -s, or the input's own size without -s. The crops are "
          "taken off that size: the picture keeps w = W - left - right and h = H - top - bottom. "
          "The pads are added around it, so the encoded size is (w + padleft + padright) x "
          "(h + padtop + padbottom).",
          "Everything is done by one -vf chain, each piece only when its options are given: "
          "yadif (deinterlace first), crop=iw-(L+R):ih-(T+B):L:T (the crop bands are cut from "
          "the input), scale=w:h (the rest is scaled), setsar (from -aspect, when there are "
          "pads; setsar=1 after a scale without -aspect, so that pixels stay square and the "
          "picture shows in the shape of its size), pad=iw+PL+PR:ih+PT+PB:PL:PT:color=0xRRGGBB.",
          "Odd sizes, crops and pads are rounded down to even numbers, which today's encoders "
          "need; 425x355 becomes 424x354."}},
        {"Combinations that are mended",
         {"Some settings are refused by today's encoders. The front changes them so that the "
          "conversion succeeds, and says so on standard error in one line each:",
          "- odd sizes, crops and pads: rounded down to even, the input's own size too when "
          "there is no -s;",
          "- MPEG-1 or MPEG-2 video at a frame rate it cannot code (12.5): the smallest "
          "standard rate that repeats every frame equally often (25), else the next standard "
          "rate above; the input's own rate too when there is no -r;",
          "- MP2 audio at a bit rate its sampling rate does not allow: the largest allowed rate "
          "below it (192 at 22050 Hz gives 160), and a sampling rate MP2 lacks (11025): the next "
          "one above;",
          "- Opus audio (WebM) at a sampling rate it lacks (22050, 44100): the next one it has "
          "above (24000, 48000);",
          "- WMV output without -ac from an input of more than two channels: -ac 2;",
          "- an option whose value is missing (an empty field of the settings, as in "
          "-ss -t 30): the option is left out."}},
        {"Running",
         {"The front runs the ffmpeg named by the environment variable VEXO_FFMPEG, else the "
          "first ffmpeg on PATH that is not the front itself. Without one it says so and ends "
          "with status 127; on Debian, install the package \"ffmpeg\".",
          "When the output exists, it asks on standard error \"File 'NAME' already exists. "
          "Overwrite ? [y/N] \" and reads one line of standard input: y or Y goes on, anything "
          "else, or the end of the input, ends with \"Not overwriting - exiting\" and status 1. "
          "Every other name that ffmpeg would write to (a word that no option takes, as in "
          "-b 300 extra.mp3: the classic dialect writes one file per name) is asked about in the "
          "same way when it exists, whatever -y says.",
          "It reads the version of that ffmpeg once (and keeps it in ~/.cache/vexo) and gives "
          "each option the form that version knows. An ffmpeg older than 4.0 is refused with "
          "status 127. When the translation needs facts about the input (its frame rate, size "
          "or channels), ffprobe has 15 seconds to give them.",
          "ffmpeg writes each file into a hidden folder .vexo-PID-XXXXXX beside it; only a "
          "successful conversion puts the file in place: through a symbolic link to its target, "
          "into the same file when it has other hard links, else by renaming, with the old "
          "file's mode and owner. A read-only file is not replaced. On failure, and on SIGINT, "
          "SIGTERM or SIGHUP (passed on to ffmpeg and ffprobe), the hidden folder is removed and "
          "an existing file stays as it was. A folder left by a front that was killed outright "
          "is removed by the next run that writes beside it.",
          "The exit status is ffmpeg's: 0 on success; 255 after a signal; 1 when the command "
          "line, an option or an output cannot be used; 127 without a usable ffmpeg."}},
        {"Progress",
         {"ffmpeg's own messages appear on standard error. Standard output carries one line per "
          "update: progress percent=P time=S duration=D speed=X, with the share done, the "
          "seconds written, the expected length in seconds (after -ss and -t) and the speed as "
          "a multiple of real time. A value that is not known is left empty. The last line is "
          "progress end."}},
    };
    return list;
}

struct Example
{
    std::string_view what;
    std::string_view options;
    std::string_view output;
};

// Each example is shown with the translation computed at render time by translateOptions. The
// output name is passed to it as the output and also appended to both printed command lines.
constexpr Example kExamples[] = {
    {"The settings as the program starts",
     "-s 320x240 -r 30 -b 250 -hq -deinterlace -ab 64 -ar "
     "22050 -ac 1",
     "holiday.flv"},
    {"Same quality, MPEG-4, red pads, a crop and 16:9",
     "-r 25 -sameq -vcodec mpeg4 -padtop 20 -padbottom 20 -cropleft 8 -padcolor FF0000 -aspect "
     "16:9 -ss 10 -t 30 -ab 128 -ar 44100 -ac 2 -vol 300 -g 300",
     "holiday.avi"},
    {"Audio only", "-vn -ab 192 -ar 44100 -ac 2", "holiday.mp3"},
    {"An odd size, a rate and a bit rate that are mended",
     "-s 425x355 -r 12.5 -b 600 -vcodec mpeg1video -ab 192 -ar 22050 -ac 2", "holiday.mpg"},
};

// Splits on whitespace through stream extraction. Runs of spaces collapse, no word is ever empty,
// and empty or blank text gives an empty vector.
std::vector<std::string> splitWords(std::string_view text)
{
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Words as a shell user would type them: quoted when they hold characters the shell reads.
std::string joinWords(const std::vector<std::string> &words)
{
    std::string out;
    for (const auto &word : words) {
        // A word counts as plain only when it is non-empty and uses just the listed characters. An
        // empty word is therefore printed as two quotes instead of vanishing.
        const bool plain = !word.empty() && word.find_first_not_of(
                                                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVW"
                                                "XYZ0123456789_./:=,+-") == std::string::npos;
        // For example, the words -metadata and "title=My Film" become -metadata 'title=My Film',
        // because the space is not in the plain set.
        out += (out.empty() ? "" : " ") + (plain ? word : "'" + word + "'");
    }
    return out;
}

// Greedy line filling. Every line starts with indent spaces, and words are added one space apart
// until the next would pass width. The result always ends in a newline; text with no words gives
// just "\n".
std::string wrap(std::string_view text, std::size_t indent, std::size_t width = 78)
{
    std::string out;
    std::size_t column = 0;
    for (const auto &word : splitWords(text)) {
        // The break is taken only once the line already holds a word (column > indent), so a word
        // longer than the width gets a line of its own instead of an empty line before it.
        // Example: at column 70 a word of 8 characters needs 70 + 1 + 8 = 79 > 78, so it starts a
        // new line.
        if (column > indent && column + 1 + word.size() > width) {
            out += "\n";
            column = 0;
        }
        if (column == 0) {
            out += std::string(indent, ' ');
            column = indent;
        } else {
            out += " ";
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out + "\n";
}

// Replaces the four listed characters with entities. Every other byte, multi-byte UTF-8 included,
// is copied unchanged.
std::string escapeHtml(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// The plain-text document: a header, the option groups, the sections, then the examples with their
// live translations and notes.
std::string usageText()
{
    std::string out;
    out += "vexo-ffmpeg - the engine of Vexo VOV Ozezeze 2.6\n\n";
    out += "usage: vexo-ffmpeg -i INPUT [OPTIONS...] OUTPUT\n\n";
    out +=
        wrap("Converts INPUT into OUTPUT with the ffmpeg of this system. The options are the "
             "classic dialect that the settings of Vexo VOV Ozezeze produce: each is "
             "translated into today's form before ffmpeg runs. The output type follows "
             "the extension of OUTPUT (.flv, .mpg, .avi, .wmv, .mp4, .webm, .mp2, .mp3, .wav...).",
             0);
    for (const auto &group : optionGroups()) {
        out += "\n" + std::string(group.title) + ":\n";
        for (const auto &doc : group.options) {
            std::string head = "  " + std::string(doc.option);
            if (!doc.argument.empty())
                head += " " + std::string(doc.argument);
            // Pads the option and its argument to column 22, always with at least one space. "  -s
            // WxH" (8 characters) grows to 22, and a 25-character head would become 26.
            head.resize(std::max<std::size_t>(head.size() + 1, 22), ' ');
            // wrap indents every line of the meaning by 22. The first 22 spaces are then cut so
            // that the first line continues right after the padded head.
            std::string body = wrap(doc.meaning, 22);
            out += head + body.substr(22);
            // The today text sits two columns deeper than the meaning, so it reads as a sub-line
            // of the option.
            out += wrap("today: " + std::string(doc.today), 24);
        }
    }
    for (const auto &section : sections()) {
        out += "\n" + std::string(section.title) + ":\n";
        for (const auto paragraph : section.paragraphs) {
            const bool item = paragraph.substr(0, 2) == "- ";
            // List items are wrapped at indent 4 without their "- ", so their continuation lines
            // align under the item's text.
            std::string text = wrap(item ? paragraph.substr(2) : paragraph, item ? 4 : 2);
            if (item)
                text.replace(2, 2, "- ");
            out += text;
        }
    }
    out += "\nExamples:\n";
    for (const auto &example : kExamples) {
        // The example is translated again on every call, so the printed command always matches
        // what the translator produces at that moment.
        const auto translation = translateOptions(splitWords(example.options), example.output);
        out += "  " + std::string(example.what) + ":\n";
        // The input name holiday.mov is fixed for every example; only the options and output vary.
        out += wrap("vexo-ffmpeg -i holiday.mov " + std::string(example.options) + " " +
                        std::string(example.output),
                    4);
        out += wrap("runs: ffmpeg -i holiday.mov " + joinWords(translation.args) + " " +
                        std::string(example.output),
                    6);
        // Each note of the translation gets its own wrapped line, prefixed "says: ".
        for (const auto &note : translation.notes)
            out += wrap("says: " + note, 6);
    }
    return out;
}

// The same content as usageText, as one self-contained HTML page with inline CSS. Every text taken
// from the tables passes through escapeHtml.
std::string documentationHtml()
{
    std::string out;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>vexo-ffmpeg: the engine of Vexo VOV Ozezeze 2.6</title>\n";
    out += "<style>\n"
           "body{font-family:sans-serif;max-width:60em;margin:2em auto;padding:0 1em;"
           "line-height:1.45;color:#222}\n"
           "h1{color:#1a3d7c}h2{color:#1a3d7c;border-bottom:1px solid #ccd;margin-top:1.6em}\n"
           "table{border-collapse:collapse;width:100%}"
           "th,td{border:1px solid #ccd;padding:.3em .5em;vertical-align:top;text-align:left}\n"
           "th{background:#eef}code,pre{font-family:monospace;background:#f4f4f8}"
           "pre{padding:.6em;white-space:pre-wrap}\n"
           "</style>\n</head>\n<body>\n";
    out += "<h1>vexo-ffmpeg</h1>\n";
    out += "<p>The engine of Vexo VOV Ozezeze 2.6. It takes the command line "
           "<code>vexo-ffmpeg -i INPUT [OPTIONS...] OUTPUT</code> in the classic option dialect "
           "that the settings produce, translates each option into today's form and runs the "
           "ffmpeg of this system. The output type follows the extension of OUTPUT.</p>\n";
    out += "<h2>The dialect and its translation</h2>\n";
    for (const auto &group : optionGroups()) {
        out += "<h3>" + escapeHtml(group.title) + "</h3>\n<table>\n";
        out += "<tr><th>Option</th><th>Meaning</th><th>Today</th></tr>\n";
        for (const auto &doc : group.options) {
            std::string head = std::string(doc.option);
            if (!doc.argument.empty())
                head += " " + std::string(doc.argument);
            out += "<tr><td><code>" + escapeHtml(head) + "</code></td><td>" +
                   escapeHtml(doc.meaning) + "</td><td>" + escapeHtml(doc.today) + "</td></tr>\n";
        }
        out += "</table>\n";
    }
    for (const auto &section : sections()) {
        out += "<h2>" + escapeHtml(section.title) + "</h2>\n";
        // Tracks whether a <ul> is open. A run of consecutive "- " paragraphs becomes one list,
        // closed by the next plain paragraph or at the end of the section.
        bool inList = false;
        for (const auto paragraph : section.paragraphs) {
            const bool item = paragraph.substr(0, 2) == "- ";
            if (item && !inList)
                out += "<ul>\n";
            if (!item && inList)
                out += "</ul>\n";
            inList = item;
            // List items drop their "- " prefix, since the <li> already shows a bullet.
            out += item ? "<li>" + escapeHtml(paragraph.substr(2)) + "</li>\n"
                        : "<p>" + escapeHtml(paragraph) + "</p>\n";
        }
        if (inList)
            out += "</ul>\n";
    }
    out += "<h2>Examples</h2>\n";
    for (const auto &example : kExamples) {
        // Translated the same way as in usageText, so both documents show identical commands and
        // notes.
        const auto translation = translateOptions(splitWords(example.options), example.output);
        out += "<h3>" + escapeHtml(example.what) + "</h3>\n<pre>";
        out += escapeHtml("vexo-ffmpeg -i holiday.mov " + std::string(example.options) + " " +
                          std::string(example.output));
        out += "</pre>\n<p>runs</p>\n<pre>";
        out += escapeHtml("ffmpeg -i holiday.mov " + joinWords(translation.args) + " " +
                          std::string(example.output));
        out += "</pre>\n";
        // The "and says" block appears only when the translation produced notes, with all of them
        // in one <pre>, one per line.
        if (!translation.notes.empty()) {
            out += "<p>and says</p>\n<pre>";
            for (const auto &note : translation.notes)
                out += escapeHtml(note) + "\n";
            out += "</pre>\n";
        }
    }
    out += "</body>\n</html>\n";
    return out;
}

} // namespace vexo
