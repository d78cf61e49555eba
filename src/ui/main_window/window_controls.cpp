/*
 * Builds the main window's menu and its controls from the menu and control tables, then styles
 * them and chains their focus order. The constructor keeps a fixed order: menu entries first, then
 * one widget per control row, seeded from the initial settings, then the looks, which find
 * controls by name, and last the tab order, which needs every control to exist. Each widget or
 * entry is stored at its table row, so both the name lookups and the checked control<T> forms
 * index straight into the arrays. A startup step is marked after each stage.
 */
#include "ui/main_window/window_controls.h"

#include "core/about/help_links.h"
#include "core/platform/startup_times.h"
#include "core/settings/settings_controls.h"
#include "ui/main_window/artwork.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/list_text.h"
#include "ui/widgets/widget_look.h"

#include <QAbstractItemView>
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

namespace vexo {

namespace {

const QColor kBlue(0, 0, 255);
// Deep enough to read at 4.5:1 on the white and the pale options area.
const QColor kRed(204, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kNavy(0, 0, 128);
// Background of every cover panel; the red above is chosen to read on it.
const QColor kOptionsArea(252, 252, 255);

// A row's own caption wins. Otherwise the name's row in the caption table gives the
// source-language text, and a name with no row there gets an empty caption.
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

WindowControls::WindowControls(QWidget *client, QMenuBar *menuBar, const Settings &initial)
    : m_client(client)
{
    MarkStartupStep("model and menu bar");
    ClickLabel::presentAsButtons();
    buildMenu(menuBar);
    MarkStartupStep("menu entries");
    // Row i of m_controls holds the widget of row i of kWindowControls, which is what
    // control<T>(name) relies on.
    for (std::size_t row = 0; row < kWindowControls.size(); ++row)
        m_controls[row] = createControl(kWindowControls[row], initial);
    MarkStartupStep("controls");
    applyLooks();
    MarkStartupStep("artwork and looks");
    applyTabOrder();
}

QWidget *WindowControls::controlNamed(std::string_view name) const
{
    // A name in no table gives a row past the array's end, hence null.
    const std::size_t row = RowOf(kWindowControls, name);
    return row < m_controls.size() ? m_controls[row] : nullptr;
}

QObject *WindowControls::menuEntryNamed(std::string_view name) const
{
    const std::size_t row = RowOf(kMenuEntries, name);
    return row < m_menuEntries.size() ? m_menuEntries[row] : nullptr;
}

// The table's width and height may grow here for check boxes. A width of 0 or less leaves the size
// to the widget's own size hint at the table's position.
QWidget *WindowControls::createControl(const WindowControl &c, const Settings &initial)
{
    const QString caption = captionOf(c.caption, c.name);
    const SettingsControl *setting = FindSettingsControl(c.name);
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
        // An edit bound to a setting starts with the setting's text; any other edit shows its
        // caption.
        auto *edit = new QLineEdit(setting ? initial.*setting->text : caption, m_client);
        control = edit;
        break;
    }
    case ControlKind::List: {
        auto *combo = new QComboBox(m_client);
        // Named before filling, because ListItems looks up the items by this object name.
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
        // A List row is read as a settings control without a check, so each List row must have
        // one. The text is set only once the items are in, so that it can match one of them.
        SetListText(combo, initial.*setting->text);
        // Connected before any handler, so that a handler meets the item in step.
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                         [combo] { FollowTypedListText(combo); });
        control = combo;
        break;
    }
    case ControlKind::CheckBox: {
        auto *box = new QCheckBox(caption, m_client);
        // A check box with no setting starts unchecked.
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
        // As with lists, a TrackBar row must name a settings control for its start position.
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
    // Every kind is named here, so that controlNamed's widget and the Qt object name agree.
    control->setObjectName(QString::fromLatin1(c.name));
    // For example, a row with w 0 at (10, 20) is moved there and sized to its content, while w 80
    // and h 21 fix its geometry exactly.
    if (w > 0) {
        control->setGeometry(c.x, c.y, w, h);
    } else {
        control->move(c.x, c.y);
        control->adjustSize();
    }
    // A picture or caption in the focus chain acts as a button.
    if (c.tab > 0 && c.kind != ControlKind::Panel && qobject_cast<ClickLabel *>(control))
        control->setFocusPolicy(Qt::StrongFocus);
    if (c.startsHidden)
        control->hide();
    return control;
}

void WindowControls::applyLooks()
{
    // Sets a caption's font and colour, then shrinks or grows it to fit its text in that font. The
    // named control must be a QLabel.
    const auto label = [this](ControlName name, const QFont &font, const QColor &colour) {
        auto *l = control<QLabel>(name);
        l->setFont(font);
        SetTextColour(l, colour);
        l->adjustSize();
        return l;
    };

    // File names
    setPicture(control<ClickLabel>("Image1"), artwork::Banner());
    auto *homePageLink = control<ClickLabel>("Label6");
    // The home page caption replaces the table's, so the link is resized only after its text and
    // colour are set.
    homePageLink->setText(HomePageCaption());
    SetTextColour(homePageLink, kNavy);
    homePageLink->setCursor(Qt::PointingHandCursor);
    homePageLink->adjustSize();
    label("Label1", SansFont(13, true), kBlue);
    label("Label2", SansFont(13, true), kBlue);
    // The two file name fields get a larger bold font and a bordered, lightly tinted background.
    for (QLineEdit *edit : {control<QLineEdit>("Edit1"), control<QLineEdit>("Edit2")}) {
        edit->setFont(SansFont(16, true));
        edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(250, 255, 255);"
                                           " color: black;"
                                           " border: 1px solid rgb(122, 138, 153); }"));
    }
    const QString flat = QStringLiteral("QLineEdit { background-color: white; color: black;"
                                        " border: 1px solid rgb(122, 138, 153); }");
    for (QLineEdit *edit : {control<QLineEdit>("EditAddOptions"), control<QLineEdit>("EditLine")})
        edit->setStyleSheet(flat);

