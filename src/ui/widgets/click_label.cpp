/*
 * Gives ClickLabel a click from a left release inside it or from plain Space, Return or Enter, and
 * paints a dotted frame while it has focus. presentAsButtons installs an accessibility factory
 * that presents each focusable ClickLabel as a button whose press action emits the same clicked
 * signal.
 */
#include "ui/widgets/click_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vexo {

namespace {

class ClickLabelAccess : public QAccessibleWidget
{
public:
    explicit ClickLabelAccess(ClickLabel *label) : QAccessibleWidget(label, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        // A disabled label does not emit; the name then goes to the base class.
        if (name == pressAction() && widget()->isEnabled())
            emit static_cast<ClickLabel *>(widget())->clicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *clickLabelAccess(const QString &className, QObject *object)
{
    auto *label = qobject_cast<ClickLabel *>(object);
    // The exact class name and Tab focus are both required; anything else gets nullptr and so the
    // toolkit's usual interface.
    if (className == QLatin1String(ClickLabel::staticMetaObject.className()) && label &&
        (label->focusPolicy() & Qt::TabFocus))
        return new ClickLabelAccess(label);
    return nullptr;
}

} // namespace

void ClickLabel::presentAsButtons()
{
    // A function-local static runs its initialiser once, so repeated calls install the factory
    // only once.
    static const bool installed = [] {
        QAccessible::installFactory(clickLabelAccess);
        return true;
    }();
    Q_UNUSED(installed);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    // Keypad keys count as plain, so keypad Enter clicks; Shift+Space or a held-down repeat goes
    // to QLabel.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain && !event->isAutoRepeat()) {
            event->accept();
            emit clicked();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Drawn by hand: some styles draw focus only after a key was pressed,
    // and this frame must show on a picture as on a caption.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), 2, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

} // namespace vexo
