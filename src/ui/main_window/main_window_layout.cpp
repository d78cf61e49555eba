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

// Text colours shared by the captions below: blue for the file-name and status captions, red for
// the job status and the options title, green for the result line, navy for the home page link and
// the options headings.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kNavy(0, 0, 128);
// Background of every cover panel, so that the controls it covers vanish behind it.
const QColor kOptionsArea(252, 252, 255);

// A caption given in the table row wins; otherwise the name's row in the caption table supplies
// the text in the source language.
QString captionOf(const char *own, const char *name)
{
    if (own)
        return QString::fromUtf8(own);
    // A row at or past the end of kCaptionTable gives an empty caption rather than reading outside
    // the table.
    const std::size_t row = TableCaptionRow(name);
    return row < kCaptionTable.size() ? CaptionText(kCaptionTable[row], kSourceLanguage)
                                      : QString();
}

// A picture control takes its picture's size.
void setPicture(ClickLabel *image, const QPixmap &picture)
{
    // The control is then resized to the picture, replacing any size it was given from the table.
    image->setPixmap(picture);
    image->resize(picture.size());
}

} // namespace

// ---------------------------------------------------------------- building

QWidget *TForm1::controlNamed(std::string_view name) const
{
    const std::size_t row = RowOf(kWindowControls, name);
    return row < m_controls.size() ? m_controls[row] : nullptr;
}

// buildMenu reads m_menuEntries as it fills it, so a lookup only finds entries of rows already
// built.
QObject *TForm1::menuEntryNamed(std::string_view name) const
{
    const std::size_t row = RowOf(kMenuEntries, name);
    return row < m_menuEntries.size() ? m_menuEntries[row] : nullptr;
}

