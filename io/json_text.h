#pragma once

#include <string>
#include <string_view>

// JSON string escaping, the way boost::json serializes: '"', '\\', \b \t \n \f \r, other control
// characters as \u00xx, everything else as it is. One rule for result lines and for the names
// quoted in messages.
namespace pluvik::io {

// The escape of one byte, or an empty view for a byte that stands as it is.
std::string_view jsonMaske(unsigned char b);

// Appends the text, escaped, without quotes.
void haengeJsonMaskiertAn(std::string& aus, std::string_view text);

// The text in double quotes, escaped.
std::string jsonZitat(std::string_view text);

}  // namespace pluvik::io
