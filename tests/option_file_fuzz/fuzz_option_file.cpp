// Fuzz entry over the option-file reader and writer: load any bytes, save the
// loaded values over them, load again: every value must come back the same,
// and a second save must change nothing.
#include "core/settings/option_file.h"

#include <cstdint>
#include <cstdlib>

using namespace vexo;

namespace {

struct Loaded
{
    Settings settings;
    QString padColorHex;
    Language language = Language::English;
    QList<OptionValue> values; // what saving them writes
};

// What the main window takes from a loaded file, as the record it saves from.
Loaded load(const QByteArray &bytes)
{
    Loaded l;
    for (const LoadedOption &o : OptionValuesToApply(IniText(DecodeOptionFileBytes(bytes)))) {
        if (o.key->text)
            l.settings.*o.key->text = o.text;
        else if (o.key->flag)
            l.settings.*o.key->flag = o.ticked;
        else if (o.key->kind == OptionKind::Colour)
            l.padColorHex = o.text;
        else
            l.language = o.ticked ? Language::French : Language::English;
    }
    l.values = OptionValuesToSave(l.settings, l.padColorHex, l.language);
    return l;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reader refuses anything larger before decoding it.
    if (qint64(size) > kOptionFileMaxBytes)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Loaded first = load(bytes);
    const QByteArray saved = OptionFileBytes(bytes, first.values);
    const Loaded second = load(saved);
    if (second.values != first.values)
        std::abort();
    if (OptionFileBytes(saved, second.values) != saved)
        std::abort();
    return 0;
}
