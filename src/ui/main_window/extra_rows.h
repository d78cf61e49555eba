// Where the main window's "Add Options" and "Edit Command Line" rows stand
// for each state of their two boxes.
#pragma once

namespace vexo {

struct ExtraRowsLayout
{
    bool addRowVisible = false;  // EditAddOptions, ButtonOption, ButtonHelp
    bool editRowVisible = false; // EditLine, ButtonShow, ButtonRefresh
    int checkBoxEditTop = 344;
    int editLineTop = 360;
    int editButtonsTop = 343;

    bool operator==(const ExtraRowsLayout &) const = default;
};

ExtraRowsLayout ExtraRows(bool addTicked, bool editTicked);

} // namespace vexo
