/*
 * Builds a fixed-size editor window of labels, radio buttons and line edits, and keeps it a mirror
 * of the EmbedCodeEditor it owns. User actions run one way. A radio click, a typed field, or a
 * click on the code area or the copy button calls into m_code. showState then writes the editor's
 * fields, chosen player, visible headings, code lines and memo visibility back into the controls,
 * with field signals blocked. The main window's video size and output path, and the caption
 * language, are read through stored functions only when they are needed. The code area and the
 * copy button are plain labels: eventFilter handles their mouse events and the size fields' key
 * presses.
 */
#include "ui/web/html_code_editor.h"

#include "core/lang/caption_table.h"
#include "core/settings/settings.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/widget_look.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <string_view>

using namespace vexo;

namespace {

const QColor kBackground(255, 255, 223);
const QColor kButton(217, 217, 255);
const QColor kButtonPressed(49, 156, 255);

struct HeadingPlace
{
    const char *name;
    int x, y;
};

constexpr std::array<HeadingPlace, 5> kHeadings{{
    {"Label8", 144, 8},
    {"Label9", 240, 8},
    {"Label10", 320, 8},
    {"Label11", 400, 8},
    {"Label13", 320, 8},
}};

// The English caption the caption table gives the editor's control `name`.
QString captionOf(std::string_view name)
{
    for (const CaptionRow &row : kCaptionTable)
        if (row.window == CaptionWindow::Editor && name == row.control())
            return CaptionText(row, kSourceLanguage);
    // With no matching row the text is empty, so the control starts without a caption.
    return {};
}

struct EditPlace
{
    const char *name;
    int x, w;
};

// Edit1 to Edit5, all at top 24 and 21 high.
constexpr std::array<EditPlace, kEmbedFieldCount> kEdits{{
    {"Edit1", 144, 33},
    {"Edit2", 192, 33},
    {"Edit3", 240, 73},
    {"Edit4", 320, 73},
    {"Edit5", 400, 73},
}};

} // namespace

