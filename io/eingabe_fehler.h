#pragma once

#include <stdexcept>

namespace pluvik::io {

// An input the command cannot use: the text is the complete line for stderr (names the file and
// what is wrong). Leads to exit status 2.
class EingabeFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pluvik::io
