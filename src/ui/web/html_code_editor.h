// The HTML code editor: an ordinary window beside the main window (which can
// come in front of it) that composes the code embedding a player, or an HTML5
// video element, in a page; created hidden at start. It mirrors an
// vexo::EmbedCodeEditor into its controls and holds no rule of its own.
#pragma once

#include "core/lang/language.h"
#include "core/web/embed_code.h"

#include <QWidget>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class HtmlCodeEditor : public QWidget
{
    Q_OBJECT
public:
    explicit HtmlCodeEditor(QWidget *parent = nullptr);

    // Where the main window's video size and output path are read, at the
    // moment a player is chosen.
    using TextSource = std::function<QString()>;
    void setMainWindowValues(TextSource videoSize, TextSource outputPath);
    // Where the language of the captions is read; unset, they stay English.
    using LanguageSource = std::function<vexo::Language()>;
    void setLanguageSource(LanguageSource language);

    // The title field's text, which the pages of player 2 and HTML5 carry.
    QString title() const { return m_code.field(vexo::EmbedField::Title); }

public slots:
    // Choose a player: fields from the main window, code rebuilt.
    void choosePlayer1();
    void choosePlayer2();
    void chooseHtml5();
    // Puts the generated code text on the clipboard (whatever Memo1 holds).
    void copyToClipboard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void widthChanged();
    void heightChanged();
    void videoNameChanged();
    void playerNameChanged();
    void titleChanged();
    void showCodeText();

private:
    void choosePlayer(vexo::EmbedPlayer player);
    void fieldChanged(vexo::EmbedField field);
    void fillCodeText();
    // Writes the editor's state into the controls without running handlers.
    void showState();
    // True when the typed key is discarded.
    bool discardsKey(QKeyEvent *event);
    void closeDown();
    void setCopyButtonPressed(bool pressed);
    // Every caption of the caption table's editor rows in the language read.
    void retranslate();

    vexo::EmbedCodeEditor m_code;
    TextSource m_videoSize;
    TextSource m_outputPath;
    LanguageSource m_language;

    QRadioButton *m_player1Button = nullptr;
    QRadioButton *m_player2Button = nullptr;
    QRadioButton *m_html5Button = nullptr;
    std::array<QLineEdit *, vexo::kEmbedFieldCount> m_fields{}; // Edit1 to Edit5
    std::array<QLabel *, vexo::kCodeLineCount> m_lineLabels{};  // Label1 to Label6
    QLabel *m_titleHeading = nullptr;
    QLabel *m_playerNameHeading = nullptr;
    QLabel *m_posterHeading = nullptr; // in the player name's place for HTML5
    QLabel *m_codeArea = nullptr;
    QPlainTextEdit *m_codeText = nullptr;
    QLabel *m_copyButton = nullptr;
};
