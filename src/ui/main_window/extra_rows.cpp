#include "ui/main_window/extra_rows.h"

namespace vexo {

ExtraRowsLayout ExtraRows(bool addTicked, bool editTicked)
{
    // The ticked "Add Options" row pushes the edit row down by one row.
    const int shift = addTicked ? 24 : 0;
    ExtraRowsLayout l;
    l.addRowVisible = addTicked;
    l.editRowVisible = editTicked;
    l.checkBoxEditTop = 344 + shift;
    l.editLineTop = 360 + shift;
    l.editButtonsTop = 343 + shift;
    return l;
}

} // namespace vexo
