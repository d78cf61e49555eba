// The text of an editable list set by code, with the list's current item kept
// in step: the item equal to the text, or none for a text not in the list. So
// the open list starts on what the box shows, and Up and Down move from there.
#pragma once

#include <QString>

class QComboBox;

namespace vexo {

// Shows `text` and makes its item current. Runs no change handler.
void SetListText(QComboBox *combo, const QString &text);

// After the user's typing: the current item follows the typed text; the
// text and the cursor stay as typed.
void FollowTypedListText(QComboBox *combo);

} // namespace vexo