// Makes one widget on m_client for a table row: its kind picks the widget class, its caption comes
// from captionOf, and a matching settings control, if any, supplies the starting value from the
// model and gets bound to the widget.
QWidget *TForm1::createControl(const WindowControl &c)
{
    const QString caption = captionOf(c.caption, c.name);
    // Null for controls that hold no setting; the edit and check box kinds fall back to the
    // caption or to unticked then.
    const SettingsControl *setting = FindSettingsControl(c.name);
    const Settings &initial = m_model->settings();
    // Copies, because a check box may widen them below while the table row stays as it is.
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
        // Named before filling, since ListItems looks the items up by the list's object name.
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
        // Sets the starting text from the model after the items are in place, so that the text can
        // be matched against them.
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
            // The place grows to at least the indicator: for example, a 10 x 10 place with a 16 x
            // 16 indicator becomes 16 x 16.
            w = std::max(w, box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box));
            h = std::max(h, box->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box));
        } else {
            // Only the width grows to the caption's size hint; the table's height is kept.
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
        // The setting's stored position is taken as a value within the range 0 to 512 set just
        // above.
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
    // Every control is named after its row, lists a second time, so that a name lookup finds it
    // whatever its kind.
    control->setObjectName(QString::fromLatin1(c.name));
    // A positive width places the control at the table's (possibly widened) size; a width of zero
    // or less moves it and sizes it to its contents, ignoring the height.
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

// Builds the window in a fixed order: every row's widget, then the typed members, then the looks,
// which use those members, then the handlers.
void TForm1::buildControls()
{
    // m_controls is indexed, not appended to, so it must already hold one slot per row of
    // kWindowControls.
    for (std::size_t row = 0; row < kWindowControls.size(); ++row)
        m_controls[row] = createControl(kWindowControls[row]);

    Edit1 = control<QLineEdit>("Edit1");
    Edit2 = control<QLineEdit>("Edit2");
    Button1 = control<QPushButton>("Button1");
    Button2 = control<QPushButton>("Button2");
    CheckBoxAdd = control<QCheckBox>("CheckBoxAdd");
    EditAddOptions = control<QLineEdit>("EditAddOptions");
    ButtonOption = control<QPushButton>("ButtonOption");
    ButtonHelp = control<QPushButton>("ButtonHelp");
    CheckBoxEdit = control<QCheckBox>("CheckBoxEdit");
    EditLine = control<QLineEdit>("EditLine");
    ButtonShow = control<QPushButton>("ButtonShow");
    ButtonRefresh = control<QPushButton>("ButtonRefresh");
    Label4 = control<ClickLabel>("Label4");
    Label6 = control<ClickLabel>("Label6");
    Label5 = control<QLabel>("Label5");
    PanelProgress = control<QWidget>("PanelProgress");
    LabelProgress = control<QLabel>("LabelProgress");
    ImagePlay = control<ClickLabel>("ImagePlay");
    LabelFinal = control<ClickLabel>("LabelFinal");
    CheckVideo = control<QCheckBox>("CheckVideo");
    CheckAudio = control<QCheckBox>("CheckAudio");
    CheckBoxMD = control<QCheckBox>("CheckBoxMD");
    ComboBoxAT = control<QComboBox>("ComboBoxAT");
    Label2 = control<QLabel>("Label2");
    ComboBoxVT = control<QComboBox>("ComboBoxVT");
    VideoBitrate = control<QComboBox>("VideoBitrate");
    Preset = control<QComboBox>("Preset");

    // Must come after the members above are set, since the looks use Label6, Edit1, Edit2,
    // PanelProgress and others directly.
    applyLooks();

    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(CheckBoxAdd, &QCheckBox::toggled, this, &TForm1::CheckBoxAddClick);
    connect(CheckBoxEdit, &QCheckBox::toggled, this, &TForm1::CheckBoxEditClick);
    // The refresh button runs the same handler as ticking the edit-line box.
    connect(ButtonRefresh, &QPushButton::clicked, this, &TForm1::CheckBoxEditClick);
    connect(ButtonShow, &QPushButton::clicked, this, &TForm1::ButtonShowClick);
    connect(ImagePlay, &ClickLabel::clicked, this, &TForm1::ImagePlayClick);
    // The result line and the play picture both run the play handler.
    connect(LabelFinal, &ClickLabel::clicked, this, &TForm1::ImagePlayClick);
    connect(Label4, &ClickLabel::clicked, this, &TForm1::Label4Click);
    connect(control<ClickLabel>("ImageSave"), &ClickLabel::clicked, this, &TForm1::ImageSaveClick);
    connect(control<ClickLabel>("ImageOpen"), &ClickLabel::clicked, this, &TForm1::ImageOpenClick);
}

// Gives the controls their fonts, colours, pictures and cursors, and adds the child widgets no
// table row describes: the progress track, Panel1, Panel2 and the swatch arrow.
void TForm1::applyLooks()
{
    // Sets font and colour, then refits the label to the new text size, and returns it so that a
    // caller can style it further.
    const auto label = [this](ControlName name, const QFont &font, const QColor &colour) {
        auto *l = control<QLabel>(name);
        l->setFont(font);
        SetTextColour(l, colour);
        l->adjustSize();
        return l;
    };

    // File names
    setPicture(control<ClickLabel>("Image1"), artwork::Banner());
    // Replaces the table caption with the home page caption; adjustSize comes after, so the size
    // fits the new text.
    Label6->setText(HomePageCaption());
    SetTextColour(Label6, kNavy);
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->adjustSize();
    label("Label1", SansFont(13, true), kBlue);
    label("Label2", SansFont(13, true), kBlue);
    // The two file-name fields get a larger bold font and a tinted background.
    for (QLineEdit *edit : {Edit1, Edit2}) {
        edit->setFont(SansFont(16, true));
        edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(250, 255, 255);"
                                           " border: 1px solid rgb(122, 138, 153); }"));
    }
    // The extra option lines share one flat white style.
    const QString flat = QStringLiteral("QLineEdit { background-color: white;"
                                        " border: 1px solid rgb(122, 138, 153); }");
    for (QLineEdit *edit : {EditAddOptions, EditLine})
        edit->setStyleSheet(flat);

    // The encode button and the job's status
    setPicture(control<ClickLabel>("Image2"), artwork::EncodeButton());
    label("Label3", SansFont(13, true), kBlue);
    // Opaque, so that it hides the caption beneath while a job runs.
    SetBackground(label("Label5", SansFont(13, true), kRed), Qt::white);
    SetBackground(PanelProgress, Qt::white);
    // The track is drawn inside PanelProgress and stretched to 174 x 11 whatever the picture's own
    // size.
    auto *track = new QLabel(PanelProgress);
    track->setObjectName(QStringLiteral("Image3"));
    track->setPixmap(artwork::ProgressTrack());
    track->setScaledContents(true);
    track->setGeometry(0, 0, 174, 11);
    // Panel1 exists only from here on, so nothing may use it before applyLooks has run.
    Panel1 = new QWidget(PanelProgress);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    SetBackground(Panel1, QColor(217, 217, 255));
    Panel1->setGeometry(2, 2, 9, 7);
    // The real percentage and time left, read from the engine's progress lines.
    LabelProgress->setFixedSize(LabelProgress->size());
    SetTextColour(LabelProgress, kBlue);
    setPicture(ImagePlay, artwork::PlayIcon());
    ImagePlay->setCursor(Qt::PointingHandCursor);
    LabelFinal->setFont(SansFont(11, true));
    SetTextColour(LabelFinal, kGreen);
    LabelFinal->setCursor(Qt::PointingHandCursor);
    // Plain text, so that a file name shown here is never read as rich text.
    LabelFinal->setTextFormat(Qt::PlainText);
    Label4->setCursor(Qt::PointingHandCursor);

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
    // The eight pad and crop fields show their numbers centred, with no inner margins.
    for (ControlName name :
         {ControlName("PadTop"), ControlName("PadLeft"), ControlName("PadRight"),
          ControlName("PadBottom"), ControlName("CropTop"), ControlName("CropLeft"),
          ControlName("CropRight"), ControlName("CropBottom")}) {
        auto *edit = control<QLineEdit>(name);
        edit->setAlignment(Qt::AlignCenter);
        edit->setTextMargins(0, 0, 0, 0);
    }

    // The swatch is a framed white box that opens the colour chooser when clicked.
    auto *swatch = control<ClickLabel>("PanelColor");
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch->setLineWidth(1);
    SetTextColour(swatch, QColor(160, 160, 160));
    SetBackground(swatch, Qt::white);
    swatch->setCursor(Qt::PointingHandCursor);
    // The colour and the arrow let clicks through, so that the swatch is one target.
    Panel2 = new ClickLabel(swatch);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(2, 2, 18, 17);
    SetBackground(Panel2, Qt::black);
    Panel2->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *arrow = new ClickLabel(swatch);
    arrow->setObjectName(QStringLiteral("Image4"));
    arrow->setPixmap(artwork::DropArrow());
    arrow->setGeometry(21, 1, 9, 19);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Clicks land on the swatch itself because both children pass mouse events through.
    connect(swatch, &ClickLabel::clicked, this, &TForm1::PanelColorClick);

    // The last caption before the window's edge gets the narrowest cut.
    auto *normal = control<QLabel>("StaticText16");
    // A copy of the label's own font, so that only its stretch changes.
    QFont narrow = normal->font();
    narrow.setStretch(QFont::Condensed);
    normal->setFont(narrow);
    normal->adjustSize();
}