HtmlCodeEditor::HtmlCodeEditor(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Vexo VOV Ozezeze - HTML Code Editor"));
    setFixedSize(478, 194);
    setFont(SansFont(11));
    SetBackground(this, kBackground);
    move(223, 241);

    const auto addLabel = [this](const char *name, const QString &text, int x, int y) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->move(x, y);
        label->adjustSize();
        return label;
    };

    // Label13 shares Label10's place, and showState shows only one of the two; bold widens the
    // text, so each heading is sized again after its font is set.
    for (const HeadingPlace &h : kHeadings) {
        QLabel *heading = addLabel(h.name, captionOf(h.name), h.x, h.y);
        heading->setFont(SansFont(11, true));
        heading->adjustSize();
        // Only these three are kept, for showState; Label8 and Label9 are not kept.
        if (h.name == std::string_view("Label11"))
            m_titleHeading = heading;
        else if (h.name == std::string_view("Label10"))
            m_playerNameHeading = heading;
        else if (h.name == std::string_view("Label13"))
            m_posterHeading = heading;
    }

    m_player1Button = new QRadioButton(QStringLiteral("Player 1"), this);
    m_player1Button->setObjectName(QStringLiteral("RadioButton1"));
    m_player1Button->setGeometry(8, 30, 65, 17);
    m_player2Button = new QRadioButton(QStringLiteral("Player 2"), this);
    m_player2Button->setObjectName(QStringLiteral("RadioButton2"));
    m_player2Button->setGeometry(72, 30, 65, 17);
    // Above the players, in the free corner of the headings' row.
    m_html5Button = new QRadioButton(captionOf("RadioButton3"), this);
    m_html5Button->setObjectName(QStringLiteral("RadioButton3"));
    m_html5Button->setGeometry(8, 8, 65, 17);
    // A click on the player already chosen changes nothing; a call from
    // code always chooses afresh.
    connect(m_player1Button, &QRadioButton::clicked, this, [this] {
        if (m_code.player() != EmbedPlayer::Player1)
            choosePlayer1();
    });
    connect(m_player2Button, &QRadioButton::clicked, this, [this] {
        if (m_code.player() != EmbedPlayer::Player2)
            choosePlayer2();
    });
    connect(m_html5Button, &QRadioButton::clicked, this, [this] {
        if (m_code.player() != EmbedPlayer::Html5)
            chooseHtml5();
    });

    // A field's index is its EmbedField value, as fieldChanged and showState cast it, so kEdits
    // and the connections below follow that order: width, height, video name, player name, title.
    for (std::size_t i = 0; i < kEdits.size(); ++i) {
        auto *edit = new QLineEdit(m_code.fields()[i], this);
        edit->setObjectName(QString::fromLatin1(kEdits[i].name));
        edit->setFrame(false);
        edit->setGeometry(kEdits[i].x, 24, kEdits[i].w, 21);
        m_fields[i] = edit;
    }
    QLabel *cross = addLabel("Label7", QStringLiteral("X"), 180, 27);
    cross->setFont(SansFont(13, true));
    cross->adjustSize();
    // Width and height take at most four characters, and their key presses pass through
    // eventFilter, which can discard them.
    for (QLineEdit *size : {m_fields[0], m_fields[1]}) {
        size->setMaxLength(4);
        size->installEventFilter(this);
    }
    // textChanged also fires on text set by code; showState blocks these signals while it writes,
    // so only the user's edits reach m_code.
    connect(m_fields[0], &QLineEdit::textChanged, this, &HtmlCodeEditor::widthChanged);
    connect(m_fields[1], &QLineEdit::textChanged, this, &HtmlCodeEditor::heightChanged);
    connect(m_fields[2], &QLineEdit::textChanged, this, &HtmlCodeEditor::videoNameChanged);
    connect(m_fields[3], &QLineEdit::textChanged, this, &HtmlCodeEditor::playerNameChanged);
    connect(m_fields[4], &QLineEdit::textChanged, this, &HtmlCodeEditor::titleChanged);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setGeometry(8, 48, 465, 113);

    for (int i = 0; i < kCodeLineCount; ++i) {
        const QByteArray name = "Label" + QByteArray::number(i + 1);
        QLabel *line = addLabel(name.constData(), {}, 16, 56 + 16 * i);
        // Player 2's first line must fit the code area in a wider desktop face.
        QFont narrow = line->font();
        narrow.setStretch(QFont::Condensed);
        line->setFont(narrow);
        m_lineLabels[static_cast<std::size_t>(i)] = line;
    }

    // Above the lines, so that a click anywhere on the code is one target.
    m_codeArea = addLabel("Label12", {}, 8, 48);
    // Same rectangle as the bevel; eventFilter turns a click on it into showCodeText.
    m_codeArea->resize(465, 113);
    m_codeArea->installEventFilter(this);

    // The memo lies one pixel inside the bevel and stays hidden until a click on the code area
    // shows it.
    m_codeText = new QPlainTextEdit(this);
    m_codeText->setObjectName(QStringLiteral("Memo1"));
    m_codeText->setFrameShape(QFrame::NoFrame);
    m_codeText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_codeText->setGeometry(9, 49, 462, 110);
    m_codeText->hide();

    // A label rather than a push button: its pressed colour and its click both come from
    // eventFilter.
    m_copyButton = addLabel("Panel1", captionOf("Panel1"), 351, 164);
    m_copyButton->setAlignment(Qt::AlignCenter);
    // A fixed size keeps the button's place whatever caption the language gives it.
    m_copyButton->setFixedSize(121, 25);
    SetBackground(m_copyButton, kButton);
    m_copyButton->setCursor(Qt::PointingHandCursor);
    m_copyButton->installEventFilter(this);

    // Writes the editor's starting state into the new controls.
    showState();
}

void HtmlCodeEditor::setMainWindowValues(TextSource videoSize, TextSource outputPath)
{
    // Stored, not called: choosePlayer reads them at the moment a player is chosen.
    m_videoSize = std::move(videoSize);
    m_outputPath = std::move(outputPath);
}

void HtmlCodeEditor::setLanguageSource(LanguageSource language)
{
    m_language = std::move(language);
    retranslate();
}

