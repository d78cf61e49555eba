// The main window's controls: built from the control tables, then given their looks.
#include "core/about/help_links.h"
#include "core/lang/app_title.h"
#include "core/settings/settings_controls.h"
#include "ui/main_window/artwork.h"
#include "ui/main_window/control_table.h"
#include "ui/main_window/main_window.h"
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
#include <algorithm>
#include <vector>

using namespace vexo;

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kOptionsArea(252, 252, 255);

QString captionOf(const char *own, const char *name)
{
    if (own)
        return QString::fromUtf8(own);
    const std::size_t row = TableCaptionRow(name);
    return row < kCaptionTable.size() ? CaptionText(kCaptionTable[row], kSourceLanguage)
                                      : QString();
}

// A picture control takes its picture's size.
void setPicture(ClickLabel *image, const QPixmap &picture)
{
    image->setPixmap(picture);
    image->resize(picture.size());
}

} // namespace

// ---------------------------------------------------------------- building

QWidget *MainWindow::controlNamed(std::string_view name) const
{
    const std::size_t row = RowOf(kWindowControls, name);
    return row < m_controls.size() ? m_controls[row] : nullptr;
}

QObject *MainWindow::menuEntryNamed(std::string_view name) const
{
    const std::size_t row = RowOf(kMenuEntries, name);
    return row < m_menuEntries.size() ? m_menuEntries[row] : nullptr;
}

QWidget *MainWindow::createControl(const WindowControl &c)
{
    const QString caption = captionOf(c.caption, c.name);
    const SettingsControl *setting = FindSettingsControl(c.name);
    const Settings &initial = m_model->settings();
    int w = c.w;
    int h = c.h;
    QWidget *control = nullptr;
    switch (c.kind) {
    case ControlKind::Label:
        control = new QLabel(caption, m_client);
        break;
    case ControlKind::ClickLabel:
    case ControlKind::Picture:
        control = new ClickLabel(caption, m_client);
        break;
    case ControlKind::Edit: {
        auto *edit = new QLineEdit(setting ? initial.*setting->text : caption, m_client);
        // Not the edit's own maximum length, which would cut texts set by code.
        if (c.typingLimit > 0)
            m_typingLimits.insert(edit, c.typingLimit);
        control = edit;
        break;
    }
    case ControlKind::List: {
        auto *combo = new QComboBox(m_client);
        combo->setObjectName(QString::fromLatin1(c.name));
        combo->setEditable(true);
        // The text line is the value: nothing may complete, add or reorder it.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(20);
        combo->addItems(ListItems(combo->objectName()));
        // The open list starts on the list's current item only: without one (a
        // text not in the list) no item is taken for the first by itself.
        combo->view()->setCurrentIndex(QModelIndex());
        SetListText(combo, initial.*setting->text);
        // Connected before any handler, so that a handler meets the item in step.
        connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                [combo] { FollowTypedListText(combo); });
        control = combo;
        break;
    }
    case ControlKind::CheckBox: {
        auto *box = new QCheckBox(caption, m_client);
        box->setChecked(setting && initial.*setting->flag);
        // A caption wider than its place makes the box grow to the right; a box
        // without one grows to hold the style's whole indicator, which a place
        // smaller than it would clip.
        if (caption.isEmpty()) {
            w = std::max(w, box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box));
            h = std::max(h, box->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box));
        } else {
            w = std::max(w, box->sizeHint().width());
        }
        control = box;
        break;
    }
    case ControlKind::Button:
        control = new QPushButton(caption, m_client);
        break;
    case ControlKind::TrackBar: {
        auto *bar = new QSlider(Qt::Horizontal, m_client);
        bar->setRange(0, 512);
        bar->setValue(initial.*setting->position);
        bar->setTickPosition(QSlider::NoTicks);
        control = bar;
        break;
    }
    case ControlKind::CoverPanel:
        control = new QWidget(m_client);
        SetBackground(control, kOptionsArea);
        break;
    case ControlKind::Panel:
        control = new QWidget(m_client);
        break;
    }
    control->setObjectName(QString::fromLatin1(c.name));
    if (w > 0) {
        control->setGeometry(c.x, c.y, w, h);
    } else {
        control->move(c.x, c.y);
        control->adjustSize();
    }
    if (c.startsHidden)
        control->hide();
    if (setting)
        bindSetting(*setting, control);
    return control;
}

