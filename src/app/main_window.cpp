/*
 * TForm1 builds the whole main window in code on a fixed client area, and most later code finds
 * its controls again by objectName, so those names tie together building, the settings mirror, the
 * panel rules, language switching and option files. A Settings record is read from and written to
 * the controls through two tables of member pointers. A click on the encode button validates the
 * fields, marks the window busy and runs the engine and then, optionally, the injector, each in a
 * nested event loop, before showing the result. Shared state lives in m_shared (output extension
 * and pad colour), the French flag, m_busy, m_closing and m_tempDir.
 */
#include "app/main_window.h"

#include "about/about_box.h"
#include "about/help_links.h"
#include "app/app_title.h"
#include "app/artwork.h"
#include "app/click_label.h"
#include "app/console_window.h"
#include "app/embedded_items.h"
#include "app/file_names.h"
#include "app/message_box.h"
#include "app/user_language.h"
#include "app/widget_look.h"
#include "encoding/child_job.h"
#include "encoding/job_rules.h"
#include "encoding/option_string.h"
#include "encoding/progress_text.h"
#include "encoding/result_text.h"
#include "lang/language_switch.h"
#include "settings/option_file.h"
#include "settings/panel_rules.h"
#include "settings/presets.h"
#include "web/html_code_editor.h"
#include "web/player_export.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <type_traits>

namespace {

// The settings controls, so that the record and the window are mirrored by
// one loop each way.
struct TextSetting
{
    const char *name;
    // Pointer to the Settings member this control's text is read into by settings() and written
    // from by applySettings(), used as s.*field.
    QString Settings::*field;
};

struct FlagSetting
{
    const char *name;
    // Pointer to the Settings flag mirrored by the named check box's ticked state.
    bool Settings::*field;
};

// Each name is looked up as an objectName under m_client; a control that is neither a QComboBox
// nor a QLineEdit is passed over in both directions, leaving the record's field at its default
// when reading.
constexpr std::array<TextSetting, 23> kTextSettings{{
    {"ComboBoxVT", &Settings::ComboBoxVT},
    {"VideoSize", &Settings::VideoSize},
    {"VideoFramerate", &Settings::VideoFramerate},
    {"VideoBitrate", &Settings::VideoBitrate},
    {"EditStartOffset", &Settings::EditStartOffset},
    {"EditDuration", &Settings::EditDuration},
    {"PadTop", &Settings::PadTop},
    {"PadLeft", &Settings::PadLeft},
    {"PadRight", &Settings::PadRight},
    {"PadBottom", &Settings::PadBottom},
    {"CropTop", &Settings::CropTop},
    {"CropLeft", &Settings::CropLeft},
    {"CropRight", &Settings::CropRight},
    {"CropBottom", &Settings::CropBottom},
    {"ComboAspect", &Settings::ComboAspect},
    {"ComboBoxAT", &Settings::ComboBoxAT},
    {"AudioBitrate", &Settings::AudioBitrate},
    {"AudioSampling", &Settings::AudioSampling},
    {"AudioChannel", &Settings::AudioChannel},
    {"EditVolume", &Settings::EditVolume},
    {"EditAddOptions", &Settings::EditAddOptions},
    {"EditLine", &Settings::EditLine},
    {"Preset", &Settings::Preset},
}};

// Unlike the text entries, each name here is dereferenced without a check, so every entry must
// name an existing QCheckBox under m_client or settings() and applySettings() fail.
constexpr std::array<FlagSetting, 8> kFlagSettings{{
    {"CheckVideo", &Settings::CheckVideo},
    {"CheckBoxHQ", &Settings::CheckBoxHQ},
    {"CheckBoxDE", &Settings::CheckBoxDE},
    {"CheckBoxMD", &Settings::CheckBoxMD},
    {"CheckBoxSQ", &Settings::CheckBoxSQ},
    {"CheckAudio", &Settings::CheckAudio},
    {"CheckBoxAdd", &Settings::CheckBoxAdd},
    {"CheckBoxEdit", &Settings::CheckBoxEdit},
}};

// Focus order of the window's controls.
constexpr std::array<const char *, 41> kTabOrder{
    "Edit1",          "Edit2",           "Button1",        "Button2",      "CheckBoxAdd",
    "ButtonOption",   "ButtonHelp",      "EditAddOptions", "CheckBoxEdit", "ButtonShow",
    "ButtonRefresh",  "EditLine",        "Preset",         "CheckVideo",   "ComboBoxVT",
    "CheckBoxHQ",     "CheckBoxDE",      "CheckBoxSQ",     "VideoSize",    "VideoFramerate",
    "VideoBitrate",   "EditStartOffset", "EditDuration",   "PadTop",       "PadLeft",
    "PadRight",       "PadBottom",       "CropTop",        "CropLeft",     "CropRight",
    "CropBottom",     "ComboAspect",     "CheckAudio",     "ComboBoxAT",   "AudioBitrate",
    "AudioSampling",  "AudioChannel",    "TrackBar1",      "EditVolume",   "CheckBoxMD",
    "NxColorPicker1",
};

// kOptionsArea is the same colour as artwork::optionsBackground(), so a raised cover panel blends
// into the options picture instead of showing as a block.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kOptionsArea(252, 252, 255);

} // namespace

// The window flags give a title bar, system menu, minimize and close buttons but no maximize
// button; m_chooser starts as the Qt dialogs and can be swapped by setDialogChooser.
TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_chooser(std::make_unique<QtDialogChooser>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppTitle());
    setAcceptDrops(true);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    // Every control below is placed at absolute coordinates inside this fixed 718 by 511 area.
    m_client->setFixedSize(718, 511);
    m_client->setFont(sansFont(11));
    setBackground(m_client, Qt::white);
    setCentralWidget(m_client);

    // Built first because connectHelpLinks finds the help actions by name in the menu bar and
    // applyLanguage falls back to the menu bar for captions.
    buildMenu();
    // Created first and kept at the back: raising one later hides exactly the
    // controls inside its rectangle.
    for (QWidget *panel :
         {addCoverPanel("PanelCV", 424, 72, 292, 89), addCoverPanel("PanelCV2", 426, 224, 292, 113),
          addCoverPanel("PanelCA", 424, 376, 292, 129)})
        panel->lower();
    // Both columns must exist before connectPanelRules, which asserts that its named controls are
    // found and stores them in members.
    buildLeftColumn();
    buildOptionsArea();
    connectPanelRules();
    // Needs the menu and also ButtonOption, ButtonHelp and Label6 from buildLeftColumn.
    connectHelpLinks();
    // Last, so that every name in the focus list is already created.
    setTabOrder();

    // Runs only while a job is busy (setBusy starts and stops it), each 100 ms tick sliding the
    // progress block; the objectName lets outside code find the timer.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // Each job is attached to this console in RunAndWait, and FormClose closes it.
    m_console = new ConsoleWindow(this);

    // Dropped files go to the window as a whole, never into one field.
    for (QLineEdit *edit : m_client->findChildren<QLineEdit *>())
        edit->setAcceptDrops(false);
    for (QComboBox *combo : m_client->findChildren<QComboBox *>())
        combo->setAcceptDrops(false);

    // The window takes the size of the fixed client area plus the menu bar and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(298, 171);
}

TForm1::~TForm1() = default;

// ---------------------------------------------------------------- building

