// The embed code's rules without widgets: the players' and the HTML5
// templates, the code text, the field rules with their fall-back, and a
// choice from the main window's values.
#include "core/web/embed_code.h"

#include <QTest>

using namespace vexo;

namespace {

// Maps the integers in the test tables to players: 1, 2 and 5 give Player 1, Player 2 and HTML5,
// and any other number, such as the 0 of the "no player" row, gives None.
EmbedPlayer playerOf(int number)
{
    switch (number) {
    case 1:
        return EmbedPlayer::Player1;
    case 2:
        return EmbedPlayer::Player2;
    case 5:
        return EmbedPlayer::Html5;
    default:
        return EmbedPlayer::None;
    }
}

// Copies the fixed array of lines into a QStringList, so that QCOMPARE prints both sides as lists
// when a row fails.
QStringList toList(const CodeLines &lines)
{
    return QStringList(lines.begin(), lines.end());
}

// Each line is its template filled with the current fields.
void checkLinesFollowFields(const EmbedCodeEditor &editor)
{
    // Lines are counted from 1 up to kCodeLineCount, as CodeLine takes them, while the array is
    // indexed from 0, hence line - 1.
    for (int line = 1; line <= kCodeLineCount; ++line) {
        const std::optional<QString> expected = CodeLine(editor.player(), line, editor.fields());
        // CodeLine gives an optional, so a line with no template for the editor's player fails
        // here before its text is compared.
        QVERIFY(expected);
        QCOMPARE(editor.lines()[static_cast<std::size_t>(line - 1)], *expected);
    }
}

} // namespace

// Each _data slot fills the rows that the slot of the same name reads through QFETCH; the tests
// call the free functions and EmbedCodeEditor directly, with no widgets.
class EmbedCodeTest : public QObject
{
    Q_OBJECT
private slots:
    void fillsTemplatesExactly_data();
    void fillsTemplatesExactly();
    void judgesWholeNumbersAndAddsTwenty_data();
    void judgesWholeNumbersAndAddsTwenty();
    void rebuildsOnlyTheLinesThatUseAField_data();
    void rebuildsOnlyTheLinesThatUseAField();
    void takesFieldsFromMainWindowValues_data();
    void takesFieldsFromMainWindowValues();
    void fallsBackTo400x300ForAnySizeNotANumber_data();
    void fallsBackTo400x300ForAnySizeNotANumber();
    void keepsTitleAcrossPlayerChoices();
    void showsDoubledAmpersandsOnce_data();
    void showsDoubledAmpersandsOnce();
};

