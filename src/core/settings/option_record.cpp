/*
 * Walks the table-ordered list from OptionValuesToApply and writes each value through its key's
 * member pointer, stopping at the first invalid colour.
 */
#include "core/settings/option_record.h"

namespace vexo {

RecordLoad LoadOptionsIntoRecord(const IniText &ini, Settings &settings, QString &padColorHex,
                                 Language &language)
{
    for (const LoadedOption &option : OptionValuesToApply(ini)) {
        const OptionKey &key = *option.key;
        switch (key.kind) {
        case OptionKind::Text:
            if (key.text)
                settings.*key.text = option.text;
            break;
        case OptionKind::Flag:
            if (key.flag)
                settings.*key.flag = option.ticked;
            else if (option.ticked)
                language = Language::French;
            break;
        case OptionKind::Colour:
            // Stored even when it is no valid number, before the early return.
            padColorHex = option.text;
            if (!option.colour)
                return {false, UserText{MessageId::InvalidNumber, {option.text}}};
            break;
        }
    }
    return {};
}

} // namespace vexo
