// The main window's controls: where each stands, how it looks, and the focus order.
#include "core/about/help_links.h"
#include "core/lang/app_title.h"
#include "core/settings/settings_controls.h"
#include "ui/main_window/artwork.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/tab_order.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/list_text.h"
#include "ui/widgets/widget_look.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kOptionsArea(252, 252, 255);

} // namespace

// ---------------------------------------------------------------- building

QLabel *TForm1::addLabel(const char *name, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, m_client);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

ClickLabel *TForm1::addPicture(const char *name, const QPixmap &picture, int x, int y)
{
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
    // A caption wider than its place makes the box grow to the right; a box
    // without one grows to hold the style's whole indicator, which a place
    // smaller than it would clip.
    if (text.isEmpty()) {
        w = std::max(w, box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box));
        h = std::max(h, box->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box));
    } else {
        w = std::max(w, box->sizeHint().width());
    }
    box->setGeometry(x, y, w, h);
    if (const SettingsControl *setting = FindSettingsControl(name))
        bindSetting(*setting, box);
    return box;
}

QComboBox *TForm1::addCombo(const char *name, const QString &text, int x, int y, int w, int h)
{
    auto *combo = new QComboBox(m_client);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // The text line is the value: nothing may complete, add or reorder it.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(20);
    combo->addItems(ListItems(combo->objectName()));
    // The open list starts on the list's current item only: without one (a
    // text not in the list) no item is taken for the first by itself.
    combo->view()->setCurrentIndex(QModelIndex());
    SetListText(combo, text);
    // Connected before any handler, so that a handler meets the item in step.
    connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
            [combo] { FollowTypedListText(combo); });
    combo->setGeometry(x, y, w, h);
    if (const SettingsControl *setting = FindSettingsControl(name))
        bindSetting(*setting, combo);
    return combo;
}

QLineEdit *TForm1::addEdit(const char *name, const QString &text, int x, int y, int w, int h,
                           int maxLength)
{
    auto *edit = new QLineEdit(text, m_client);
    edit->setObjectName(QString::fromLatin1(name));
    // Not the edit's own maximum length, which would cut texts set by code.
    if (maxLength > 0)
        m_typingLimits.insert(edit, maxLength);
    edit->setGeometry(x, y, w, h);
    if (const SettingsControl *setting = FindSettingsControl(name))
        bindSetting(*setting, edit);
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
    auto *panel = new QWidget(m_client);
    panel->setObjectName(QString::fromLatin1(name));
    setBackground(panel, kOptionsArea);
    panel->setGeometry(x, y, w, h);
    return panel;
}

void TForm1::filterDigits()
{
    for (const SettingsControl &c : kSettingsControls)
        if (c.digitsOnly)
            filterDigits(m_client->findChild<QWidget *>(QString::fromLatin1(c.name)));
}

void TForm1::filterDigits(QWidget *control)
{
    // A list's typing reaches its line edit directly or through the list, so
    // both are watched.
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        m_digitFiltered.insert(combo->lineEdit());
        combo->lineEdit()->installEventFilter(this);
    }
    m_digitFiltered.insert(control);
    control->installEventFilter(this);
}

void TForm1::buildMenu()
{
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
    item(help, "HomePage1", QStringLiteral("Help"));
    item(help, "FFmpegOptions1", QStringLiteral("FFmpeg Options"));
    item(help, "FFmpegDocumentation1", QStringLiteral("FFmpeg Documentation"));
    separator(help, "N1");
    item(help, "AboutVexoVOVOzezeze1", QStringLiteral("About " VEXO_PRODUCT_NAME "..."));
}

void TForm1::buildLeftColumn()
{
    addPicture("Image1", artwork::banner(), 0, 0);
    ClickLabel *link = Label6 = new ClickLabel(HomePageCaption(), m_client);
    link->setObjectName(QStringLiteral("Label6"));
    setTextColour(link, kNavy);
    link->setCursor(Qt::PointingHandCursor);
    link->move(228, 168);
    link->adjustSize();

    QLabel *label1 = addLabel("Label1", QStringLiteral("Imput video :"), 16, 190);
    QLabel *label2 = addLabel("Label2", QStringLiteral("Output video :"), 16, 254);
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
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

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
    Label5->hide();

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
    LabelProgress->setFixedSize(165, 15);
    setTextColour(LabelProgress, kBlue);
    LabelProgress->hide();

    ImagePlay = addPicture("ImagePlay", artwork::playIcon(), 59, 464);
    ImagePlay->setCursor(Qt::PointingHandCursor);
    ImagePlay->hide();
    LabelFinal = new ClickLabel(m_client);
    LabelFinal->setObjectName(QStringLiteral("LabelFinal"));
    LabelFinal->setFont(sansFont(11, true));
    setTextColour(LabelFinal, kGreen);
    LabelFinal->setCursor(Qt::PointingHandCursor);
    LabelFinal->setTextFormat(Qt::PlainText);
    LabelFinal->move(75, 460);
    connect(ImagePlay, &ClickLabel::clicked, this, &TForm1::ImagePlayClick);
    connect(LabelFinal, &ClickLabel::clicked, this, &TForm1::ImagePlayClick);

    // On top of the picture and the caption: the whole button is one target.
    Label4 = new ClickLabel(m_client);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(19, 403, 150, 49);
    Label4->setCursor(Qt::PointingHandCursor);
    connect(Label4, &ClickLabel::clicked, this, &TForm1::Label4Click);
}

