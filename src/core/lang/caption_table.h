// The captions the language switch writes: one row per control, in the
// order the switch applies them, with its French and English text. The
// English column is what the windows are built with. Texts are UTF-8.
#pragma once

#include "core/lang/app_title.h"

#include <array>

namespace vexo {

enum class CaptionWindow
{
    Main,   // MainWindow
    Editor, // HtmlCodeEditor
};

struct CaptionRow
{
    CaptionWindow window;
    const char *control; // objectName of the control, menu or menu item
    const char *french;
    const char *english;
};

inline constexpr std::array<CaptionRow, 51> kCaptionTable{{
    {CaptionWindow::Main, "File1", "Fichier", "File"},
    {CaptionWindow::Main, "Open1", "Ouvrir...", "Open..."},
    {CaptionWindow::Main, "Save1", "Enregister Sous...", "Save As..."},
    {CaptionWindow::Main, "Exit2", "Quitter", "Exit"},
    {CaptionWindow::Main, "Player", "Lecteur FLV", "FLV Player"},
    {CaptionWindow::Main, "Player1", "Lecteur 1", "Player 1"},
    {CaptionWindow::Main, "Player2", "Lecteur 2", "Player 2"},
    {CaptionWindow::Main, "HTMLCode1", "Code HTML", "HTML Code"},
    {CaptionWindow::Main, "HTMLPage1", "Page HTML", "HTML Page"},
    {CaptionWindow::Main, "ForPlayer1", "Pour le Lecteur 1", "For Player 1"},
    {CaptionWindow::Main, "ForPlayer2", "Pour le Lecteur 2", "For Player 2"},
    {CaptionWindow::Editor, "Label8", "Taille:", "Size:"},
    {CaptionWindow::Editor, "Label9", "Nom vidéo:", "Video name:"},
    {CaptionWindow::Editor, "Label10", "Nom lecteur:", "Player name:"},
    {CaptionWindow::Editor, "Label11", "Titre:", "Title:"},
    {CaptionWindow::Editor, "Panel1", "Copier dans PressPapier", "Copy To Clipboard"},
    {CaptionWindow::Main, "Language1", "Langage", "Language"},
    {CaptionWindow::Main, "Help1", "Aide", "Help"},
    {CaptionWindow::Main, "HomePage1", "Aide", "Help"},
    {CaptionWindow::Main, "FFmpegOptions1", "Options de FFmpeg", "FFmpeg Options"},
    {CaptionWindow::Main, "FFmpegDocumentation1", "Documentation de FFmpeg",
     "FFmpeg Documentation"},
    // The leading blank is part of the French caption.
    {CaptionWindow::Main, "AboutVexoVOVOzezeze1", " A propos de " VEXO_PRODUCT_NAME "...",
     "About " VEXO_PRODUCT_NAME "..."},
    {CaptionWindow::Main, "Label1", "Vidéo à convertir :", "Imput video :"},
    // While video is off the switch writes the audio wording instead.
    {CaptionWindow::Main, "Label2", "Enregistrer la vidéo sous :", "Output video :"},
    {CaptionWindow::Main, "Label3", "Encoder Maintenant !", "Encode Now !"},
    {CaptionWindow::Main, "Button1", "Parcourir", "Browse"},
    {CaptionWindow::Main, "Button2", "Parcourir", "Browse"},
    {CaptionWindow::Main, "LabelEnableVideo", "Activer la Vidéo", "Enable Video"},
    {CaptionWindow::Main, "CheckBoxHQ", "Haute Qualité", "High Quality"},
    {CaptionWindow::Main, "CheckBoxSQ", "Qualité égale", "Same Quality"},
    {CaptionWindow::Main, "StaticText1", "Taille :", "Video Size :"},
    {CaptionWindow::Main, "StaticText2", "Image/seconde :", "Video Framerate :"},
    {CaptionWindow::Main, "StaticText3", "Bitrate :", "Video Bitrate :"},
    {CaptionWindow::Main, "StaticText8", "Début :", "Start Offset :"},
    {CaptionWindow::Main, "StaticText9", "Fin :", "Duration :"},
    {CaptionWindow::Main, "StaticText17", "Bande", "Padding"},
    {CaptionWindow::Main, "StaticText18", "Redimension", "Crop"},
    {CaptionWindow::Main, "LabelEnableAudio", "Activer le Son", "Enable Audio"},
    {CaptionWindow::Main, "StaticText4", "Bitrate :", "Audio Bitrate :"},
    {CaptionWindow::Main, "StaticText5", "Echantillonnage :", "Audio Sampling :"},
    {CaptionWindow::Main, "StaticText6", "Piste :", "Audio Channel :"},
    {CaptionWindow::Main, "CheckBoxAdd", "Ajouter Options", "Add Options"},
    {CaptionWindow::Main, "CheckBoxEdit", "Editer ligne de commande", "Edit Command Line"},
    {CaptionWindow::Main, "ButtonOption", "Voir Options", "Show Options"},
    {CaptionWindow::Main, "ButtonHelp", "Aide", "Help"},
    {CaptionWindow::Main, "ButtonShow", "Voir", "Show"},
    {CaptionWindow::Main, "ButtonRefresh", "Rafraichir", "Refresh"},
    {CaptionWindow::Main, "Label5", "Encodage en cours, Veuillez patienter...",
     "Please Wait, encoding..."},
    // The page for today's browsers, and its poster's heading in the editor
    // (shown in place of Label10 while HTML5 is chosen).
    {CaptionWindow::Main, "ForHTML5", "Pour HTML5 (MP4, WebM)", "For HTML5 (MP4, WebM)"},
    {CaptionWindow::Editor, "RadioButton3", "HTML5", "HTML5"},
    {CaptionWindow::Editor, "Label13", "Affiche:", "Poster:"},
}};

// The three places that move with the language, each applied right after
// the caption row it follows (a 1-based row number of kCaptionTable).
enum class LayoutChange
{
    Width,     // the value is the control's new width
    ShiftLeft, // the value is added to the control's left edge
};

struct LayoutAdjustment
{
    int afterRow;
    const char *control; // on the main window
    LayoutChange change;
    int french;
    int english;
};

inline constexpr std::array<LayoutAdjustment, 3> kLayoutAdjustments{{
    // The click area covers the longer French caption of the encode button.
    {25, "Label4", LayoutChange::Width, 200, 150},
    // Keeps "Bande" and "Redimension" over the middle of their fields.
    {37, "StaticText17", LayoutChange::ShiftLeft, 3, -3},
    {37, "StaticText18", LayoutChange::ShiftLeft, -20, 20},
}};

} // namespace vexo