void MainWindow::buildControls()
{
    for (std::size_t row = 0; row < kWindowControls.size(); ++row)
        m_controls[row] = createControl(kWindowControls[row]);

    m_inputEdit = control<QLineEdit>("Edit1");
    m_outputEdit = control<QLineEdit>("Edit2");
    m_browseInputButton = control<QPushButton>("Button1");
    m_browseOutputButton = control<QPushButton>("Button2");
    m_addOptionsBox = control<QCheckBox>("CheckBoxAdd");
    m_addOptionsEdit = control<QLineEdit>("EditAddOptions");
    m_engineOptionsButton = control<QPushButton>("ButtonOption");
    m_engineHelpButton = control<QPushButton>("ButtonHelp");
    m_editLineBox = control<QCheckBox>("CheckBoxEdit");
    m_editLine = control<QLineEdit>("EditLine");
    m_showOptionsButton = control<QPushButton>("ButtonShow");
    m_refreshButton = control<QPushButton>("ButtonRefresh");
    m_encodeButton = control<ClickLabel>("Label4");
    m_homePageLink = control<ClickLabel>("Label6");
    m_busyLabel = control<QLabel>("Label5");
    m_progressTrack = control<QWidget>("PanelProgress");
    m_progressLabel = control<QLabel>("LabelProgress");
    m_playIcon = control<ClickLabel>("ImagePlay");
    m_resultLine = control<ClickLabel>("LabelFinal");
    m_videoSwitch = control<QCheckBox>("CheckVideo");
    m_audioSwitch = control<QCheckBox>("CheckAudio");
    m_metaDataBox = control<QCheckBox>("CheckBoxMD");
    m_audioTypeList = control<QComboBox>("ComboBoxAT");
    m_outputHeading = control<QLabel>("Label2");
    m_videoTypeList = control<QComboBox>("ComboBoxVT");
    m_videoBitrateList = control<QComboBox>("VideoBitrate");
    m_presetList = control<QComboBox>("Preset");

    applyLooks();

    connect(m_inputEdit, &QLineEdit::textChanged, this, &MainWindow::deriveOutputName);
    connect(m_browseInputButton, &QPushButton::clicked, this, &MainWindow::browseInput);
    connect(m_browseOutputButton, &QPushButton::clicked, this, &MainWindow::browseOutput);
    connect(m_addOptionsBox, &QCheckBox::toggled, this, &MainWindow::addOptionsToggled);
    connect(m_editLineBox, &QCheckBox::toggled, this, &MainWindow::refreshEditLine);
    connect(m_refreshButton, &QPushButton::clicked, this, &MainWindow::refreshEditLine);
    connect(m_showOptionsButton, &QPushButton::clicked, this, &MainWindow::showOptions);
    connect(m_playIcon, &ClickLabel::clicked, this, &MainWindow::playResult);
    connect(m_resultLine, &ClickLabel::clicked, this, &MainWindow::playResult);
    connect(m_encodeButton, &ClickLabel::clicked, this, &MainWindow::startEncoding);
    connect(control<ClickLabel>("ImageSave"), &ClickLabel::clicked, this,
            &MainWindow::saveOptionFile);
    connect(control<ClickLabel>("ImageOpen"), &ClickLabel::clicked, this,
            &MainWindow::openOptionFile);
}