QLabel *TForm1::addLabel(const char *name, const QString &text, int x, int y)
{
    // adjustSize leaves the label exactly at its size hint, which applyLanguage later reads as a
    // label that follows its text and re-fits after a caption change.
    auto *label = new QLabel(text, m_client);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

ClickLabel *TForm1::addPicture(const char *name, const QPixmap &picture, int x, int y)
{
    // The geometry is the pixmap's own size, so the clickable area is exactly the picture.
    auto *image = new ClickLabel(m_client);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(picture);
    image->setGeometry(x, y, picture.width(), picture.height());
    return image;
}

QCheckBox *TForm1::addCheckBox(const char *name, const QString &text, int x, int y, int w, int h,
                               bool checked)
{
    auto *box = new QCheckBox(text, m_client);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    // A caption wider than its place makes the box grow to the right.
    box->setGeometry(x, y, text.isEmpty() ? w : std::max(w, box->sizeHint().width()), h);
    return box;
}

QComboBox *TForm1::addCombo(const char *name, const QString &text, int x, int y, int w, int h)
{
    // The list items come from ListItems keyed by the control's objectName, so renaming a list
    // changes its items too.
    auto *combo = new QComboBox(m_client);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // The text line is the value: nothing may complete, add or reorder it.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(20);
    combo->addItems(ListItems(combo->objectName()));
    // Set after the items so the given text shows even when it is not one of them.
    combo->setCurrentText(text);
    combo->setGeometry(x, y, w, h);
    return combo;
}

QLineEdit *TForm1::addEdit(const char *name, const QString &text, int x, int y, int w, int h,
                           int maxLength)
{
    auto *edit = new QLineEdit(text, m_client);
    edit->setObjectName(QString::fromLatin1(name));
    // A maxLength of zero or less keeps Qt's default limit; the pad and crop fields pass 4 and
    // EditVolume 3.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setGeometry(x, y, w, h);
    return edit;
}

QPushButton *TForm1::addButton(const char *name, const QString &text, int x, int y, int w, int h)
{
    auto *button = new QPushButton(text, m_client);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, w, h);
    return button;
}

QWidget *TForm1::addCoverPanel(const char *name, int x, int y, int w, int h)
{
    // A plain opaque widget in the options colour; it hides controls only while raised above them,
    // as setCoverPanelInFront does.
    auto *panel = new QWidget(m_client);
    panel->setObjectName(QString::fromLatin1(name));
    setBackground(panel, kOptionsArea);
    panel->setGeometry(x, y, w, h);
    return panel;
}

void TForm1::filterDigits(QWidget *control)
{
    // A list's typing reaches its line edit directly or through the list, so
    // both are watched.
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        m_digitFiltered.insert(combo->lineEdit());
        combo->lineEdit()->installEventFilter(this);
    }
    // eventFilter filters key presses only on objects recorded in m_digitFiltered.
    m_digitFiltered.insert(control);
    control->installEventFilter(this);
}