// Each row gives five fields in index order: width, height, video name, player name (the poster
// name for HTML5) and title. The lines show the text as it is held, with "&&" where one ampersand
// is shown.
void EmbedCodeTest::fillsTemplatesExactly_data()
{
    QTest::addColumn<int>("player");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("player 1, 640x480 clip.flv")
        << 1 << QStringList{"640", "480", "clip.flv", "player1.swf", "myvideo"}
        << QStringList{
               R"(<embed src="player1.swf")",
               R"(width="640")",
               R"(height="500")",
               R"(allowscriptaccess="always")",
               R"(allowfullscreen="true")",
               R"(flashvars="height=500&&width=640&&file=clip.flv&&searchbar=false"/> )",
           };
    QTest::newRow("player 2, 640x480 clip.flv")
        << 2 << QStringList{"640", "480", "clip.flv", "player2.swf", "myvideo"}
        << QStringList{
               R"(<object type="application/x-shockwave-flash" data="player2.swf" width="640" height="480">)",
               R"(<param name="movie" value="player2.swf" />)",
               R"(<param name="allowFullScreen" value="true" />)",
               R"(<param name="FlashVars" value="flv=clip.flv&&amp;title=myvideo&&amp;margin=2)",
               R"(  &&amp;showvolume=1&&amp;showtime=1&&amp;showfullscreen=1" />)",
               R"(</object>)",
           };
    // "0300" is read as decimal 300, giving 320, while the width "0400" is copied with its zero.
    QTest::newRow("player 1, leading zeros kept as typed, height plus 20 decimal")
        << 1 << QStringList{"0400", "0300", "v.flv", "player1.swf", "myvideo"}
        << QStringList{
               R"(<embed src="player1.swf")",
               R"(width="0400")",
               R"(height="320")",
               R"(allowscriptaccess="always")",
               R"(allowfullscreen="true")",
               R"(flashvars="height=320&&width=0400&&file=v.flv&&searchbar=false"/> )",
           };
    // A height of "0" gives 20, and names are inserted raw, with no quoting or escaping.
    QTest::newRow("player 1, blanks quotes and ampersands unchanged")
        << 1 << QStringList{"1", "0", R"(my "best" & last.flv)", "a b&c.swf", "t"}
        << QStringList{
               R"(<embed src="a b&c.swf")",
               R"(width="1")",
               R"(height="20")",
               R"(allowscriptaccess="always")",
               R"(allowfullscreen="true")",
               R"(flashvars="height=20&&width=1&&file=my "best" & last.flv&&searchbar=false"/> )",
           };
    QTest::newRow("player 2, blanks quotes and ampersands unchanged")
        << 2 << QStringList{"32", "24", "a&b c.flv", "p\"2.swf", R"(Tom & "Jerry" <3)"}
        << QStringList{
               R"(<object type="application/x-shockwave-flash" data="p"2.swf" width="32" height="24">)",
               R"(<param name="movie" value="p"2.swf" />)",
               R"(<param name="allowFullScreen" value="true" />)",
               R"(<param name="FlashVars" value="flv=a&b c.flv&&amp;title=Tom & "Jerry" <3&&amp;margin=2)",
               R"(  &&amp;showvolume=1&&amp;showtime=1&&amp;showfullscreen=1" />)",
               R"(</object>)",
           };
    QTest::newRow("html5, 1280x720")
        << 5 << QStringList{"1280", "720", "clip.mp4", "clip-poster.jpg", "My holiday"}
        << QStringList{
               R"(<figure>)",
               R"(<video controls preload="metadata" width="1280" height="720")",
               R"( poster="clip-poster.jpg" src="clip.mp4">)",
               R"(<a href="clip.mp4">clip.mp4</a></video>)",
               R"(<figcaption>My holiday</figcaption>)",
               R"(</figure>)",
           };
    // Addresses name the file whatever its characters; texts are HTML.
    QTest::newRow("html5, names to encode, title to escape")
        << 5
        << QStringList{"320", "240", "mon clip été #1?&.webm", "mon clip été #1?&-poster.jpg",
                       R"(Tom & "Jerry" <3)"}
        << QStringList{
               R"(<figure>)",
               R"(<video controls preload="metadata" width="320" height="240")",
               R"( poster="mon%20clip%20%C3%A9t%C3%A9%20%231%3F%26-poster.jpg" src="mon%20clip%20%C3%A9t%C3%A9%20%231%3F%26.webm">)",
               R"(<a href="mon%20clip%20%C3%A9t%C3%A9%20%231%3F%26.webm">mon clip été #1?&amp;.webm</a></video>)",
               R"(<figcaption>Tom &amp; &quot;Jerry&quot; &lt;3</figcaption>)",
               R"(</figure>)",
           };
}

