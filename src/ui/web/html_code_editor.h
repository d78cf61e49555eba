// The HTML code editor: an ordinary window beside the main window (which can
// come in front of it) that composes the code embedding a player in a page;
// created hidden at start. It mirrors an
// vexo::EmbedCodeEditor into its controls and holds no rule of its own.
#pragma once

#include "core/web/embed_code.h"

#include <QWidget>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class TForm3 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    // Where the main window's video size and output path are read, at the
    // moment a player is chosen.
    using TextSource = std::function<QString()>;
    void setMainWindowValues(TextSource videoSize, TextSource outputPath);

public slots:
    // Choose a player: fields from the main window, code rebuilt.
    void RadioButton1Click();
    void RadioButton2Click();
    // Puts the generated code text on the clipboard (whatever Memo1 holds).
    void Panel1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Label12Click();

private:
    void choosePlayer(vexo::EmbedPlayer player);
    void fieldChanged(vexo::EmbedField field);
    void fillCodeText();
    // Writes the editor's state into the controls without running handlers.
    void showState();
    // True when the typed key is discarded.
    bool PadTopKeyPress(QKeyEvent *event);
    void FormClose();
    void setPanel1Pressed(bool pressed);

    vexo::EmbedCodeEditor m_code;
    TextSource m_videoSize;
    TextSource m_outputPath;

    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    std::array<QLineEdit *, vexo::kEmbedFieldCount> m_edits{}; // Edit1 to Edit5
    std::array<QLabel *, vexo::kCodeLineCount> m_lineLabels{}; // Label1 to Label6
    QLabel *Label11 = nullptr;
    QLabel *Label12 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Panel1 = nullptr;
};