void TForm1::buildMenu()
{
    // The lambdas name every menu, item and separator, since later code finds actions and menus by
    // these objectNames.
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    auto menu = [bar](QMenu *parentMenu, const char *name, const QString &title) {
        QMenu *m = parentMenu ? parentMenu->addMenu(title) : bar->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto item = [](QMenu *m, const char *name, const QString &text) {
        QAction *a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto separator = [](QMenu *m, const char *name) {
        m->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    // A null parent menu puts the menu straight on the bar; otherwise it becomes a submenu.
    QMenu *file = menu(nullptr, "File1", QStringLiteral("File"));
    Open1 = item(file, "Open1", QStringLiteral("Open..."));
    Save1 = item(file, "Save1", QStringLiteral("Save As..."));
    separator(file, "Exit1");
    Exit2 = item(file, "Exit2", QStringLiteral("Exit"));
    connect(Open1, &QAction::triggered, this, &TForm1::Open1Click);
    connect(Save1, &QAction::triggered, this, &TForm1::Save1Click);
    connect(Exit2, &QAction::triggered, this, &TForm1::Exit2Click);

    QMenu *player = menu(nullptr, "Player", QStringLiteral("FLV Player"));
    connect(item(player, "Player1", QStringLiteral("Player 1")), &QAction::triggered, this,
            &TForm1::Player1Click);
    connect(item(player, "Player2", QStringLiteral("Player 2")), &QAction::triggered, this,
            &TForm1::Player2Click);
    connect(item(player, "HTMLCode1", QStringLiteral("HTML Code")), &QAction::triggered, this,
            &TForm1::HTMLCode1Click);
    QMenu *page = menu(player, "HTMLPage1", QStringLiteral("HTML Page"));
    ForPlayer1 = item(page, "ForPlayer1", QStringLiteral("For Player 1"));
    ForPlayer2 = item(page, "ForPlayer2", QStringLiteral("For Player 2"));
    // Page export needs a finished video: Label4Click enables these after a success and
    // ClearResult disables them again.
    ForPlayer1->setEnabled(false);
    ForPlayer2->setEnabled(false);
    connect(ForPlayer1, &QAction::triggered, this, &TForm1::ForPlayer1Click);
    connect(ForPlayer2, &QAction::triggered, this, &TForm1::ForPlayer2Click);

    QMenu *language = menu(nullptr, "Language1", QStringLiteral("Language"));
    connect(item(language, "Francais1", QStringLiteral("Francais")), &QAction::triggered, this,
            &TForm1::Francais1Click);
    connect(item(language, "English1", QStringLiteral("English")), &QAction::triggered, this,
            &TForm1::English1Click);

    QMenu *help = menu(nullptr, "Help1", QStringLiteral("Help"));
    // The help items get no handlers here; connectHelpLinks connects them by name once the buttons
    // that share their handlers exist.
    item(help, "HomePage1", QStringLiteral("Help"));
    item(help, "FFmpegOptions1", QStringLiteral("FFmpeg Options"));
    item(help, "FFmpegDocumentation1", QStringLiteral("FFmpeg Documentation"));
    separator(help, "N1");
    item(help, "AboutVexoVOVOzezeze1", QStringLiteral("About Vexo VOV Ozezeze 2.6..."));
}

void TForm1::buildLeftColumn()
{
    addPicture("Image1", artwork::banner(), 0, 0);
    // The home page link; hovering underlines it through the event filter that connectHelpLinks
    // installs.
    ClickLabel *link = Label6 = new ClickLabel(HomePageCaption(), m_client);
    link->setObjectName(QStringLiteral("Label6"));
    setTextColour(link, kNavy);
    link->setCursor(Qt::PointingHandCursor);
    link->move(228, 168);
    link->adjustSize();

    QLabel *label1 = addLabel("Label1", QStringLiteral("Imput video :"), 16, 190);
    QLabel *label2 = addLabel("Label2", QStringLiteral("Output video :"), 16, 254);
    // The bold font is set after creation, so each heading is re-fitted to the wider text.
    for (QLabel *heading : {label1, label2}) {
        heading->setFont(sansFont(13, true));
        setTextColour(heading, kBlue);
        heading->adjustSize();
    }

    Edit1 = addEdit("Edit1", QString(), 16, 208, 329, 26);
    Edit2 = addEdit("Edit2", QString(), 16, 272, 329, 26);
    for (QLineEdit *edit : {Edit1, Edit2}) {
        edit->setFont(sansFont(16, true));
        edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(250, 255, 255);"
                                           " border: 1px solid rgb(122, 138, 153); }"));
    }
    Button1 = addButton("Button1", QStringLiteral("Browse"), 352, 208, 49, 26);
    Button2 = addButton("Button2", QStringLiteral("Browse"), 352, 272, 49, 26);
    // Any change of Edit1, from typing, a drop or the browse button, derives a new output name
    // into Edit2.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    // Built between the file fields and the encode button, in the space the extra rows take.
    buildExtraOptions();

    addPicture("Image2", artwork::encodeButton(), 24, 408);
    QLabel *label3 = addLabel("Label3", QStringLiteral("Encode Now !"), 64, 422);
    label3->setFont(sansFont(13, true));
    setTextColour(label3, kBlue);
    label3->adjustSize();

    // Opaque, so that it hides the caption beneath while a job runs.
    Label5 = addLabel("Label5", QStringLiteral("Please Wait, encoding..."), 64, 422);
    Label5->setFont(sansFont(13, true));
    setTextColour(Label5, kRed);
    setBackground(Label5, Qt::white);
    Label5->adjustSize();
    // Hidden until setBusy shows it over the encode caption.
    Label5->hide();

    // A 175 by 15 white strip holding the track picture and the 9 by 7 block that Timer1 slides;
    // shown only while busy.
    auto *progress = PanelProgress = new QWidget(m_client);
    progress->setObjectName(QStringLiteral("PanelProgress"));
    progress->setGeometry(64, 450, 175, 15);
    setBackground(progress, Qt::white);
    auto *track = new QLabel(progress);
    track->setObjectName(QStringLiteral("Image3"));
    track->setPixmap(artwork::progressTrack());
    track->setScaledContents(true);
    track->setGeometry(0, 0, 174, 11);
    auto *block = Panel1 = new QWidget(progress);
    block->setObjectName(QStringLiteral("Panel1"));
    setBackground(block, QColor(217, 217, 255));
    block->setGeometry(2, 2, 9, 7);
    progress->hide();
    // The real percentage and time left, read from the engine's progress lines.
    LabelProgress = addLabel("LabelProgress", QString(), 245, 450);
    // A fixed size keeps the progress text from resizing as it changes, just right of the progress
    // strip at 64 plus 175.
    LabelProgress->setFixedSize(165, 15);
    setTextColour(LabelProgress, kBlue);
    LabelProgress->hide();

    // The play icon and the result line stay hidden and empty until a job succeeds, and a click on
    // either opens the result file.
    ImagePlay = addPicture("ImagePlay", artwork::playIcon(), 59, 464);
    ImagePlay->setCursor(Qt::PointingHandCursor);
    ImagePlay->hide();
    LabelFinal = new ClickLabel(m_client);
    LabelFinal->setObjectName(QStringLiteral("LabelFinal"));
    LabelFinal->setFont(sansFont(11, true));
    setTextColour(LabelFinal, kGreen);
    LabelFinal->setCursor(Qt::PointingHandCursor);
    // Plain text, so a file name in the result line is never read as markup.
    LabelFinal->setTextFormat(Qt::PlainText);
    LabelFinal->move(75, 460);
    connect(ImagePlay, &ClickLabel::clicked, this, &TForm1::ImagePlayClick);
    connect(LabelFinal, &ClickLabel::clicked, this, &TForm1::ImagePlayClick);

    // On top of the picture and the caption: the whole button is one target.
    Label4 = new ClickLabel(m_client);
    Label4->setObjectName(QStringLiteral("Label4"));
    // This rectangle covers Image2 at 24,408 and Label3 at 64,422; created after them, it lies
    // above both as a sibling.
    Label4->setGeometry(19, 403, 150, 49);
    Label4->setCursor(Qt::PointingHandCursor);
    connect(Label4, &ClickLabel::clicked, this, &TForm1::Label4Click);
}

void TForm1::buildExtraOptions()
{
    // The two extra rows start unticked with their fields and buttons hidden; applyExtraRows later
    // shows them and moves them to their places.
    CheckBoxAdd = addCheckBox("CheckBoxAdd", QStringLiteral("Add Options"), 32, 320, 97, 17, false);
    ButtonOption = addButton("ButtonOption", QStringLiteral("Show Options"), 176, 319, 75, 17);
    ButtonHelp = addButton("ButtonHelp", QStringLiteral("Help"), 256, 319, 49, 17);
    EditAddOptions = addEdit("EditAddOptions", QString(), 32, 336, 273, 21);
    CheckBoxEdit =
        addCheckBox("CheckBoxEdit", QStringLiteral("Edit Command Line"), 32, 344, 142, 17, false);
    ButtonShow = addButton("ButtonShow", QStringLiteral("Show"), 200, 343, 49, 17);
    ButtonRefresh = addButton("ButtonRefresh", QStringLiteral("Refresh"), 256, 343, 49, 17);
    EditLine = addEdit("EditLine", QString(), 32, 360, 273, 21);

    const QString flat = QStringLiteral("QLineEdit { background-color: white;"
                                        " border: 1px solid rgb(122, 138, 153); }");
    for (QLineEdit *edit : {EditAddOptions, EditLine}) {
        edit->setStyleSheet(flat);
        edit->hide();
    }
    for (QPushButton *button : {ButtonOption, ButtonHelp, ButtonShow, ButtonRefresh})
        button->hide();

    connect(CheckBoxAdd, &QCheckBox::toggled, this, &TForm1::CheckBoxAddClick);
    connect(CheckBoxEdit, &QCheckBox::toggled, this, &TForm1::CheckBoxEditClick);
    // Refresh runs the same handler as the tick, rebuilding the command line from the current
    // controls while the box is ticked.
    connect(ButtonRefresh, &QPushButton::clicked, this, &TForm1::CheckBoxEditClick);
    // Show only displays the options built from the controls, not the edited line.
    connect(ButtonShow, &QPushButton::clicked, this, &TForm1::ButtonShowClick);
}

void TForm1::buildOptionsArea()
{
    // Lowered so that it lies behind every control of the options area.
    addPicture("ImageBack", artwork::optionsBackground(), 416, 0)->lower();
    // The cover panels stay beneath even the background picture.
    for (const char *name : {"PanelCV", "PanelCV2", "PanelCA"})
        m_client->findChild<QWidget *>(QString::fromLatin1(name))->lower();

    QLabel *options = addLabel("LabelOption", QStringLiteral("Options :"), 424, 8);
    options->setFont(sansFont(16, true));
    setTextColour(options, kRed);
    options->adjustSize();
    // None of the preset's handlers are connected yet, and later ones react only to user edits, so
    // this default text runs no preset rule.
    addCombo("Preset", QStringLiteral("Youtube"), 516, 11, 137, 21);
    ClickLabel *imageSave = addPicture("ImageSave", artwork::saveIcon(), 660, 11);
    ClickLabel *imageOpen = addPicture("ImageOpen", artwork::openIcon(), 688, 11);
    imageSave->setCursor(Qt::PointingHandCursor);
    imageOpen->setCursor(Qt::PointingHandCursor);
    connect(imageSave, &ClickLabel::clicked, this, &TForm1::ImageSaveClick);
    connect(imageOpen, &ClickLabel::clicked, this, &TForm1::ImageOpenClick);

    // Video group
    QLabel *video = addLabel("Video", QStringLiteral("Video"), 432, 46);
    // A captionless box with its own label beside it; the label is not part of the box, so
    // clicking the label does not toggle it.
    CheckVideo = addCheckBox("CheckVideo", QString(), 480, 48, 12, 12, true);
    addLabel("LabelEnableVideo", QStringLiteral("Enable Video"), 496, 48);
    addCombo("ComboBoxVT", QStringLiteral("FLV"), 624, 45, 83, 21);
    addCheckBox("CheckBoxHQ", QStringLiteral("High Quality"), 432, 80, 85, 17, true);
    addCheckBox("CheckBoxDE", QStringLiteral("Deinterlace"), 528, 80, 81, 17, true);
    // Kept as a member because ComboBoxVTChange enables it per video type and runJob reads it.
    CheckBoxMD = addCheckBox("CheckBoxMD", QStringLiteral("MetaData"), 624, 80, 73, 17, true);

    addLabel("StaticText1", QStringLiteral("Video Size :"), 432, 112);
    addLabel("StaticText2", QStringLiteral("Video Framerate :"), 528, 112);
    addLabel("StaticText3", QStringLiteral("Video Bitrate :"), 624, 112);
    addCombo("VideoSize", QStringLiteral("320x240"), 432, 129, 81, 21);
    // Only these two size lists are digit-filtered; VideoSize is not, as a value like "320x240"
    // contains a letter.
    filterDigits(addCombo("VideoFramerate", QStringLiteral("30"), 528, 129, 81, 21));
    filterDigits(addCombo("VideoBitrate", QStringLiteral("250"), 624, 129, 81, 21));

    addLabel("StaticText8", QStringLiteral("Start Offset :"), 432, 167);
    addLabel("StaticText9", QStringLiteral("Duration :"), 528, 167);
    filterDigits(addEdit("EditStartOffset", QStringLiteral("0"), 432, 184, 57, 21));
    addLabel("StaticText10", QStringLiteral("sec"), 492, 188);
    filterDigits(addEdit("EditDuration", QString(), 528, 184, 57, 21));
    addLabel("StaticText11", QStringLiteral("sec"), 588, 188);

    // The same-quality rule in CheckBoxSQClick saves and restores the bitrate when this is
    // toggled.
    QCheckBox *same =
        addCheckBox("CheckBoxSQ", QStringLiteral("Same Quality"), 432, 224, 81, 17, false);
    setTextColour(same, kNavy);

    addLabel("StaticText17", QStringLiteral("Padding"), 480, 247);
    addLabel("StaticText18", QStringLiteral("Crop"), 568, 247);
    struct Field
    {
        const char *name;
        int x, y;
    };
    // Each group of four fields forms a cross: for padding, PadTop at 488,264 sits above PadLeft
    // at 472 and PadRight at 504 on row 288, and PadBottom below at 312.
    static constexpr std::array<Field, 8> bands{{
        {"PadTop", 488, 264},
        {"PadLeft", 472, 288},
        {"PadRight", 504, 288},
        {"PadBottom", 488, 312},
        {"CropTop", 568, 264},
        {"CropLeft", 552, 288},
        {"CropRight", 584, 288},
        {"CropBottom", 568, 312},
    }};
    for (const Field &f : bands) {
        QLineEdit *edit = addEdit(f.name, QString(), f.x, f.y, 25, 21, 4);
        edit->setAlignment(Qt::AlignCenter);
        // Zero text margins leave the whole 25 pixels for up to four centred digits.
        edit->setTextMargins(0, 0, 0, 0);
        filterDigits(edit);
    }

    // The chooser lies unseen beneath the swatch that opens it.
    auto *picker = new QWidget(m_client);
    picker->setObjectName(QStringLiteral("NxColorPicker1"));
    // Stays hidden always: setCoverPanelInFront skips it by name when showing covered controls.
    picker->setGeometry(426, 300, 15, 9);
    picker->hide();
    // The swatch shows the pad colour through its inner Panel2; connectPanelRules makes Panel2 and
    // the arrow pass clicks to it.
    auto *swatch = new ClickLabel(m_client);
    swatch->setObjectName(QStringLiteral("PanelColor"));
    swatch->setGeometry(426, 288, 31, 21);
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch->setLineWidth(1);
    setTextColour(swatch, QColor(160, 160, 160));
    setBackground(swatch, Qt::white);
    swatch->setCursor(Qt::PointingHandCursor);
    auto *colour = new ClickLabel(swatch);
    colour->setObjectName(QStringLiteral("Panel2"));
    colour->setGeometry(2, 2, 18, 17);
    setBackground(colour, Qt::black);
    auto *arrow = new ClickLabel(swatch);
    arrow->setObjectName(QStringLiteral("Image4"));
    arrow->setPixmap(artwork::dropArrow());
    arrow->setGeometry(21, 1, 9, 19);

    addLabel("StaticText7", QStringLiteral("Aspect Ratio :"), 624, 272);
    addCombo("ComboAspect", QStringLiteral("4:3"), 624, 288, 81, 21);

    // Audio group
    QLabel *audio = addLabel("Audio", QStringLiteral("Audio"), 432, 350);
    // Both group titles are styled together once the audio title exists.
    for (QLabel *title : {video, audio}) {
        title->setFont(sansFont(13, true));
        setTextColour(title, kNavy);
        title->adjustSize();
    }
    CheckAudio = addCheckBox("CheckAudio", QString(), 480, 352, 12, 12, true);
    addLabel("LabelEnableAudio", QStringLiteral("Enable Audio"), 496, 352);
    // Hidden at start; CheckVideoClick and CheckAudioClick show it as ViewForSwitches decides.
    ComboBoxAT = addCombo("ComboBoxAT", QStringLiteral("mp3"), 650, 349, 57, 21);
    ComboBoxAT->hide();

    addLabel("StaticText4", QStringLiteral("Audio Bitrate :"), 432, 384);
    addLabel("StaticText5", QStringLiteral("Audio Sampling :"), 528, 384);
    addLabel("StaticText6", QStringLiteral("Audio Channel :"), 624, 384);
    addCombo("AudioBitrate", QStringLiteral("64"), 432, 401, 81, 21);
    addCombo("AudioSampling", QStringLiteral("22050"), 528, 401, 81, 21);
    addCombo("AudioChannel", QStringLiteral("1 (mono)"), 624, 401, 81, 21);

    addLabel("StaticText12", QStringLiteral("Volume :"), 440, 442);
    auto *volume = new QSlider(Qt::Horizontal, m_client);
    volume->setObjectName(QStringLiteral("TrackBar1"));
    // A range of 0 to 512 with 256 as normal; TrackBar1Change writes each value as text into
    // EditVolume, whose three-character limit fits 512.
    volume->setRange(0, 512);
    volume->setValue(256);
    volume->setTickPosition(QSlider::NoTicks);
    volume->setGeometry(432, 456, 150, 25);
    addLabel("StaticText13", QStringLiteral("Min"), 440, 484);
    addLabel("StaticText14", QStringLiteral("Normal"), 490, 484);
    addLabel("StaticText15", QStringLiteral("Max"), 553, 484);
    filterDigits(addEdit("EditVolume", QStringLiteral("256"), 584, 458, 25, 17, 3));
    // The last caption before the window's edge gets the narrowest cut.
    QLabel *normal = addLabel("StaticText16", QStringLiteral("256 = Normal Volume"), 613, 460);
    // Condensed stretch narrows the caption so it fits before the window's right edge.
    QFont narrow = normal->font();
    narrow.setStretch(QFont::Condensed);
    normal->setFont(narrow);
    normal->adjustSize();
}

void TForm1::setTabOrder()
{
    // Consecutive controls found by name are chained; a missing name is skipped without breaking
    // the chain, so with "Preset" missing EditLine would chain straight to CheckVideo.
    QWidget *previous = nullptr;
    for (const char *name : kTabOrder) {
        QWidget *w = m_client->findChild<QWidget *>(QString::fromLatin1(name));
        // The static QWidget::setTabOrder is named in full because this class's own setTabOrder
        // hides it.
        if (previous && w)
            QWidget::setTabOrder(previous, w);
        if (w)
            previous = w;
    }
}

// ---------------------------------------------------------------- mirror

Settings TForm1::settings() const
{
    // Reads every mirrored control into a fresh record; fields whose control is missing or of
    // another type keep the record's defaults.
    Settings s;
    for (const TextSetting &t : kTextSettings) {
        QWidget *w = m_client->findChild<QWidget *>(QString::fromLatin1(t.name));
        if (auto *combo = qobject_cast<QComboBox *>(w))
            s.*t.field = combo->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            s.*t.field = edit->text();
    }
    for (const FlagSetting &f : kFlagSettings)
        s.*f.field = m_client->findChild<QCheckBox *>(QString::fromLatin1(f.name))->isChecked();
    // The volume is kept as the slider's integer, separate from the EditVolume text.
    s.TrackBar1 = m_client->findChild<QSlider *>(QStringLiteral("TrackBar1"))->value();
    return s;
}

void TForm1::applySettings(const Settings &s)
{
    // The bar first: moving it writes EditVolume, whose own text comes next.
    m_client->findChild<QSlider *>(QStringLiteral("TrackBar1"))->setValue(s.TrackBar1);
    // Setting list or field text runs no panel rule, since those rules react only to user edits
    // and list activations.
    for (const TextSetting &t : kTextSettings) {
        QWidget *w = m_client->findChild<QWidget *>(QString::fromLatin1(t.name));
        if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setCurrentText(s.*t.field);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setText(s.*t.field);
    }
    // setChecked emits toggled when the state changes, so each box's handler runs here after all
    // text is in place; a CheckBoxEdit that becomes ticked rebuilds EditLine from the controls
    // just written.
    for (const FlagSetting &f : kFlagSettings)
        m_client->findChild<QCheckBox *>(QString::fromLatin1(f.name))->setChecked(s.*f.field);
}

void TForm1::setDialogChooser(std::unique_ptr<DialogChooser> chooser)
{
    // The window takes ownership; the browse buttons, the colour swatch, the option files and the
    // player export all ask this chooser.
    m_chooser = std::move(chooser);
}

void TForm1::setCompanionWindows(TForm2 *about, TForm3 *editor)
{
    // Either may be null: the About item, the HTML code item and page export then do nothing.
    m_about = about;
    m_editor = editor;
    // The editor reads the current size and output path whenever a player is chosen.
    if (m_editor)
        m_editor->setMainWindowValues(
            [this] {
                // Looked up on every call, so the editor always gets the current size rather than
                // the one at connection time.
                return m_client->findChild<QComboBox *>(QStringLiteral("VideoSize"))->currentText();
            },
            [this] { return Edit2->text(); });
}

// ---------------------------------------------------------------- events

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key, so a rejected character never reaches the field or list.
    if (event->type() == QEvent::KeyPress && m_digitFiltered.contains(watched))
        return PadTopKeyPress(static_cast<QKeyEvent *>(event));
    // The link's hover is handled here and then passed on unfiltered.
    if (watched == Label6 && event->type() == QEvent::Enter)
        Label6MouseEnter();
    else if (watched == Label6 && event->type() == QEvent::Leave)
        Label6MouseLeave();
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::PadTopKeyPress(QKeyEvent *event)
{
    // Only keys that type a character are filtered; Tab moves the focus and
    // Delete edits, as keys without a character do.
    const QString typed = event->text();
    // Keys with no text, such as the arrows and Backspace on most platforms, pass through
    // untouched.
    if (typed.isEmpty())
        return false;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        // Only the first character of the typed text is judged; typing "a" into PadTop is
        // swallowed when DigitFilterPasses rejects it.
        return !DigitFilterPasses(typed.front());
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown makes FormShow run on the first show only, not when the window reappears later.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // FormClose runs before the base class handles the close.
    FormClose();
    QMainWindow::closeEvent(event);
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags carrying URLs are accepted, both on entering and while moving over the window.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    // Only local files are kept; a drop with none left is still accepted but WMDropFiles then
    // returns without any change.
    QStringList names;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            names << url.toLocalFile();
    }
    event->acceptProposedAction();
    WMDropFiles(names);
}

