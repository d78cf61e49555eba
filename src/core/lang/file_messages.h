// The messages about a file of the user's that could not be read or
// written, in French and in English.
#pragma once

#include "core/lang/file_fault.h"

#include <QString>

// Names the file and says what is wrong with it; the system's own reason,
// when there is one, follows in brackets as the system gave it.
QString FileFaultMessage(const FileFault &fault, bool french);
