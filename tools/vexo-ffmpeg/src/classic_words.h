// Words of the classic option dialect: numbers without units, rates, option names, file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexo {

bool isDigits(std::string_view text);

// "250" or "2.5": a number of the classic dialect, which carries no unit.
bool isBareNumber(std::string_view text);

// A word such as "-t" or "-vcodec"; "-5" is a negative number, not an option.
bool looksLikeOption(std::string_view word);

std::optional<double> parseNumber(std::string_view text);

// "25", "12.5" or "30000/1001".
std::optional<double> parseRate(std::string_view text);

// The extension of the name's last part, in lower case, without its dot; empty when none.
std::string extensionOf(std::string_view name);

} // namespace vexo