void HtmlCodeEditor::changeEvent(QEvent *event)
{
    // A toolkit language change rereads the language source.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void HtmlCodeEditor::retranslate()
{
    // Unset source: the captions' source language.
    const Language language = m_language ? m_language() : kSourceLanguage;
    // The fields keep what they hold; only the captions change.
    for (const CaptionRow &row : kCaptionTable)
        if (row.window == CaptionWindow::Editor)
            if (QLabel *label = findChild<QLabel *>(QString::fromLatin1(row.control())))
                SetCaption(label, CaptionText(row, language));
}

// ---------------------------------------------------------------- operations

void HtmlCodeEditor::choosePlayer1()
{
    choosePlayer(EmbedPlayer::Player1);
}

void HtmlCodeEditor::choosePlayer2()
{
    choosePlayer(EmbedPlayer::Player2);
}

void HtmlCodeEditor::chooseHtml5()
{
    choosePlayer(EmbedPlayer::Html5);
}

void HtmlCodeEditor::choosePlayer(EmbedPlayer player)
{
    // Unset sources give empty texts; the memo is refilled as well, so a memo already shown
    // follows the new player.
    m_code.choosePlayer(player, m_videoSize ? m_videoSize() : QString(),
                        m_outputPath ? m_outputPath() : QString());
    showState();
    fillCodeText();
}

void HtmlCodeEditor::widthChanged()
{
    fieldChanged(EmbedField::Width);
}

void HtmlCodeEditor::heightChanged()
{
    fieldChanged(EmbedField::Height);
}

void HtmlCodeEditor::videoNameChanged()
{
    fieldChanged(EmbedField::VideoName);
}

void HtmlCodeEditor::playerNameChanged()
{
    fieldChanged(EmbedField::PlayerName);
}

void HtmlCodeEditor::titleChanged()
{
    fieldChanged(EmbedField::Title);
}

void HtmlCodeEditor::fieldChanged(EmbedField field)
{
    // showState then rebuilds the code lines and rewrites any field whose text differs from the
    // editor's.
    m_code.setField(field, m_fields[static_cast<std::size_t>(field)]->text());
    showState();
}

void HtmlCodeEditor::fillCodeText()
{
    // Replaces the memo's whole text, dropping whatever the user typed into it.
    m_codeText->setPlainText(m_code.codeText());
}

void HtmlCodeEditor::showCodeText()
{
    // Filled before it is marked visible, so the memo appears with the current code.
    fillCodeText();
    m_code.showCodeText();
    showState();
}

void HtmlCodeEditor::copyToClipboard()
{
    // The user's edits of the code text are replaced, never copied.
    fillCodeText();
    // The whole memo is selected; the clipboard gets the editor's code text, which the memo now
    // holds too.
    m_codeText->selectAll();
    QGuiApplication::clipboard()->setText(m_code.codeText());
}

void HtmlCodeEditor::closeDown()
{
    // With the memo hidden, a window shown again opens on the code lines.
    m_code.hideCodeText();
    showState();
}

void HtmlCodeEditor::showState()
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        // Only a differing field is rewritten, so the one being typed in keeps its cursor; the
        // blocker keeps setText from calling fieldChanged again.
        if (m_fields[i]->text() != m_code.fields()[i]) {
            const QSignalBlocker quiet(m_fields[i]);
            m_fields[i]->setText(m_code.fields()[i]);
        }
    }
    const EmbedPlayer player = m_code.player();
    // setChecked emits no clicked, so the click handlers do not run; auto-exclusive siblings
    // uncheck the other two.
    if (player == EmbedPlayer::Player1)
        m_player1Button->setChecked(true);
    else if (player == EmbedPlayer::Player2)
        m_player2Button->setChecked(true);
    else if (player == EmbedPlayer::Html5)
        m_html5Button->setChecked(true);
    const bool html5 = player == EmbedPlayer::Html5;
    // The title field shows for player 2 and HTML5; for HTML5 the poster heading replaces the
    // player-name heading over the same field.
    const bool titleShown = player == EmbedPlayer::Player2 || html5;
    m_fields[static_cast<std::size_t>(EmbedField::Title)]->setVisible(titleShown);
    m_titleHeading->setVisible(titleShown);
    m_playerNameHeading->setVisible(!html5);
    m_posterHeading->setVisible(html5);

    for (std::size_t i = 0; i < m_lineLabels.size(); ++i) {
        // Each label takes LineForDisplay of its code line and is sized to it.
        m_lineLabels[i]->setText(LineForDisplay(m_code.lines()[i]));
        m_lineLabels[i]->adjustSize();
    }
    m_codeText->setVisible(m_code.codeTextVisible());
}

// ---------------------------------------------------------------- events

bool HtmlCodeEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A size field's key press is swallowed when discardsKey says so; returning false lets the
    // line edit type it.
    const bool sizeField = watched == m_fields[0] || watched == m_fields[1];
    if (sizeField && event->type() == QEvent::KeyPress)
        return discardsKey(static_cast<QKeyEvent *>(event));

    const bool pressOrRelease =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    if ((watched == m_copyButton || watched == m_codeArea) && pressOrRelease) {
        auto *label = static_cast<QLabel *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Other buttons are consumed and do nothing.
        if (mouse->button() != Qt::LeftButton)
            return true;
        // A press only colours the copy button; the action waits for the release.
        if (event->type() == QEvent::MouseButtonPress) {
            if (watched == m_copyButton)
                setCopyButtonPressed(true);
            return true;
        }
        // The colour is restored on every left release; a release at x 130, past the 121-wide
        // button, copies nothing.
        if (watched == m_copyButton)
            setCopyButtonPressed(false);
        // A click is a release over the control it began on.
        if (label->rect().contains(mouse->position().toPoint())) {
            if (watched == m_copyButton)
                copyToClipboard();
            else
                showCodeText();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool HtmlCodeEditor::discardsKey(QKeyEvent *event)
{
    // The decision is DigitFilterDiscards', from the key code and the typed text.
    return DigitFilterDiscards(event->key(), event->text());
}

void HtmlCodeEditor::setCopyButtonPressed(bool pressed)
{
    SetBackground(m_copyButton, pressed ? kButtonPressed : kButton);
}

void HtmlCodeEditor::closeEvent(QCloseEvent *event)
{
    // Hides the memo before the base class handles the close.
    closeDown();
    QWidget::closeEvent(event);
}
