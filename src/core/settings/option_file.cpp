#include "core/settings/option_file.h"

#include "core/lang/windows_1252.h"
#include "core/platform/bounded_file.h"
#include "core/platform/durable_file.h"
#include "core/settings/panel_rules.h"

#include <QStringDecoder>

namespace vexo {

namespace {

// The key of a "key=value" line, blanks around it removed; empty for a
// section header, a comment or a line without "=".
QString keyOfLine(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.front() == QLatin1Char('[') || t.front() == QLatin1Char(';'))
        return {};
    const qsizetype equals = t.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : t.left(equals).trimmed();
}

// The name of a "[section]" line; none for any other line.
std::optional<QString> sectionOfLine(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

} // namespace

// ---------------------------------------------------------------- INI text

IniText::IniText(const QString &text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (unified.isEmpty())
        return;
    m_lines = unified.split(QLatin1Char('\n'));
    // The last line's own end leaves an empty piece behind it.
    if (unified.endsWith(QLatin1Char('\n')))
        m_lines.removeLast();
}

int IniText::sectionHeader(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> name = sectionOfLine(m_lines[i]);
        if (name && name->compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniText::sectionEnd(int header) const
{
    int end = header + 1;
    while (end < m_lines.size() && !sectionOfLine(m_lines[end]))
        ++end;
    return end;
}

std::optional<QString> IniText::value(const QString &section, const QString &key) const
{
    const int header = sectionHeader(section);
    if (header < 0)
        return std::nullopt;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (keyOfLine(m_lines[i]).compare(key, Qt::CaseInsensitive) == 0) {
            const QString &line = m_lines[i];
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        }
    }
    return std::nullopt;
}

void IniText::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + QLatin1Char('=') + value;
    const int header = sectionHeader(section);
    if (header < 0) {
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
        return;
    }
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (keyOfLine(m_lines[i]).compare(key, Qt::CaseInsensitive) == 0) {
            m_lines[i] = line;
            return;
        }
    }
    // Blank lines that part this section from the next stay after it.
    int at = end;
    while (at > header + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, line);
}

QString IniText::toText() const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + QLatin1String("\r\n");
    return text;
}

