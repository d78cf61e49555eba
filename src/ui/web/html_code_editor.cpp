#include "ui/web/html_code_editor.h"

#include "core/settings/settings.h"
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
    const char *text;
    int x, y;
};

constexpr std::array<HeadingPlace, 4> kHeadings{{
    {"Label8", "Size:", 144, 8},
    {"Label9", "Video name:", 240, 8},
    {"Label10", "Player name:", 320, 8},
    {"Label11", "Title:", 400, 8},
}};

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

TForm3::TForm3(QWidget *parent) : QWidget(parent, Qt::Window)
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

    for (const HeadingPlace &h : kHeadings) {
        QLabel *heading = addLabel(h.name, QString::fromLatin1(h.text), h.x, h.y);
        heading->setFont(SansFont(11, true));
        heading->adjustSize();
        if (h.name == std::string_view("Label11"))
            Label11 = heading;
    }

    RadioButton1 = new QRadioButton(QStringLiteral("Player 1"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(8, 30, 65, 17);
    RadioButton2 = new QRadioButton(QStringLiteral("Player 2"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(72, 30, 65, 17);
    // A click on the player already chosen changes nothing; a call from
    // code always chooses afresh.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] {
        if (m_code.player() != EmbedPlayer::Player1)
            RadioButton1Click();
    });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        if (m_code.player() != EmbedPlayer::Player2)
            RadioButton2Click();
    });

    for (std::size_t i = 0; i < kEdits.size(); ++i) {
        auto *edit = new QLineEdit(m_code.fields()[i], this);
        edit->setObjectName(QString::fromLatin1(kEdits[i].name));
        edit->setFrame(false);
        edit->setGeometry(kEdits[i].x, 24, kEdits[i].w, 21);
        m_edits[i] = edit;
    }
    QLabel *cross = addLabel("Label7", QStringLiteral("X"), 180, 27);
    cross->setFont(SansFont(13, true));
    cross->adjustSize();
    for (QLineEdit *size : {m_edits[0], m_edits[1]}) {
        size->setMaxLength(4);
        size->installEventFilter(this);
    }
    connect(m_edits[0], &QLineEdit::textChanged, this, &TForm3::Edit1Change);
    connect(m_edits[1], &QLineEdit::textChanged, this, &TForm3::Edit2Change);
    connect(m_edits[2], &QLineEdit::textChanged, this, &TForm3::Edit3Change);
    connect(m_edits[3], &QLineEdit::textChanged, this, &TForm3::Edit4Change);
    connect(m_edits[4], &QLineEdit::textChanged, this, &TForm3::Edit5Change);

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
    Label12 = addLabel("Label12", {}, 8, 48);
    Label12->resize(465, 113);
    Label12->installEventFilter(this);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setGeometry(9, 49, 462, 110);
    Memo1->hide();

    Panel1 = addLabel("Panel1", QStringLiteral("Copy To Clipboard"), 351, 164);
    Panel1->setAlignment(Qt::AlignCenter);
    // A fixed size keeps the button's place whatever caption the language gives it.
    Panel1->setFixedSize(121, 25);
    SetBackground(Panel1, kButton);
    Panel1->setCursor(Qt::PointingHandCursor);
    Panel1->installEventFilter(this);

    showState();
}

void TForm3::setMainWindowValues(TextSource videoSize, TextSource outputPath)
{
    m_videoSize = std::move(videoSize);
    m_outputPath = std::move(outputPath);
}

// ---------------------------------------------------------------- operations

void TForm3::RadioButton1Click()
{
    choosePlayer(EmbedPlayer::Player1);
}

void TForm3::RadioButton2Click()
{
    choosePlayer(EmbedPlayer::Player2);
}

void TForm3::choosePlayer(EmbedPlayer player)
{
    m_code.choosePlayer(player, m_videoSize ? m_videoSize() : QString(),
                        m_outputPath ? m_outputPath() : QString());
    showState();
    fillCodeText();
}

void TForm3::Edit1Change()
{
    fieldChanged(EmbedField::Width);
}

void TForm3::Edit2Change()
{
    fieldChanged(EmbedField::Height);
}

void TForm3::Edit3Change()
{
    fieldChanged(EmbedField::VideoName);
}

void TForm3::Edit4Change()
{
    fieldChanged(EmbedField::PlayerName);
}

void TForm3::Edit5Change()
{
    fieldChanged(EmbedField::Title);
}

void TForm3::fieldChanged(EmbedField field)
{
    m_code.setField(field, m_edits[static_cast<std::size_t>(field)]->text());
    showState();
}

void TForm3::fillCodeText()
{
    Memo1->setPlainText(m_code.codeText());
}

void TForm3::Label12Click()
{
    fillCodeText();
    m_code.showCodeText();
    showState();
}

void TForm3::Panel1Click()
{
    // The user's edits of the code text are replaced, never copied.
    fillCodeText();
    Memo1->selectAll();
    QGuiApplication::clipboard()->setText(m_code.codeText());
}

void TForm3::FormClose()
{
    m_code.hideCodeText();
    showState();
}

void TForm3::showState()
{
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        if (m_edits[i]->text() != m_code.fields()[i]) {
            const QSignalBlocker quiet(m_edits[i]);
            m_edits[i]->setText(m_code.fields()[i]);
        }
    }
    const EmbedPlayer player = m_code.player();
    if (player == EmbedPlayer::Player1)
        RadioButton1->setChecked(true);
    else if (player == EmbedPlayer::Player2)
        RadioButton2->setChecked(true);
    const bool titleShown = player == EmbedPlayer::Player2;
    m_edits[static_cast<std::size_t>(EmbedField::Title)]->setVisible(titleShown);
    Label11->setVisible(titleShown);

    for (std::size_t i = 0; i < m_lineLabels.size(); ++i) {
        m_lineLabels[i]->setText(LineForDisplay(m_code.lines()[i]));
        m_lineLabels[i]->adjustSize();
    }
    Memo1->setVisible(m_code.codeTextVisible());
}

// ---------------------------------------------------------------- events

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    const bool sizeField = watched == m_edits[0] || watched == m_edits[1];
    if (sizeField && event->type() == QEvent::KeyPress)
        return PadTopKeyPress(static_cast<QKeyEvent *>(event));

    const bool pressOrRelease =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    if ((watched == Panel1 || watched == Label12) && pressOrRelease) {
        auto *label = static_cast<QLabel *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        if (event->type() == QEvent::MouseButtonPress) {
            if (watched == Panel1)
                setPanel1Pressed(true);
            return true;
        }
        if (watched == Panel1)
            setPanel1Pressed(false);
        // A click is a release over the control it began on.
        if (label->rect().contains(mouse->position().toPoint())) {
            if (watched == Panel1)
                Panel1Click();
            else
                Label12Click();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm3::PadTopKeyPress(QKeyEvent *event)
{
    return DigitFilterDiscards(event->key(), event->text());
}

void TForm3::setPanel1Pressed(bool pressed)
{
    SetBackground(Panel1, pressed ? kButtonPressed : kButton);
}

void TForm3::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}