void MainWindow::applyLooks()
{
    const auto label = [this](ControlName name, const QFont &font, const QColor &colour) {
        auto *l = control<QLabel>(name);
        l->setFont(font);
        SetTextColour(l, colour);
        l->adjustSize();
        return l;
    };

    // File names
    setPicture(control<ClickLabel>("Image1"), artwork::Banner());
    m_homePageLink->setText(HomePageCaption());
    SetTextColour(m_homePageLink, kNavy);
    m_homePageLink->setCursor(Qt::PointingHandCursor);
    m_homePageLink->adjustSize();
    label("Label1", SansFont(13, true), kBlue);
    label("Label2", SansFont(13, true), kBlue);
    for (QLineEdit *edit : {m_inputEdit, m_outputEdit}) {
        edit->setFont(SansFont(16, true));
        edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(250, 255, 255);"
                                           " border: 1px solid rgb(122, 138, 153); }"));
    }
    const QString flat = QStringLiteral("QLineEdit { background-color: white;"
                                        " border: 1px solid rgb(122, 138, 153); }");
    for (QLineEdit *edit : {m_addOptionsEdit, m_editLine})
        edit->setStyleSheet(flat);

    // The encode button and the job's status
    setPicture(control<ClickLabel>("Image2"), artwork::EncodeButton());
    label("Label3", SansFont(13, true), kBlue);
    // Opaque, so that it hides the caption beneath while a job runs.
    SetBackground(label("Label5", SansFont(13, true), kRed), Qt::white);
    SetBackground(m_progressTrack, Qt::white);
    auto *track = new QLabel(m_progressTrack);
    track->setObjectName(QStringLiteral("Image3"));
    track->setPixmap(artwork::ProgressTrack());
    track->setScaledContents(true);
    track->setGeometry(0, 0, 174, 11);
    m_progressBlock = new QWidget(m_progressTrack);
    m_progressBlock->setObjectName(QStringLiteral("Panel1"));
    SetBackground(m_progressBlock, QColor(217, 217, 255));
    m_progressBlock->setGeometry(2, 2, 9, 7);
    // The real percentage and time left, read from the engine's progress lines.
    m_progressLabel->setFixedSize(m_progressLabel->size());
    SetTextColour(m_progressLabel, kBlue);
    setPicture(m_playIcon, artwork::PlayIcon());
    m_playIcon->setCursor(Qt::PointingHandCursor);
    m_resultLine->setFont(SansFont(11, true));
    SetTextColour(m_resultLine, kGreen);
    m_resultLine->setCursor(Qt::PointingHandCursor);
    m_resultLine->setTextFormat(Qt::PlainText);
    m_encodeButton->setCursor(Qt::PointingHandCursor);

    // Options
    setPicture(control<ClickLabel>("ImageBack"), artwork::OptionsBackground());
    label("LabelOption", SansFont(16, true), kRed);
    for (ControlName name : {ControlName("ImageSave"), ControlName("ImageOpen")})
        control<ClickLabel>(name)->setCursor(Qt::PointingHandCursor);
    setPicture(control<ClickLabel>("ImageSave"), artwork::SaveIcon());
    setPicture(control<ClickLabel>("ImageOpen"), artwork::OpenIcon());
    label("Video", SansFont(13, true), kNavy);
    label("Audio", SansFont(13, true), kNavy);
    SetTextColour(control("CheckBoxSQ"), kNavy);
    for (ControlName name :
         {ControlName("PadTop"), ControlName("PadLeft"), ControlName("PadRight"),
          ControlName("PadBottom"), ControlName("CropTop"), ControlName("CropLeft"),
          ControlName("CropRight"), ControlName("CropBottom")}) {
        auto *edit = control<QLineEdit>(name);
        edit->setAlignment(Qt::AlignCenter);
        edit->setTextMargins(0, 0, 0, 0);
    }

    auto *swatch = control<ClickLabel>("PanelColor");
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch->setLineWidth(1);
    SetTextColour(swatch, QColor(160, 160, 160));
    SetBackground(swatch, Qt::white);
    swatch->setCursor(Qt::PointingHandCursor);
    // The colour and the arrow let clicks through, so that the swatch is one target.
    m_padColourPanel = new ClickLabel(swatch);
    m_padColourPanel->setObjectName(QStringLiteral("Panel2"));
    m_padColourPanel->setGeometry(2, 2, 18, 17);
    SetBackground(m_padColourPanel, Qt::black);
    m_padColourPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *arrow = new ClickLabel(swatch);
    arrow->setObjectName(QStringLiteral("Image4"));
    arrow->setPixmap(artwork::DropArrow());
    arrow->setGeometry(21, 1, 9, 19);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(swatch, &ClickLabel::clicked, this, &MainWindow::choosePadColour);

    // The last caption before the window's edge gets the narrowest cut.
    auto *normal = control<QLabel>("StaticText16");
    QFont narrow = normal->font();
    narrow.setStretch(QFont::Condensed);
    normal->setFont(narrow);
    normal->adjustSize();
}

