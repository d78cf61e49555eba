// A label (text, picture or plain coloured area) that reports a left click,
// for the window's clickable pictures, links and panels. One given keyboard
// focus acts as a button: Space or Return click it, and it shows a focus
// frame while it has focus.
#pragma once

#include <QLabel>

namespace vexo {

class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Makes assistive technology see each one that takes focus as a button
    // it can press; once per program, before the first is asked about.
    static void presentAsButtons();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vexo