void TForm1::FormShow()
{
    // s_userLanguageSource replaces the system language when set; only the exact name "français"
    // switches to French, and anything else leaves English.
    const QString language = s_userLanguageSource ? s_userLanguageSource() : UserLanguageName();
    if (language == QStringLiteral("français"))
        Francais1Click();
}

void TForm1::FormClose()
{
    // Set first, so that runJob sees it once the stopped job's nested loop returns and ends as
    // Stopped without further messages.
    m_closing = true;
    if (m_runningJob)
        m_runningJob->stop();
    m_console->close();
    m_tempDir.remove();
}

void TForm1::WMDropFiles(const QStringList &names)
{
    if (names.isEmpty())
        return;
    // Each name runs the output derivation in turn; the last one stays.
    for (const QString &name : names)
        Edit1->setText(name);
    ClearResult();
}

void TForm1::ClearResult()
{
    // With no result file, a click on the play icon or result line opens nothing.
    m_resultFile.clear();
    ImagePlay->hide();
    LabelFinal->clear();
    LabelFinal->adjustSize();
    ForPlayer1->setEnabled(false);
    ForPlayer2->setEnabled(false);
}

void TForm1::Button1Click()
{
    FileRequest request;
    request.filter = OpenVideoFilter();
    const std::optional<QString> name = m_chooser->openFile(this, request);
    // A cancelled dialog leaves the fields and the shown result untouched.
    if (!name)
        return;
    // This setText runs Edit1Change, so Edit2 follows.
    Edit1->setText(*name);
    ClearResult();
}

