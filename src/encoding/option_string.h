// The encoder option string built from the settings, and where the two
// extra-options rows of the main window stand for each state of their boxes.
#pragma once

#include "encoding/settings.h"

#include <QString>

// The options that go between the input and the output name, each brought in
// by one blank; values are the settings' texts exactly as shown. An empty
// AudioChannel gives " -ac " with an empty value, like every other empty
// value, rather than reading past the text.
QString BuildOptions(const Settings &settings, const QString &padColorHex);

// Tops and visibility of the "Add Options" and "Edit Command Line" rows.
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
