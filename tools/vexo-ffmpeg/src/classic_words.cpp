/*
 * Tests and parsers for single words of the classic option dialect: plain decimal numbers,
 * fractions such as frame rates, option-like words and lower-cased file extensions. A word that
 * cannot be read gives false or an empty optional, not an error.
 */
#include "classic_words.h"

#include <algorithm>
#include <charconv>

namespace vexo {

bool isDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isBareNumber(std::string_view text)
{
    const auto dot = text.find('.');
    if (dot == std::string_view::npos)
        return isDigits(text);
    // Only the first dot splits the word: "1.2.3" fails because "2.3" is not digits, and "2." or
    // ".5" fail on their empty side.
    return isDigits(text.substr(0, dot)) && isDigits(text.substr(dot + 1));
}

bool looksLikeOption(std::string_view word)
{
    return word.size() >= 2 && word[0] == '-' &&
           ((word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

std::optional<double> parseNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    double value = 0;
    // The fixed format reads no exponent, so "1e3" stops at "e" and is refused by the check that
    // the whole text was used; a leading "-" is accepted.
    auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseRate(std::string_view text)
{
    const auto slash = text.find('/');
    if (slash == std::string_view::npos)
        return parseNumber(text);
    const auto num = parseNumber(text.substr(0, slash));
    const auto den = parseNumber(text.substr(slash + 1));
    // A zero denominator gives none rather than infinity: "25/0" is refused, while "30000/1001"
    // gives about 29.97.
    if (!num || !den || *den == 0)
        return std::nullopt;
    return *num / *den;
}

std::string extensionOf(std::string_view name)
{
    const auto slash = name.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // A dot that only appears in a folder name does not count, so "a.d/file" gives empty; a
    // leading dot does count, so ".MP4" gives "mp4".
    const auto dot = base.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string out(base.substr(dot + 1));
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace vexo
