// Every text the interface shows in each language, one line per text and
// language: "key<TAB>language<TAB>text", the text with \\, \n, \r and \t
// escaped. The recorded copy in interface_texts.txt is the contract that
// keeps the program's wording as it is.
#pragma once

#include <QStringList>

QStringList InterfaceTextLines();