void TForm1::Button2Click()
{
    FileRequest request;
    request.filter = SaveVideoFilter(m_shared.OutputExt);
    request.initialName = m_lastOutputName;
    // No default suffix: the extension is appended below, and a dialog that
    // added one too would double it.
    const std::optional<QString> name = m_chooser->saveFile(this, request);
    if (!name)
        return;
    // The name as chosen is remembered for the next dialog, while Edit2 gets it after
    // SavedOutputName adds the extension.
    m_lastOutputName = *name;
    Edit2->setText(SavedOutputName(*name, m_shared.OutputExt));
    ClearResult();
}

void TForm1::Edit1Change()
{
    // The output name is derived afresh on each change, replacing whatever Edit2 held, from the
    // input, the current extension, the video switch, the audio type and the home folder.
    Edit2->setText(DeriveOutputName(Edit1->text(), m_shared.OutputExt, CheckVideo->isChecked(),
                                    ComboBoxAT->currentText(), QDir::homePath()));
}

void TForm1::Open1Click()
{
    // The menu works also while a job has disabled the button.
    Button1Click();
}

void TForm1::Save1Click()
{
    // Like Open, this works while the browse button is disabled.
    Button2Click();
}

void TForm1::Exit2Click()
{
    close();
}

void TForm1::applyExtraRows()
{
    // ExtraRows decides both rows' visibility and tops from the two boxes; only vertical positions
    // move, horizontal ones stay.
    const ExtraRowsLayout l = ExtraRows(CheckBoxAdd->isChecked(), CheckBoxEdit->isChecked());
    for (QWidget *w : {static_cast<QWidget *>(EditAddOptions), static_cast<QWidget *>(ButtonOption),
                       static_cast<QWidget *>(ButtonHelp)})
        w->setVisible(l.addRowVisible);
    CheckBoxEdit->move(CheckBoxEdit->x(), l.checkBoxEditTop);
    EditLine->move(EditLine->x(), l.editLineTop);
    ButtonShow->move(ButtonShow->x(), l.editButtonsTop);
    ButtonRefresh->move(ButtonRefresh->x(), l.editButtonsTop);
    for (QWidget *w : {static_cast<QWidget *>(EditLine), static_cast<QWidget *>(ButtonShow),
                       static_cast<QWidget *>(ButtonRefresh)})
        w->setVisible(l.editRowVisible);
}

void TForm1::CheckBoxAddClick()
{
    applyExtraRows();
    // Ticking moves the focus into the new options field at once.
    if (CheckBoxAdd->isChecked())
        EditAddOptions->setFocus();
}

void TForm1::CheckBoxEditClick()
{
    applyExtraRows();
    // A fresh line replaces whatever the user typed; unticking keeps it.
    if (CheckBoxEdit->isChecked()) {
        EditLine->setText(BuildOptions(settings(), m_shared.PadColorHex));
        EditLine->setCursorPosition(0);
    }
}

void TForm1::ButtonShowClick()
{
    // Nothing is shown while the command line box is unticked.
    if (CheckBoxEdit->isChecked())
        ShowPlainMessage(this, BuildOptions(settings(), m_shared.PadColorHex));
}

void TForm1::Label4Click()
{
    // RunAndWait processes events in a nested loop, so a second click could arrive during a job;
    // this guard and the disabled button keep it to one job.
    if (m_busy)
        return;
    ClearResult();
    const QString input = Edit1->text();
    const QString output = Edit2->text();
    const JobCheck check =
        CheckJobInputs(input, output, CheckVideo->isChecked(), CheckAudio->isChecked());
    if (check != JobCheck::Ok) {
        // The message follows the French flag and the focus goes to the field JobCheckFocus names.
        ShowPlainMessage(this, JobCheckMessage(check, French));
        (JobCheckFocus(check) == JobFocus::Edit1 ? Edit1 : Edit2)->setFocus();
        return;
    }

    // The busy state lasts until the injector has ended: one job at a time.
    setBusy(true);
    const JobOutcome outcome = runJob(input, output, settings());
    setBusy(false);
    // Stopped covers closing and an extraction failure whose message has already been shown, so
    // nothing more is said.
    if (m_closing || outcome == JobOutcome::Stopped)
        return;

    // The name given to the engine is checked, whatever the fields say now.
    const QFileInfo result(output);
    // A failed engine run, or a result file that JobSucceeded rejects from its existence and size,
    // ends with an error box and no result.
    if (outcome == JobOutcome::Failed || !JobSucceeded(true, result.isFile(), result.size())) {
        showJobMessage(true, JobErrorMessage(French));
        ClearResult();
        return;
    }
    // Stored for ImagePlayClick, which opens this file even if the fields change later.
    m_resultFile = output;
    ImagePlay->show();
    LabelFinal->setText(ResultLineText(output, result.size(), French));
    LabelFinal->adjustSize();
    showJobMessage(false, JobFinishedMessage(French));
    ForPlayer1->setEnabled(true);
    ForPlayer2->setEnabled(true);
}