// Builds every line straight from CodeLine with no editor, then checks both the lines and the
// joined text that CodeText makes of them.
void EmbedCodeTest::fillsTemplatesExactly()
{
    QFETCH(int, player);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, lines);
    EmbedFields f;
    // The five strings of the row fill the fields in order, from index 0.
    std::copy(fields.begin(), fields.end(), f.begin());
    CodeLines built;
    for (int line = 1; line <= kCodeLineCount; ++line) {
        const std::optional<QString> text = CodeLine(playerOf(player), line, f);
        QVERIFY(text);
        built[static_cast<std::size_t>(line - 1)] = *text;
    }
    QCOMPARE(toList(built), lines);
    // Each line ends with CR LF, the last one too, after Player 1's final blank.
    QCOMPARE(CodeText(built), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Only plain ASCII digits count as a whole number, from one to nine of them. HeightPlus20 gives a
// result only for such text, and an empty result otherwise.
void EmbedCodeTest::judgesWholeNumbersAndAddsTwenty_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("plus20");

    QTest::newRow("digits") << "480" << true << "500";
    QTest::newRow("leading zero") << "0300" << true << "320";
    QTest::newRow("zero") << "0" << true << "20";
    QTest::newRow("four nines") << "9999" << true << "10019";
    // Nine digits is the longest accepted: 999999999 + 20 = 1000000019.
    QTest::newRow("nine digits") << "999999999" << true << "1000000019";
    // Ten digits are refused whatever their value, even though 1234567890 is below 2^31.
    QTest::newRow("ten digits") << "1234567890" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("blank before") << " 48" << false << "";
    QTest::newRow("sign") << "+48" << false << "";
    QTest::newRow("minus") << "-48" << false << "";
    QTest::newRow("letters") << "=Or" << false << "";
    // Digits from other scripts are refused; only 0 to 9 count.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("٤٨") << false << "";
}

void EmbedCodeTest::judgesWholeNumbersAndAddsTwenty()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(QString, plus20);
    QCOMPARE(IsWholeNumber(text), whole);
    // value_or turns an empty optional into an empty QString, so the rejected rows compare with
    // "".
    QCOMPARE(HeightPlus20(text).value_or(QString()), plus20);
}

// For each player and field index (0 width … 4 title), the 1-based lines whose template uses that
// field; the editor rebuilds only these lines when the field changes.
void EmbedCodeTest::rebuildsOnlyTheLinesThatUseAField_data()
{
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("field");
    QTest::addColumn<QList<int>>("lines");

    QTest::newRow("1 width") << 1 << 0 << QList<int>{2, 6};
    QTest::newRow("1 height") << 1 << 1 << QList<int>{3, 6};
    QTest::newRow("1 video name") << 1 << 2 << QList<int>{6};
    QTest::newRow("1 player name") << 1 << 3 << QList<int>{1};
    // No Player 1 line uses the title, so changing it rebuilds nothing.
    QTest::newRow("1 title") << 1 << 4 << QList<int>{};
    QTest::newRow("2 width") << 2 << 0 << QList<int>{1};
    QTest::newRow("2 height") << 2 << 1 << QList<int>{1};
    QTest::newRow("2 video name") << 2 << 2 << QList<int>{4};
    QTest::newRow("2 player name") << 2 << 3 << QList<int>{1, 2};
    QTest::newRow("2 title") << 2 << 4 << QList<int>{4};
    QTest::newRow("html5 width") << 5 << 0 << QList<int>{2};
    QTest::newRow("html5 video name") << 5 << 2 << QList<int>{3, 4};
    QTest::newRow("html5 poster name") << 5 << 3 << QList<int>{3};
    QTest::newRow("html5 title") << 5 << 4 << QList<int>{5};
    // With no player, no line uses any field.
    QTest::newRow("no player") << 0 << 0 << QList<int>{};
}

void EmbedCodeTest::rebuildsOnlyTheLinesThatUseAField()
{
    QFETCH(int, player);
    QFETCH(int, field);
    QFETCH(QList<int>, lines);
    // The integer column is cast straight to EmbedField, which relies on the field order 0 to 4
    // used throughout these tables.
    const std::vector<int> used = LinesUsingField(playerOf(player), static_cast<EmbedField>(field));
    QCOMPARE(QList<int>(used.begin(), used.end()), lines);
}

