// A label (text, picture or plain coloured area) that reports a left click,
// for the window's clickable pictures, links and panels.
#pragma once

#include <QLabel>

namespace vexo {

class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace vexo