TForm1::JobOutcome TForm1::runJob(const QString &input, const QString &output,
                                  const Settings &settings)
{
    // Each tool is written into the temporary folder; when the folder or the extraction fails, the
    // error is shown here and the job ends as Stopped.
    const auto extract = [this](const char *name) -> std::optional<QString> {
        QString error;
        const QString folder = m_tempDir.path(&error);
        const ExtractResult r =
            folder.isEmpty()
                ? ExtractResult{false, {}, error}
                : ExtractEmbeddedItem(QStringLiteral("EXEFILE"), QString::fromLatin1(name), folder);
        if (!r.ok) {
            showJobMessage(true, r.error);
            return std::nullopt;
        }
        return r.path;
    };

    const std::optional<QString> engine = extract("ffmpeg");
    if (!engine)
        return JobOutcome::Stopped;
    // JobCommandOptions chooses from the options built from the controls, the CheckBoxEdit flag
    // and the edited line.
    m_commandOptions = JobCommandOptions(BuildOptions(settings, m_shared.PadColorHex),
                                         settings.CheckBoxEdit, settings.EditLine);
    // Stored before the run, since RunAndWait passes m_commandLine to the console.
    m_commandLine = EngineCommandLine(*engine, input, m_commandOptions, output);
    const bool engineOk = RunAndWait(*engine, EngineArguments(input, m_commandOptions, output),
                                     QStringLiteral("ffmpeg"), output);
    if (m_closing)
        return JobOutcome::Stopped;
    if (!engineOk)
        return JobOutcome::Failed;

    // The injector runs only when the video type enables MetaData and the box is ticked.
    if (CheckBoxMD->isEnabled() && CheckBoxMD->isChecked()) {
        const std::optional<QString> injector = extract("tagstamp");
        if (!injector)
            return JobOutcome::Stopped;
        m_commandLine = InjectorCommandLine(*injector, output);
        // The injector leaves the file as it was when it fails: the video stays usable.
        RunAndWait(*injector, InjectorArguments(output), QStringLiteral("tagstamp"), output);
        if (m_closing)
            return JobOutcome::Stopped;
    }
    return JobOutcome::Succeeded;
}

void TForm1::setBusy(bool busy)
{
    // Input fields, browse buttons and the encode target are disabled while busy; the menu items
    // are not.
    m_busy = busy;
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Button1),
                       static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(Label4)})
        w->setEnabled(!busy);
    Label5->setVisible(busy);
    // Raised above every sibling, including the encode caption it hides.
    Label5->raise();
    PanelProgress->setVisible(busy);
    // Cleared on both entry and exit, so no old percentage lingers.
    LabelProgress->clear();
    LabelProgress->setVisible(busy);
    if (busy)
        Timer1->start();
    else
        Timer1->stop();
}

bool TForm1::RunAndWait(const QString &program, const QStringList &arguments,
                        const QString &toolName, const QString &fileName)
{
    ChildJob job;
    // done covers a job that finishes during start(): its finished signal would come before exec
    // and the loop would never be quit.
    bool done = false;
    QEventLoop loop;
    connect(&job, &ChildJob::finished, &loop, [&done, &loop] {
        done = true;
        loop.quit();
    });
    // Progress lines reach showEngineProgress while the nested loop keeps the window responsive.
    connect(&job, &ChildJob::progressLine, this, &TForm1::showEngineProgress);
    m_console->attach(&job, toolName, fileName, m_commandLine);
    // Lets FormClose stop this job; cleared once the loop returns, before the job object on the
    // stack is destroyed.
    m_runningJob = &job;
    job.start(program, arguments);
    if (!done)
        loop.exec();
    m_runningJob = nullptr;
    return job.succeeded();
}

void TForm1::showEngineProgress(const QString &line)
{
    // Lines that are not progress lines are ignored, so the label keeps the last progress shown.
    if (const auto progress = vexo::parseEngineProgressLine(line.toStdString()))
        LabelProgress->setText(ProgressLabelText(*progress, French));
}

void TForm1::showJobMessage(bool error, const QString &text)
{
    // Modal: exec returns only when the box is closed.
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, AppTitle(), text,
                    QMessageBox::Ok, this);
    // File names and tool messages are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TForm1::Timer1Timer()
{
    // NextProgressBlockLeft gives the block's next left edge from its current one; its row stays.
    Panel1->move(NextProgressBlockLeft(Panel1->x()), Panel1->y());
}

void TForm1::ImagePlayClick()
{
    // The file the result line names, even if the fields were edited since.
    if (!m_resultFile.isEmpty())
        openUrl(QUrl::fromLocalFile(m_resultFile));
}

void TForm1::Francais1Click()
{
    applyLanguage(true);
}

void TForm1::English1Click()
{
    applyLanguage(false);
}

void TForm1::applyLanguage(bool french)
{
    const std::vector<LanguageStep> plan =
        LanguageSwitchPlan(french, French, CheckVideo->isChecked());
    // An empty plan changes nothing, not even the French flag.
    if (plan.empty())
        return;
    // Set before the steps run.
    French = french;
    for (const LanguageStep &step : plan) {
        // The editor has controls named like some of ours (Panel1), so each
        // row is looked up in its own window only.
        QObject *target = nullptr;
        if (step.window == CaptionWindow::Editor)
            target = m_editor ? m_editor->findChild<QObject *>(step.control) : nullptr;
        else if (!(target = m_client->findChild<QObject *>(step.control)))
            target = menuBar()->findChild<QObject *>(step.control);
        // A control its window does not have is passed over.
        if (!target)
            continue;
        auto *widget = qobject_cast<QWidget *>(target);
        switch (step.kind) {
        case LanguageStep::Kind::Caption: {
            // A caption keeps its place. A label sized to its text follows
            // it; one given its own size (a button face) keeps that size; a
            // check box only grows.
            auto *label = qobject_cast<QLabel *>(target);
            // Read before the caption changes: a label at its size hint, say 80 by 15, grows to
            // the new text, while a button given its own geometry keeps it.
            const bool followsText = label && label->size() == label->sizeHint();
            if (auto *menu = qobject_cast<QMenu *>(target))
                menu->setTitle(step.text);
            else if (target->metaObject()->indexOfProperty("text") >= 0)
                target->setProperty("text", step.text);
            if (followsText)
                label->adjustSize();
            else if (auto *box = qobject_cast<QCheckBox *>(target))
                box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
            break;
        }
        case LanguageStep::Kind::Width:
            // Only the width changes; the height stays.
            if (widget)
                widget->resize(step.value, widget->height());
            break;
        case LanguageStep::Kind::ShiftLeft:
            if (widget)
                widget->move(widget->x() + step.value, widget->y());
            break;
        }
    }
}

// ---------------------------------------------------------------- panel rules