// Fields come from the main window's size text "WxH" and output path. The file name is what
// follows the last '/', or "video.flv" when nothing does. The player name is player1.swf or
// player2.swf, or for HTML5 the poster name, and the title is "myvideo".
void EmbedCodeTest::takesFieldsFromMainWindowValues_data()
{
    QTest::addColumn<int>("player");
    QTest::addColumn<QString>("videoSize");
    QTest::addColumn<QString>("outputPath");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("player 1 from 640x480")
        << 1 << "640x480"
        << "/home/me/out/clip.flv"
        << QStringList{"640", "480", "clip.flv", "player1.swf", "myvideo"};
    QTest::newRow("player 2 from 320x240")
        << 2 << "320x240"
        << "/home/me/My Videos/a b.flv"
        << QStringList{"320", "240", "a b.flv", "player2.swf", "myvideo"};
    QTest::newRow("original size falls back")
        << 1 << "=Original"
        << "/v/clip.flv" << QStringList{"400", "300", "clip.flv", "player1.swf", "myvideo"};
    // For the Flash players a four-digit width such as 1280 gives the 400x300 fall-back, while the
    // HTML5 row below keeps 1280x720.
    QTest::newRow("four-digit width falls back")
        << 2 << "1280x720"
        << "/v/clip.flv" << QStringList{"400", "300", "clip.flv", "player2.swf", "myvideo"};
    QTest::newRow("empty size, no fall-back needed")
        << 1 << ""
        << "clip.flv" << QStringList{"400", "300", "clip.flv", "player1.swf", "myvideo"};
    // "320x2" gives a height of "2", taken from what the size text holds.
    QTest::newRow("short size reads nothing past its end")
        << 1 << "320x2"
        << "clip.flv" << QStringList{"320", "2", "clip.flv", "player1.swf", "myvideo"};
    // An empty path and a path ending in '/' both leave no name after the last '/', so both give
    // video.flv.
    QTest::newRow("empty output path")
        << 1 << "640x480"
        << "" << QStringList{"640", "480", "video.flv", "player1.swf", "myvideo"};
    QTest::newRow("output path ends in a folder")
        << 1 << "640x480"
        << "/home/me/" << QStringList{"640", "480", "video.flv", "player1.swf", "myvideo"};
    // HTML5 reads the whole size, and names the poster after the video.
    QTest::newRow("html5 from 1280x720")
        << 5 << "1280x720"
        << "/home/me/My Videos/été.final.mp4"
        << QStringList{"1280", "720", "été.final.mp4", "été.final-poster.jpg", "myvideo"};
    QTest::newRow("html5 original size falls back")
        << 5 << "=Original"
        << "/v/clip.webm" << QStringList{"400", "300", "clip.webm", "clip-poster.jpg", "myvideo"};
    // Only '/' separates folders here, so the backslashes stay inside the file name.
    QTest::newRow("backslash is part of a name here")
        << 1 << "640x480"
        << R"(/v/C:\clips\a.flv)"
        << QStringList{"640", "480", R"(C:\clips\a.flv)", "player1.swf", "myvideo"};
}

void EmbedCodeTest::takesFieldsFromMainWindowValues()
{
    QFETCH(int, player);
    QFETCH(QString, videoSize);
    QFETCH(QString, outputPath);
    QFETCH(QStringList, fields);
    EmbedCodeEditor editor;
    // The code text is shown before the player is chosen, so the last check proves that changing
    // the fields hid it.
    editor.showCodeText();
    editor.choosePlayer(playerOf(player), videoSize, outputPath);
    QCOMPARE(editor.player(), playerOf(player));
    QCOMPARE(QStringList(editor.fields().begin(), editor.fields().end()), fields);
    checkLinesFollowFields(editor);
    QCOMPARE(editor.codeText(), CodeText(editor.lines()));
    // Fields that changed hid the code text.
    QVERIFY(!editor.codeTextVisible());
}