void TForm1::buildExtraOptions()
{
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
    connect(ButtonRefresh, &QPushButton::clicked, this, &TForm1::CheckBoxEditClick);
    connect(ButtonShow, &QPushButton::clicked, this, &TForm1::ButtonShowClick);
}

void TForm1::buildOptionsArea()
{
    addPicture("ImageBack", artwork::optionsBackground(), 416, 0)->lower();
    // The cover panels stay beneath even the background picture.
    for (const char *name : {"PanelCV", "PanelCV2", "PanelCA"})
        m_client->findChild<QWidget *>(QString::fromLatin1(name))->lower();

    QLabel *options = addLabel("LabelOption", QStringLiteral("Options :"), 424, 8);
    options->setFont(sansFont(16, true));
    setTextColour(options, kRed);
    options->adjustSize();
    addCombo("Preset", QStringLiteral("Youtube"), 516, 11, 137, 21);
    ClickLabel *imageSave = addPicture("ImageSave", artwork::saveIcon(), 660, 11);
    ClickLabel *imageOpen = addPicture("ImageOpen", artwork::openIcon(), 688, 11);
    imageSave->setCursor(Qt::PointingHandCursor);
    imageOpen->setCursor(Qt::PointingHandCursor);
    connect(imageSave, &ClickLabel::clicked, this, &TForm1::ImageSaveClick);
    connect(imageOpen, &ClickLabel::clicked, this, &TForm1::ImageOpenClick);

    // Video group
    QLabel *video = addLabel("Video", QStringLiteral("Video"), 432, 46);
    CheckVideo = addCheckBox("CheckVideo", QString(), 480, 48, 12, 12, true);
    addLabel("LabelEnableVideo", QStringLiteral("Enable Video"), 496, 48);
    addCombo("ComboBoxVT", QStringLiteral("FLV"), 624, 45, 83, 21);
    addCheckBox("CheckBoxHQ", QStringLiteral("High Quality"), 432, 80, 85, 17, true);
    addCheckBox("CheckBoxDE", QStringLiteral("Deinterlace"), 528, 80, 81, 17, true);
    CheckBoxMD = addCheckBox("CheckBoxMD", QStringLiteral("MetaData"), 624, 80, 73, 17, true);

    addLabel("StaticText1", QStringLiteral("Video Size :"), 432, 112);
    addLabel("StaticText2", QStringLiteral("Video Framerate :"), 528, 112);
    addLabel("StaticText3", QStringLiteral("Video Bitrate :"), 624, 112);
    addCombo("VideoSize", QStringLiteral("320x240"), 432, 129, 81, 21);
    addCombo("VideoFramerate", QStringLiteral("30"), 528, 129, 81, 21);
    addCombo("VideoBitrate", QStringLiteral("250"), 624, 129, 81, 21);

    addLabel("StaticText8", QStringLiteral("Start Offset :"), 432, 167);
    addLabel("StaticText9", QStringLiteral("Duration :"), 528, 167);
    addEdit("EditStartOffset", QStringLiteral("0"), 432, 184, 57, 21);
    addLabel("StaticText10", QStringLiteral("sec"), 492, 188);
    addEdit("EditDuration", QString(), 528, 184, 57, 21);
    addLabel("StaticText11", QStringLiteral("sec"), 588, 188);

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
        edit->setTextMargins(0, 0, 0, 0);
    }

    // The chooser lies unseen beneath the swatch that opens it.
    auto *picker = new QWidget(m_client);
    picker->setObjectName(QStringLiteral("NxColorPicker1"));
    picker->setGeometry(426, 300, 15, 9);
    picker->hide();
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
    for (QLabel *title : {video, audio}) {
        title->setFont(sansFont(13, true));
        setTextColour(title, kNavy);
        title->adjustSize();
    }
    CheckAudio = addCheckBox("CheckAudio", QString(), 480, 352, 12, 12, true);
    addLabel("LabelEnableAudio", QStringLiteral("Enable Audio"), 496, 352);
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
    volume->setRange(0, 512);
    volume->setValue(256);
    volume->setTickPosition(QSlider::NoTicks);
    volume->setGeometry(432, 456, 150, 25);
    bindSetting(SettingsControlNamed("TrackBar1"), volume);
    addLabel("StaticText13", QStringLiteral("Min"), 440, 484);
    addLabel("StaticText14", QStringLiteral("Normal"), 490, 484);
    addLabel("StaticText15", QStringLiteral("Max"), 553, 484);
    addEdit("EditVolume", QStringLiteral("256"), 584, 458, 25, 17, 3);
    // The last caption before the window's edge gets the narrowest cut.
    QLabel *normal = addLabel("StaticText16", QStringLiteral("256 = Normal Volume"), 613, 460);
    QFont narrow = normal->font();
    narrow.setStretch(QFont::Condensed);
    normal->setFont(narrow);
    normal->adjustSize();
}

void TForm1::applyTabOrder()
{
    QWidget *previous = nullptr;
    for (const char *name : kTabOrder) {
        QWidget *w = m_client->findChild<QWidget *>(QString::fromLatin1(name));
        if (previous && w)
            QWidget::setTabOrder(previous, w);
        if (w)
            previous = w;
    }
}