void TForm1::connectPanelRules()
{
    // The member's own type picks the findChild type; the lookups assert in debug builds, so these
    // controls must exist before any rule is connected.
    const auto find = [this](auto *&member, const char *name) {
        member = m_client->findChild<std::remove_reference_t<decltype(*member)> *>(
            QString::fromLatin1(name));
        Q_ASSERT(member);
    };
    find(Label2, "Label2");
    find(ComboBoxVT, "ComboBoxVT");
    find(CheckBoxSQ, "CheckBoxSQ");
    find(VideoBitrate, "VideoBitrate");
    find(TrackBar1, "TrackBar1");
    find(EditVolume, "EditVolume");
    find(Panel2, "Panel2");

    connect(CheckVideo, &QCheckBox::toggled, this, &TForm1::CheckVideoClick);
    connect(CheckAudio, &QCheckBox::toggled, this, &TForm1::CheckAudioClick);
    connect(CheckBoxSQ, &QCheckBox::toggled, this, &TForm1::CheckBoxSQClick);
    // Only the user's changes of a list run its rule, never a text set by code.
    connect(ComboBoxAT->lineEdit(), &QLineEdit::textEdited, this, &TForm1::ComboBoxATChange);
    connect(ComboBoxAT, &QComboBox::textActivated, this, &TForm1::ComboBoxATChange);
    connect(ComboBoxVT->lineEdit(), &QLineEdit::textEdited, this, &TForm1::ComboBoxVTChange);
    connect(ComboBoxVT, &QComboBox::textActivated, this, &TForm1::ComboBoxVTChange);
    // Unlike the lists, the slider's rule runs for changes made by code too, as applySettings
    // relies on.
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    auto *preset = m_client->findChild<QComboBox *>(QStringLiteral("Preset"));
    // The preset list follows the same user-only rule as the type lists.
    connect(preset->lineEdit(), &QLineEdit::textEdited, this, &TForm1::PresetChange);
    connect(preset, &QComboBox::textActivated, this, &TForm1::PresetChange);

    // The colour and the arrow let clicks through, so that the swatch is one target.
    auto *swatch = m_client->findChild<ClickLabel *>(QStringLiteral("PanelColor"));
    Q_ASSERT(swatch);
    Panel2->setAttribute(Qt::WA_TransparentForMouseEvents);
    swatch->findChild<QWidget *>(QStringLiteral("Image4"))
        ->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(swatch, &ClickLabel::clicked, this, &TForm1::PanelColorClick);
}

void TForm1::setCoverPanelInFront(const char *panelName, bool inFront)
{
    const QString name = QString::fromLatin1(panelName);
    // Only direct children of the client area are searched, and the panel must exist since it is
    // used without a check.
    QWidget *panel = m_client->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    if (inFront)
        panel->raise();
    else
        panel->lower();
    // Covered controls are hidden as well, so that neither the focus chain
    // nor a click can reach them; they keep their values.
    for (const QString &covered : CoveredControls(name)) {
        QWidget *w = m_client->findChild<QWidget *>(covered, Qt::FindDirectChildrenOnly);
        // The chooser is never seen, covered or not.
        if (w && covered != QLatin1String("NxColorPicker1"))
            w->setVisible(!inFront);
    }
}

void TForm1::CheckVideoClick()
{
    // ViewForSwitches decides from both switches what is shown and whether the cover panels come
    // forward.
    const bool videoOn = CheckVideo->isChecked();
    const SwitchView view = ViewForSwitches(videoOn, CheckAudio->isChecked());
    ComboBoxAT->setVisible(view.comboBoxATVisible);
    Label2->setText(OutputHeading(videoOn, French));
    Label2->adjustSize();
    // The output name follows the video switch, taking the audio type into account.
    Edit2->setText(OutputNameForVideoSwitch(Edit2->text(), videoOn, ComboBoxAT->currentText()));
    ComboBoxVT->setVisible(view.comboBoxVTVisible);
    for (const char *panel : kVideoCoverPanels)
        setCoverPanelInFront(panel, view.videoPanelsInFront);
}

void TForm1::CheckAudioClick()
{
    const SwitchView view = ViewForSwitches(CheckVideo->isChecked(), CheckAudio->isChecked());
    ComboBoxAT->setVisible(view.comboBoxATVisible);
    // Only the audio cover panel follows the audio switch.
    setCoverPanelInFront(kAudioCoverPanel, view.audioPanelInFront);
}

void TForm1::ComboBoxATChange()
{
    // The list text becomes the extension: "mp3" gives ".mp3".
    Edit2->setText(
        WithOutputExtension(Edit2->text(), QLatin1Char('.') + ComboBoxAT->currentText()));
}

void TForm1::ComboBoxVTChange()
{
    const QString type = ComboBoxVT->currentText();
    // The shared extension is kept for Button2Click and Edit1Change; OutputExtForVideoType
    // receives the previous one as well.
    m_shared.OutputExt = OutputExtForVideoType(type, m_shared.OutputExt);
    Edit2->setText(WithOutputExtension(Edit2->text(), m_shared.OutputExt));
    // The MetaData box is disabled for types MetaDataEnabled rejects, and runJob then skips the
    // injector.
    CheckBoxMD->setEnabled(MetaDataEnabled(type));
}

void TForm1::CheckBoxSQClick()
{
    const SameQualityState state =
        SameQualityChanged(CheckBoxSQ->isChecked(), VideoBitrate->currentText(), SavedBitrate);
    // SavedBitrate holds the value that SameQualityChanged gives back when the box is unticked.
    SavedBitrate = state.SavedBitrate;
    VideoBitrate->setCurrentText(state.VideoBitrate);
    VideoBitrate->setEnabled(state.videoBitrateEnabled);
}

void TForm1::TrackBar1Change()
{
    EditVolume->setText(VolumeText(TrackBar1->value()));
}

void TForm1::PanelColorClick()
{
    // The stored colour is split into channels to start the dialog at the current pad colour.
    const QColor current(RedOf(m_pickerColour), GreenOf(m_pickerColour), BlueOf(m_pickerColour));
    const std::optional<QColor> chosen = m_chooser->chooseColour(this, current);
    if (!chosen)
        return;
    // A chooser answers "None" with a colour that holds none.
    NxColorPicker1Change(chosen->isValid()
                             ? ColourValue(chosen->red(), chosen->green(), chosen->blue())
                             : kNoColour);
}

void TForm1::NxColorPicker1Change(quint32 colour)
{
    // The hex text is what BuildOptions reads for the pad colour.
    m_shared.PadColorHex = ColorToHex(colour);
    showPadColour(colour);
}