void MainWindow::filterDigits()
{
    for (const SettingsControl &c : kSettingsControls)
        if (c.digitsOnly)
            filterDigits(controlNamed(c.name));
}

void MainWindow::filterDigits(QWidget *control)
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

void MainWindow::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (std::size_t row = 0; row < kMenuEntries.size(); ++row) {
        const MenuEntry &e = kMenuEntries[row];
        QString caption = captionOf(e.caption, e.name);
        auto *parent = e.menu ? static_cast<QMenu *>(menuEntryNamed(e.menu)) : nullptr;
        QObject *entry = nullptr;
        switch (e.kind) {
        case MenuKind::Menu:
            entry = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            break;
        case MenuKind::Item:
            entry = parent->addAction(caption);
            break;
        case MenuKind::Separator:
            entry = parent->addSeparator();
            break;
        }
        entry->setObjectName(QString::fromLatin1(e.name));
        m_menuEntries[row] = entry;
    }
    buildLanguageMenu();

    const auto connectItem = [this](MenuName name, void (MainWindow::*handler)()) {
        connect(menuItem(name), &QAction::triggered, this, handler);
    };
    m_openItem = menuItem("Open1");
    m_saveItem = menuItem("Save1");
    m_exitItem = menuItem("Exit2");
    m_pageForPlayer1Item = menuItem("ForPlayer1");
    m_pageForPlayer2Item = menuItem("ForPlayer2");
    m_pageForPlayer1Item->setEnabled(false);
    m_pageForPlayer2Item->setEnabled(false);
    connectItem("Open1", &MainWindow::openFromMenu);
    connectItem("Save1", &MainWindow::saveFromMenu);
    connectItem("Exit2", &MainWindow::exitFromMenu);
    connectItem("Player1", &MainWindow::exportPlayer1);
    connectItem("Player2", &MainWindow::exportPlayer2);
    connectItem("HTMLCode1", &MainWindow::showHtmlCodeEditor);
    connectItem("ForPlayer1", &MainWindow::writePageForPlayer1);
    connectItem("ForPlayer2", &MainWindow::writePageForPlayer2);
    connectItem("HomePage1", &MainWindow::openHomePage);
    connectItem("FFmpegOptions1", &MainWindow::showEngineOptions);
    connectItem("FFmpegDocumentation1", &MainWindow::showEngineDocumentation);
    connectItem("AboutVexoVOVOzezeze1", &MainWindow::showAboutBox);
}

void MainWindow::applyTabOrder()
{
    std::vector<const WindowControl *> order;
    for (const WindowControl &c : kWindowControls)
        if (c.tab > 0)
            order.push_back(&c);
    std::sort(order.begin(), order.end(),
              [](const WindowControl *a, const WindowControl *b) { return a->tab < b->tab; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(controlNamed(order[i - 1]->name), controlNamed(order[i]->name));
}
