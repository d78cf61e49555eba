/*
 * Writes a caption as a menu's title, else as a "text" property; whether a label follows its text
 * is judged before the write, from size equal to size hint, and a check box only widens.
 */
#include "ui/widgets/caption.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <algorithm>

namespace vexo {

void SetCaption(QObject *control, const QString &text)
{
    auto *label = qobject_cast<QLabel *>(control);
    const bool followsText = label && label->size() == label->sizeHint();
    if (auto *menu = qobject_cast<QMenu *>(control))
        menu->setTitle(text);
    else if (control->metaObject()->indexOfProperty("text") >= 0)
        control->setProperty("text", text);
    if (followsText)
        label->adjustSize();
    else if (auto *box = qobject_cast<QCheckBox *>(control))
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
}

} // namespace vexo