// Starting from 640x480, a width or height that is not a whole number resets both fields to 400
// and 300. A whole number, even one with a leading zero, is kept as typed, and the other field
// stays as it was.
void EmbedCodeTest::fallsBackTo400x300ForAnySizeNotANumber_data()
{
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");

    QTest::newRow("1 width emptied") << 1 << 0 << ""
                                     << "400"
                                     << "300";
    QTest::newRow("1 height emptied") << 1 << 1 << ""
                                      << "400"
                                      << "300";
    QTest::newRow("1 height pasted with letters") << 1 << 1 << "48x"
                                                  << "400"
                                                  << "300";
    QTest::newRow("2 width negative") << 2 << 0 << "-64"
                                      << "400"
                                      << "300";
    QTest::newRow("2 height blank") << 2 << 1 << " "
                                    << "400"
                                    << "300";
    // "0400" is kept as typed, and the height stays at the 480 taken from 640x480.
    QTest::newRow("1 width with leading zero") << 1 << 0 << "0400"
                                               << "0400"
                                               << "480";
    QTest::newRow("1 height with leading zero") << 1 << 1 << "0300"
                                                << "640"
                                                << "0300";
}

void EmbedCodeTest::fallsBackTo400x300ForAnySizeNotANumber()
{
    QFETCH(int, player);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, width);
    QFETCH(QString, height);
    EmbedCodeEditor editor;
    // The player is chosen before the text is shown, so only setField can be what hides it again.
    editor.choosePlayer(playerOf(player), QStringLiteral("640x480"), QStringLiteral("c.flv"));
    editor.showCodeText();
    editor.setField(static_cast<EmbedField>(field), text);
    QCOMPARE(editor.field(EmbedField::Width), width);
    QCOMPARE(editor.field(EmbedField::Height), height);
    QVERIFY(!editor.codeTextVisible());
    checkLinesFollowFields(editor);
}

void EmbedCodeTest::keepsTitleAcrossPlayerChoices()
{
    EmbedCodeEditor editor;
    editor.choosePlayer(EmbedPlayer::Player2, QStringLiteral("640x480"), QStringLiteral("c.flv"));
    const CodeLines before = editor.lines();
    editor.setField(EmbedField::Title, QStringLiteral("Holiday & \"Friends\""));
    for (int line = 1; line <= kCodeLineCount; ++line) {
        if (line != 4)
            QCOMPARE(editor.lines()[line - 1], before[line - 1]);
    }
    QVERIFY(editor.lines()[3].contains(QStringLiteral("title=Holiday & \"Friends\"&&amp;")));

    // The typed video name is overwritten by "d.flv" when a player is chosen, while the title
    // survives both choices.
    editor.setField(EmbedField::VideoName, QStringLiteral("typed.flv"));
    editor.choosePlayer(EmbedPlayer::Player1, QStringLiteral("320x240"), QStringLiteral("d.flv"));
    editor.choosePlayer(EmbedPlayer::Player2, QStringLiteral("320x240"), QStringLiteral("d.flv"));
    QCOMPARE(editor.field(EmbedField::Title), QStringLiteral("Holiday & \"Friends\""));
    QCOMPARE(editor.field(EmbedField::VideoName), QStringLiteral("d.flv"));
    checkLinesFollowFields(editor);
}

// Each "&&" held in a line is shown as one "&", and a single "&" stays as it is.
void EmbedCodeTest::showsDoubledAmpersandsOnce_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("shown");
    QTest::newRow("query") << "height=500&&width=640"
                           << "height=500&width=640";
    QTest::newRow("entity") << "flv=a&&amp;title"
                            << "flv=a&amp;title";
    QTest::newRow("single stays") << "a&b"
                                  << "a&b";
    // Four ampersands are two pairs, so two are shown.
    QTest::newRow("four make two") << "&&&&"
                                   << "&&";
}

void EmbedCodeTest::showsDoubledAmpersandsOnce()
{
    QFETCH(QString, held);
    QFETCH(QString, shown);
    QCOMPARE(LineForDisplay(held), shown);
}

// Runs the tests with a QCoreApplication only, since none of them needs widgets.
QTEST_GUILESS_MAIN(EmbedCodeTest)
#include "embed_code_test.moc"
