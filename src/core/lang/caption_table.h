// The captions the language switch writes: one row per control, in the
// order the switch applies them, with its English text, which is the one the
// windows are built with. The other languages' captions are in their
// catalogues, under the window's context and the control's name. In a
// caption, %1 stands for the program's name and version.
#pragma once

#include "core/lang/catalogue.h"
#include "core/lang/language.h"

#include <QString>
#include <array>

namespace vexo {

enum class CaptionWindow
{
    Main,   // MainWindow
    Editor, // HtmlCodeEditor
};

// The catalogue context of each window's captions.
constexpr const char *CaptionContext(CaptionWindow window)
{
    return window == CaptionWindow::Main ? "MainWindow" : "HtmlCodeEditor";
}

struct CaptionRow
{
    CaptionWindow window;
    // The English caption; its disambiguation is the objectName of the
    // control, menu or menu item.
    SourceText english;

    constexpr const char *control() const { return english.disambiguation; }
};

inline constexpr std::array<CaptionRow, 51> kCaptionTable{{
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "File", "File1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Open...", "Open1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Save As...", "Save1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Exit", "Exit2")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "FLV Player", "Player")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Player 1", "Player1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Player 2", "Player2")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "HTML Code", "HTMLCode1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "HTML Page", "HTMLPage1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "For Player 1", "ForPlayer1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "For Player 2", "ForPlayer2")},
    {CaptionWindow::Editor, QT_TRANSLATE_NOOP3("HtmlCodeEditor", "Size:", "Label8")},
    {CaptionWindow::Editor, QT_TRANSLATE_NOOP3("HtmlCodeEditor", "Video name:", "Label9")},
    {CaptionWindow::Editor, QT_TRANSLATE_NOOP3("HtmlCodeEditor", "Player name:", "Label10")},
    {CaptionWindow::Editor, QT_TRANSLATE_NOOP3("HtmlCodeEditor", "Title:", "Label11")},
    {CaptionWindow::Editor, QT_TRANSLATE_NOOP3("HtmlCodeEditor", "Copy To Clipboard", "Panel1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Language", "Language1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Help", "Help1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Help", "HomePage1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "FFmpeg Options", "FFmpegOptions1")},
    {CaptionWindow::Main,
     QT_TRANSLATE_NOOP3("MainWindow", "FFmpeg Documentation", "FFmpegDocumentation1")},
    //: %1 is the program's name and version.
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "About %1...", "AboutVexoVOVOzezeze1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Imput video :", "Label1")},
    // While video is off the switch writes the audio wording instead.
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Output video :", "Label2")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Encode Now !", "Label3")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Browse", "Button1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Browse", "Button2")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Enable Video", "LabelEnableVideo")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "High Quality", "CheckBoxHQ")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Same Quality", "CheckBoxSQ")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Video Size :", "StaticText1")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Video Framerate :", "StaticText2")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Video Bitrate :", "StaticText3")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Start Offset :", "StaticText8")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Duration :", "StaticText9")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Padding", "StaticText17")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Crop", "StaticText18")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Enable Audio", "LabelEnableAudio")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Audio Bitrate :", "StaticText4")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Audio Sampling :", "StaticText5")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Audio Channel :", "StaticText6")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Add Options", "CheckBoxAdd")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Edit Command Line", "CheckBoxEdit")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Show Options", "ButtonOption")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Help", "ButtonHelp")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Show", "ButtonShow")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Refresh", "ButtonRefresh")},
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "Please Wait, encoding...", "Label5")},
    // The page for today's browsers, and its poster's heading in the editor
    // (shown in place of Label10 while HTML5 is chosen).
    {CaptionWindow::Main, QT_TRANSLATE_NOOP3("MainWindow", "For HTML5 (MP4, WebM)", "ForHTML5")},
    {CaptionWindow::Editor, QT_TRANSLATE_NOOP3("HtmlCodeEditor", "HTML5", "RadioButton3")},
    {CaptionWindow::Editor, QT_TRANSLATE_NOOP3("HtmlCodeEditor", "Poster:", "Label13")},
}};

// The caption of `row` in `language`.
QString CaptionText(const CaptionRow &row, Language language);

// The three places that move with the language, each applied right after
// the caption row it follows (a 1-based row number of kCaptionTable). A
// language's LanguageLayout gives each its value there.
enum class LayoutChange
{
    Width,      // the value is the control's width
    LeftOffset, // the value is how far the control stands right of its place as built
};

struct LayoutAdjustment
{
    int afterRow;
    const char *control; // on the main window
    LayoutChange change;
    int LanguageLayout::*value;
};

inline constexpr std::array<LayoutAdjustment, 3> kLayoutAdjustments{{
    {25, "Label4", LayoutChange::Width, &LanguageLayout::encodeAreaWidth},
    {37, "StaticText17", LayoutChange::LeftOffset, &LanguageLayout::padHeadingOffset},
    {37, "StaticText18", LayoutChange::LeftOffset, &LanguageLayout::cropHeadingOffset},
}};

} // namespace vexo
