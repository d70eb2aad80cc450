#pragma once

// Character tests shared by the host, the plug-in and the command; header only, standard C++ only.
namespace pluvik::gemeinsam {

// One of the bytes '0' to '9'; any other byte, also one above 127, is not.
constexpr bool istZiffer(char zeichen) {
    return static_cast<unsigned>(static_cast<unsigned char>(zeichen)) - '0' < 10u;
}

}  // namespace pluvik::gemeinsam