    // The encode button and the job's status
    setPicture(control<ClickLabel>("Image2"), artwork::EncodeButton());
    label("Label3", SansFont(13, true), kBlue);
    // Opaque, so that it hides the caption beneath while a job runs.
    SetBackground(control("Label5"), Qt::white);
    label("Label5", SansFont(13, true), kRed);
    // The track picture is stretched over the track's 174 by 11 pixels. The block starts 2 pixels
    // in, 9 by 7; progressBlock() hands it to the code that moves it along.
    QWidget *progressTrack = control("PanelProgress");
    SetBackground(progressTrack, Qt::white);
    auto *track = new QLabel(progressTrack);
    track->setObjectName(QStringLiteral("Image3"));
    track->setPixmap(artwork::ProgressTrack());
    track->setScaledContents(true);
    track->setGeometry(0, 0, 174, 11);
    m_progressBlock = new QWidget(progressTrack);
    m_progressBlock->setObjectName(QStringLiteral("Panel1"));
    SetBackground(m_progressBlock, QColor(217, 217, 255));
    m_progressBlock->setGeometry(2, 2, 9, 7);
    // The real percentage and time left, read from the engine's progress lines.
    auto *progressLine = control<QLabel>("LabelProgress");
    // Pinned to the size it was built with, so the progress texts written into it later cannot
    // change its place.
    progressLine->setFixedSize(progressLine->size());
    SetTextColour(progressLine, kBlue);
    auto *playIcon = control<ClickLabel>("ImagePlay");
    setPicture(playIcon, artwork::PlayIcon());
    playIcon->setCursor(Qt::PointingHandCursor);
    auto *resultLine = control<ClickLabel>("LabelFinal");
    resultLine->setFont(SansFont(11, true));
    SetTextColour(resultLine, kGreen);
    resultLine->setCursor(Qt::PointingHandCursor);
    // Plain text, so that characters that look like markup in a result appear as they are.
    resultLine->setTextFormat(Qt::PlainText);
    control("Label4")->setCursor(Qt::PointingHandCursor);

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
    // The pad and crop fields are centred with no text margins.
    for (ControlName name :
         {ControlName("PadTop"), ControlName("PadLeft"), ControlName("PadRight"),
          ControlName("PadBottom"), ControlName("CropTop"), ControlName("CropLeft"),
          ControlName("CropRight"), ControlName("CropBottom")}) {
        auto *edit = control<QLineEdit>(name);
        edit->setAlignment(Qt::AlignCenter);
        edit->setTextMargins(0, 0, 0, 0);
    }

    // The swatch is a boxed frame. The colour sits inside it at (2, 2), 18 by 17, and the arrow at
    // (21, 1), so both stay within its border.
    auto *swatch = control<ClickLabel>("PanelColor");
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch->setLineWidth(1);
    SetBackground(swatch, Qt::white);
    SetTextColour(swatch, QColor(160, 160, 160));
    swatch->setCursor(Qt::PointingHandCursor);
    // The colour and the arrow let clicks through, so that the swatch is one target.
    m_padColourPanel = new ClickLabel(swatch);
    m_padColourPanel->setObjectName(QStringLiteral("Panel2"));
    m_padColourPanel->setGeometry(2, 2, 18, 17);
    SetBackground(m_padColourPanel, Qt::black);
    // Mouse events pass through to the swatch, which takes the click.
    m_padColourPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *arrow = new ClickLabel(swatch);
    arrow->setObjectName(QStringLiteral("Image4"));
    arrow->setPixmap(artwork::DropArrow());
    arrow->setGeometry(21, 1, 9, 19);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The last caption before the window's edge gets the narrowest cut.
    auto *normal = control<QLabel>("StaticText16");
    QFont narrow = normal->font();
    narrow.setStretch(QFont::Condensed);
    normal->setFont(narrow);
    normal->adjustSize();
}

// A parent is looked up among the entries already built, so a menu's row must come before the rows
// of its items. Items and separators need a parent, while a top-level menu goes straight onto the
// bar. The parent entry is taken to be a QMenu.
void WindowControls::buildMenu(QMenuBar *bar)
{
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
        // Stored by row, like the controls, for menuItem and menuEntryNamed.
        m_menuEntries[row] = entry;
    }
    // One entry per language, in the language table's order.
    auto *languages = static_cast<QMenu *>(menuEntryNamed("Language1"));
    for (std::size_t row = 0; row < kLanguages.size(); ++row) {
        m_languageItems[row] = languages->addAction(QString::fromUtf8(kLanguages[row].menuCaption));
        m_languageItems[row]->setObjectName(QString::fromLatin1(kLanguages[row].menuEntry));
    }
}

// Only rows with a positive tab take part. They are sorted by tab and chained in pairs, so tabs 3,
// 1 and 2 give the focus order 1, 2, 3, while rows with tab 0 keep Qt's default place.
void WindowControls::applyTabOrder()
{
    // Pointers into the static table, so the sort moves no rows.
    std::vector<const WindowControl *> order;
    for (const WindowControl &c : kWindowControls)
        if (c.tab > 0)
            order.push_back(&c);
    std::sort(order.begin(), order.end(),
              [](const WindowControl *a, const WindowControl *b) { return a->tab < b->tab; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(controlNamed(order[i - 1]->name), controlNamed(order[i]->name));
}

} // namespace vexo