// Every settings control flagged digitsOnly gets the filter.
void TForm1::filterDigits()
{
    for (const SettingsControl &c : kSettingsControls)
        if (c.digitsOnly)
            filterDigits(controlNamed(c.name));
}

void TForm1::filterDigits(QWidget *control)
{
    // A list's typing reaches its line edit directly or through the list, so
    // both are watched.
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        m_digitFiltered.insert(combo->lineEdit());
        combo->lineEdit()->installEventFilter(this);
    }
    // m_digitFiltered marks the objects whose key presses the window's event filter checks.
    m_digitFiltered.insert(control);
    control->installEventFilter(this);
}

// Builds the menu bar from kMenuEntries in row order, then keeps the items the window uses and
// connects their handlers.
void TForm1::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (std::size_t row = 0; row < kMenuEntries.size(); ++row) {
        const MenuEntry &e = kMenuEntries[row];
        QString caption = captionOf(e.caption, e.name);
        // A parent must be a Menu row built earlier: only those entries are stored as the QMenu
        // that addMenu returns, so the cast holds.
        auto *parent = e.menu ? static_cast<QMenu *>(menuEntryNamed(e.menu)) : nullptr;
        QObject *entry = nullptr;
        switch (e.kind) {
        case MenuKind::Menu:
            // Menus without a parent go on the menu bar itself.
            entry = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            break;
        case MenuKind::Item:
            // Items and separators are added to their parent menu, so their rows must name one.
            entry = parent->addAction(caption);
            break;
        case MenuKind::Separator:
            entry = parent->addSeparator();
            break;
        }
        entry->setObjectName(QString::fromLatin1(e.name));
        // Stored at the entry's own row, where menuEntryNamed finds it for later rows.
        m_menuEntries[row] = entry;
    }

    const auto connectItem = [this](MenuName name, void (TForm1::*handler)()) {
        connect(menuItem(name), &QAction::triggered, this, handler);
    };
    Open1 = menuItem("Open1");
    Save1 = menuItem("Save1");
    Exit2 = menuItem("Exit2");
    ForPlayer1 = menuItem("ForPlayer1");
    ForPlayer2 = menuItem("ForPlayer2");
    // Both page items start disabled.
    ForPlayer1->setEnabled(false);
    ForPlayer2->setEnabled(false);
    connectItem("Open1", &TForm1::Open1Click);
    connectItem("Save1", &TForm1::Save1Click);
    connectItem("Exit2", &TForm1::Exit2Click);
    connectItem("Player1", &TForm1::Player1Click);
    connectItem("Player2", &TForm1::Player2Click);
    connectItem("HTMLCode1", &TForm1::HTMLCode1Click);
    connectItem("ForPlayer1", &TForm1::ForPlayer1Click);
    connectItem("ForPlayer2", &TForm1::ForPlayer2Click);
    connectItem("Francais1", &TForm1::Francais1Click);
    connectItem("English1", &TForm1::English1Click);
    connectItem("HomePage1", &TForm1::HomePage1Click);
    // These two items run the same handlers as the options and help buttons.
    connectItem("FFmpegOptions1", &TForm1::ButtonOptionClick);
    connectItem("FFmpegDocumentation1", &TForm1::ButtonHelpClick);
    connectItem("AboutVexoVOVOzezeze1", &TForm1::AboutVexoVOVOzezeze1Click);
}

// Only rows with a positive tab value take part; they are sorted by it and chained in pairs. For
// example, tabs 3, 1 and 2 give the chain 1 to 2, then 2 to 3.
void TForm1::applyTabOrder()
{
    std::vector<const WindowControl *> order;
    for (const WindowControl &c : kWindowControls)
        if (c.tab > 0)
            order.push_back(&c);
    // std::sort is not stable, so two rows with the same tab value may come in either order.
    std::sort(order.begin(), order.end(),
              [](const WindowControl *a, const WindowControl *b) { return a->tab < b->tab; });
    // With fewer than two rows in the order, no tab order is set.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(controlNamed(order[i - 1]->name), controlNamed(order[i]->name));
}