namespace {

// Notepad's "Unicode" saved without its mark still shows itself: the high
// bytes of Latin text are zero, at the odd places for little endian.
std::optional<QStringDecoder::Encoding> unmarkedUtf16(const QByteArray &bytes)
{
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++(i % 2 ? oddZeros : evenZeros);
    const qsizetype pairs = bytes.size() / 2;
    if (oddZeros > evenZeros && oddZeros * 3 >= pairs)
        return QStringDecoder::Utf16LE;
    if (evenZeros > oddZeros && evenZeros * 3 >= pairs)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

// A half of a surrogate pair alone cannot be written back as UTF-8; it reads
// as the replacement character, as it will after the next save.
void replaceLoneSurrogates(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

} // namespace

QString DecodeOptionFileBytes(const QByteArray &bytes)
{
    QString text;
    // Notepad's "Unicode" and "Unicode big endian"; the decoders drop the mark.
    if (bytes.startsWith("\xFF\xFE")) {
        text = QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    } else if (bytes.startsWith("\xFE\xFF")) {
        text = QStringDecoder(QStringDecoder::Utf16BE)(bytes);
    } else if (const auto utf16 = unmarkedUtf16(bytes)) {
        text = QStringDecoder(*utf16)(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError())
            return FromWindows1252(bytes);
    }
    replaceLoneSurrogates(text);
    // A mark written twice is still no part of the first line; kept, it would
    // hide the section header there until the file is saved again.
    while (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

Result<IniText> OptionFileText(const QString &path, const QByteArray &bytes)
{
    const QString text = DecodeOptionFileBytes(bytes);
    // A NUL would be kept in a value and written back into the file.
    if (text.contains(QChar(0)))
        return Failure({MessageId::FileNotText, {path}});
    return IniText(text);
}

bool HoldsAnyOption(const IniText &ini)
{
    for (const OptionKey &key : kOptionKeys)
        if (ini.value(QLatin1String(kOptionSection), QLatin1String(key.name)))
            return true;
    return false;
}

// ---------------------------------------------------------------- keys

std::optional<bool> ParseFlag(const QString &value)
{
    QString digits = value;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    int base = 10;
    for (const char *prefix : {"$", "0x", "0X"}) {
        if (digits.startsWith(QLatin1String(prefix))) {
            digits.remove(0, qsizetype(qstrlen(prefix)));
            base = 16;
            break;
        }
    }
    // Only digits: the converter would also take blanks and a second sign.
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool decimal = u >= u'0' && u <= u'9';
        const bool hex = decimal || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!(base == 10 ? decimal : hex))
            return std::nullopt;
    }
    bool parsed = false;
    const qulonglong magnitude = digits.toULongLong(&parsed, base);
    // A whole number of 32 bits; hexadecimal may use all of them.
    const qulonglong limit =
        base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    if (!parsed || magnitude > limit)
        return std::nullopt;
    return magnitude != 0;
}

// ---------------------------------------------------------------- saving

QList<OptionValue> OptionValuesToSave(const Settings &settings, const QString &padColorHex,
                                      Language language)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    QList<OptionValue> values;
    for (const OptionKey &key : kOptionKeys) {
        QString value;
        if (key.text)
            value = settings.*key.text;
        else if (key.flag)
            value = flag(settings.*key.flag);
        else if (key.kind == OptionKind::Colour)
            value = padColorHex;
        else
            value = flag(language == Language::French);
        values.append({QLatin1String(key.name), value});
    }
    return values;
}

QByteArray OptionFileBytes(const QByteArray &existing, const QList<OptionValue> &values)
{
    IniText ini(DecodeOptionFileBytes(existing));
    for (const OptionValue &v : values)
        ini.setValue(QLatin1String(kOptionSection), v.key, v.value);
    return ini.toText().toUtf8();
}

Result<void> SaveOptionFile(const QString &path, const QList<OptionValue> &values)
{
    // The other sections of an existing file are kept, so it must be read
    // whole first; a file that is there but unreadable is left alone.
    const Result<QByteArray> old = ReadRegularFile(path, kOptionFileMaxBytes);
    if (!old && old.error().id != MessageId::FileMissing)
        return Failure(old.error());
    if (old) {
        const Result<IniText> text = OptionFileText(path, old.value());
        if (!text)
            return Failure(text.error());
    }
    return ReplaceFileContents(path, OptionFileBytes(old.valueOr(QByteArray()), values));
}

// ---------------------------------------------------------------- loading

QList<LoadedOption> OptionValuesToApply(const IniText &ini)
{
    QList<LoadedOption> loaded;
    for (const OptionKey &key : kOptionKeys) {
        const QString fallback = QLatin1String(key.defaultValue);
        const QString read =
            ini.value(QLatin1String(kOptionSection), QLatin1String(key.name)).value_or(fallback);
        LoadedOption option;
        option.key = &key;
        switch (key.kind) {
        case OptionKind::Text:
            option.text = read;
            break;
        case OptionKind::Flag:
            option.ticked = ParseFlag(read).value_or(ParseFlag(fallback).value_or(false));
            break;
        case OptionKind::Colour:
            option.text = read;
            option.colour = HexToColor(read);
            break;
        }
        loaded.append(option);
    }
    return loaded;
}

Result<IniText> ReadOptionFile(const QString &path)
{
    const Result<QByteArray> bytes = ReadRegularFile(path, kOptionFileMaxBytes);
    if (!bytes)
        return Failure(bytes.error());
    Result<IniText> ini = OptionFileText(path, bytes.value());
    // Loaded, such a file would blank every field it does not name.
    if (ini && !HoldsAnyOption(ini.value()))
        return Failure({MessageId::OptionFileNoSettings, {path}});
    return ini;
}

QString OptionFileFilter()
{
    return QStringLiteral("VOV Ozezeze Option File (*.INI *.ini)");
}

} // namespace vexo