void TForm1::showPadColour(quint32 colour)
{
    // Only the stored value and the swatch change, not the hex text; ImageOpenClick uses this
    // after setting the hex itself.
    m_pickerColour = colour;
    setBackground(Panel2, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
}

// ---------------------------------------------------------------- option files

void TForm1::ImageSaveClick()
{
    // The save dialog starts in the home folder with a suggested name and the option file suffix.
    FileRequest request;
    request.filter = OptionFileFilter();
    request.initialName = QStringLiteral("MyOptions");
    request.startFolder = QDir::homePath();
    request.defaultSuffix = QLatin1String(kOptionFileSuffix);
    const std::optional<QString> name = m_chooser->saveFile(this, request);
    if (!name)
        return;
    QString error;
    if (!SaveOptionFile(*name, OptionValuesToSave(settings(), m_shared.PadColorHex, French),
                        &error))
        ShowPlainMessage(this, error);
}

void TForm1::ImageOpenClick()
{
    FileRequest request;
    request.filter = OptionFileFilter();
    request.startFolder = QDir::homePath();
    request.defaultSuffix = QLatin1String(kOptionFileSuffix);
    const std::optional<QString> name = m_chooser->openFile(this, request);
    if (!name)
        return;
    // Each key takes effect as it is read, so the switch rules run in the
    // file's order and a bad colour leaves the keys before it applied.
    for (const LoadedOption &option : OptionValuesToApply(ReadOptionFile(*name))) {
        const OptionKey &key = *option.key;
        const QString control = QString::fromLatin1(key.name);
        switch (key.kind) {
        case OptionKind::Text: {
            // Lists take the text only: no preset or type rule runs.
            QWidget *w = m_client->findChild<QWidget *>(control);
            if (auto *combo = qobject_cast<QComboBox *>(w))
                combo->setCurrentText(option.text);
            else if (auto *edit = qobject_cast<QLineEdit *>(w))
                edit->setText(option.text);
            break;
        }
        case OptionKind::Flag:
            if (key.flag)
                m_client->findChild<QCheckBox *>(control)->setChecked(option.ticked);
            else if (option.ticked)
                Francais1Click(); // a file never switches back to English
            break;
        case OptionKind::Colour:
            // The text is stored even when it is not a valid colour, before the reading stops.
            m_shared.PadColorHex = option.text;
            if (!option.colour) {
                ShowPlainMessage(this, InvalidNumberMessage(option.text));
                return;
            }
            showPadColour(*option.colour);
            break;
        }
    }
}

// ---------------------------------------------------------------- presets

void TForm1::PresetChange()
{
    // A copy of the current settings, so that a preset ApplyPreset does not accept leaves the
    // window unchanged.
    Settings record = settings();
    if (!ApplyPreset(m_client->findChild<QComboBox *>(QStringLiteral("Preset"))->currentText(),
                     record))
        return;
    // Only the preset's own controls are written: as text, never as a list position.
    for (const PresetTextField &f : kPresetTextFields)
        m_client->findChild<QComboBox *>(QString::fromLatin1(f.control))
            ->setCurrentText(record.*f.field);
    // The MetaData box is ticked from the preset too, which runs nothing since it has no toggled
    // handler.
    CheckBoxMD->setChecked(record.CheckBoxMD);
}

// ---------------------------------------------------------------- player menu

void TForm1::HTMLCode1Click()
{
    // Without an editor the item does nothing.
    if (!m_editor)
        return;
    // Shown without blocking this window, then always on Player 1.
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
    m_editor->RadioButton1Click();
}

// ------------------------------------------------------ player and page export

namespace {

// What an export ends with: an error, a confirmation, or neither (cancelled).
struct ExportOutcome
{
    // Both empty means the user cancelled and no message follows.
    QString error;
    QString message;
};

ExportOutcome exportPlayer(DialogChooser &chooser, QWidget *parent, EmbedPlayer player, bool french)
{
    const std::optional<QString> chosen = chooser.chooseFolder(parent, ChooseFolderPrompt(french));
    // An empty folder name counts as a cancel.
    if (!chosen || chosen->isEmpty())
        return {};
    // The extraction gets the folder with its separator, and the message names it the same way.
    const QString folder = FolderWithSlash(*chosen);
    const ExtractResult written =
        ExtractEmbeddedItem(QLatin1String(kPlayerItemKind), PlayerItemName(player), folder);
    if (!written.ok)
        return {written.error, {}};
    return {{}, PlayerExtractedMessage(french, folder)};
}

ExportOutcome exportPage(TForm3 *editor, const QString &outputPath, EmbedPlayer player, bool french)
{
    if (!editor)
        return {};
    // The editor builds the code from the main window's values; the page
    // takes it from the clipboard, where it stays afterwards.
    if (player == EmbedPlayer::Player2)
        editor->RadioButton2Click();
    else
        editor->RadioButton1Click();
    editor->Panel1Click();
    const QByteArray page = PageText(QGuiApplication::clipboard()->text());

    // The player first: when it cannot be written, no page is.
    const QString folder = OutputFolderPart(outputPath);
    const ExtractResult written =
        ExtractEmbeddedItem(QLatin1String(kPlayerItemKind), PlayerItemName(player), folder);
    if (!written.ok)
        return {written.error, {}};
    const PageWriteResult pageWritten = WritePageFile(PageFileName(outputPath), page);
    if (!pageWritten.ok)
        return {pageWritten.error, {}};
    return {{}, PageExtractedMessage(french, folder)};
}

} // namespace

void TForm1::Player1Click()
{
    const ExportOutcome done = exportPlayer(dialogChooser(), this, EmbedPlayer::Player1, French);
    // An error opens a critical box, a confirmation a plain one, and a cancel neither; the other
    // three player items follow the same pattern.
    if (!done.error.isEmpty())
        showJobMessage(true, done.error);
    else if (!done.message.isEmpty())
        ShowPlainMessage(this, done.message);
}

void TForm1::Player2Click()
{
    const ExportOutcome done = exportPlayer(dialogChooser(), this, EmbedPlayer::Player2, French);
    if (!done.error.isEmpty())
        showJobMessage(true, done.error);
    else if (!done.message.isEmpty())
        ShowPlainMessage(this, done.message);
}

void TForm1::ForPlayer1Click()
{
    // Uses the output field as it is now; these items are enabled only after a successful job.
    const ExportOutcome done = exportPage(m_editor, Edit2->text(), EmbedPlayer::Player1, French);
    if (!done.error.isEmpty())
        showJobMessage(true, done.error);
    else if (!done.message.isEmpty())
        ShowPlainMessage(this, done.message);
}

void TForm1::ForPlayer2Click()
{
    const ExportOutcome done = exportPage(m_editor, Edit2->text(), EmbedPlayer::Player2, French);
    if (!done.error.isEmpty())
        showJobMessage(true, done.error);
    else if (!done.message.isEmpty())
        ShowPlainMessage(this, done.message);
}

// ---------------------------------------------------------------- help menu

void TForm1::connectHelpLinks()
{
    QMenuBar *bar = menuBar();
    // The lookup asserts in debug builds, so each named action must have been made by buildMenu.
    const auto action = [bar](const char *name) {
        QAction *a = bar->findChild<QAction *>(QString::fromLatin1(name));
        Q_ASSERT(a);
        return a;
    };
    connect(action("HomePage1"), &QAction::triggered, this, &TForm1::HomePage1Click);
    // The menu items and the extra row's buttons share these handlers.
    connect(action("FFmpegOptions1"), &QAction::triggered, this, &TForm1::ButtonOptionClick);
    connect(action("FFmpegDocumentation1"), &QAction::triggered, this, &TForm1::ButtonHelpClick);
    connect(action("AboutVexoVOVOzezeze1"), &QAction::triggered, this,
            &TForm1::AboutVexoVOVOzezeze1Click);
    connect(ButtonOption, &QPushButton::clicked, this, &TForm1::ButtonOptionClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &TForm1::ButtonHelpClick);
    connect(Label6, &ClickLabel::clicked, this, &TForm1::Label6Click);
    // The filter gives eventFilter the link's enter and leave events for the underline.
    Label6->installEventFilter(this);
}

void TForm1::ButtonOptionClick()
{
    showHelpDocument(HelpDocumentFor(HelpDocumentId::UsageText));
}

void TForm1::ButtonHelpClick()
{
    showHelpDocument(HelpDocumentFor(HelpDocumentId::Documentation));
}

void TForm1::showHelpDocument(const HelpDocument &document)
{
    QString error;
    const QString folder = m_tempDir.path(&error);
    // The document is written into the same temporary folder as the tools, which FormClose
    // removes.
    const ExtractResult written =
        folder.isEmpty() ? ExtractResult{false, {}, error}
                         : ExtractEmbeddedItem(QString::fromLatin1(document.kind),
                                               QString::fromLatin1(document.name), folder);
    if (!written.ok) {
        showJobMessage(true, written.error);
        return;
    }
    // Whether a viewer opens is the desktop's business, as for the result line.
    openUrl(QUrl::fromLocalFile(written.path));
}

void TForm1::HomePage1Click()
{
    // The address follows the current language.
    openUrl(QUrl(HomePageAddress(French)));
}

void TForm1::Label6Click()
{
    HomePage1Click();
}

bool TForm1::openUrl(const QUrl &url)
{
    // m_urlOpener, when set, replaces the desktop services for every link, file and document this
    // window opens.
    return m_urlOpener ? m_urlOpener(url) : QDesktopServices::openUrl(url);
}

void TForm1::Label6MouseEnter()
{
    // Only the style changes: the palette, and so the navy, is left alone.
    QFont font = Label6->font();
    font.setUnderline(true);
    Label6->setFont(font);
}

void TForm1::Label6MouseLeave()
{
    // Leaving removes the underline and keeps the rest of the font.
    QFont font = Label6->font();
    font.setUnderline(false);
    Label6->setFont(font);
}

void TForm1::AboutVexoVOVOzezeze1Click()
{
    // Without an About box the item does nothing.
    if (!m_about)
        return;
    // Shown beside this window, never modal; one already open comes forward.
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}
