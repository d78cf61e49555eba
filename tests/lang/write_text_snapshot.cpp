// Prints every interface text in each language, as interface_texts.txt
// records them: `lang_write_text_snapshot > tests/lang/interface_texts.txt`.
#include "text_snapshot.h"

#include <cstdio>

int main()
{
    for (const QString &line : InterfaceTextLines())
        std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    return 0;
}
