/*
 * Keeps an editable combo box's current item matched to its text through ListItemIndex, looked up
 * by the combo's object name; because setting the index can overwrite the text, the text is
 * written or restored afterwards.
 */
#include "ui/widgets/list_text.h"

#include "core/settings/settings.h"

#include <QComboBox>
#include <QLineEdit>

namespace vexo {

void SetListText(QComboBox *combo, const QString &text)
{
    // A new current item writes its own text (none for -1) first.
    combo->setCurrentIndex(ListItemIndex(combo->objectName(), text));
    combo->setEditText(text);
}

void FollowTypedListText(QComboBox *combo)
{
    QLineEdit *edit = combo->lineEdit();
    const QString text = edit->text();
    const int index = ListItemIndex(combo->objectName(), text);
    if (index == combo->currentIndex())
        return;
    const int cursor = edit->cursorPosition();
    combo->setCurrentIndex(index);
    if (edit->text() != text) {
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
}

} // namespace vexo
