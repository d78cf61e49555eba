// make_test_page: writes the HTML page the program exports next to a new
// video ("For Player 1" / "For Player 2"), made by the program's own embed
// code editor and page writer, so the playback test plays exactly what a
// user publishes.
//
// make_test_page 1|2 VIDEO_SIZE OUTPUT_PATH [TITLE]
#include "core/web/embed_code.h"
#include "core/web/player_export.h"

#include <cstdio>
#include <cstring>

using namespace vexo;

int main(int argc, char **argv)
{
    if (argc < 4 || argc > 5 ||
        (std::strcmp(argv[1], "1") != 0 && std::strcmp(argv[1], "2") != 0)) {
        std::fprintf(stderr, "usage: make_test_page 1|2 VIDEO_SIZE OUTPUT_PATH [TITLE]\n");
        return 2;
    }
    const EmbedPlayer player =
        std::strcmp(argv[1], "2") == 0 ? EmbedPlayer::Player2 : EmbedPlayer::Player1;
    const QString videoSize = QString::fromLocal8Bit(argv[2]);
    const QString outputPath = QString::fromLocal8Bit(argv[3]);

    // As a user does it: the title is typed into the editor, then the page
    // export chooses the player, which keeps the title, and copies the code.
    EmbedCodeEditor editor;
    if (argc == 5)
        editor.setField(EmbedField::Title, QString::fromLocal8Bit(argv[4]));
    editor.choosePlayer(player, videoSize, outputPath);
    const PageWriteResult written =
        WritePageFile(PageFileName(outputPath), PageText(editor.codeText()));
    if (!written.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(written.error.text(Language::English)));
        return 1;
    }
    return 0;
}
