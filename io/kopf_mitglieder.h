#pragma once

#include <string>

#include "quor/data/steuerfall.h"

namespace pluvik::io {

// The header's text members, as the case document names them: the reader fills them, the values
// behind a report name them.
struct KopfText {
    const char* name;
    std::string quor::data::FallKopf::*feld;
};

inline constexpr KopfText kopfTexte[] = {
    {"vorsatzCode", &quor::data::FallKopf::vorsatzCode},
    {"ordnungsbegriffArt", &quor::data::FallKopf::ordnungsbegriffArt},
    {"angabeA", &quor::data::FallKopf::angabeA},
    {"angabeB", &quor::data::FallKopf::angabeB},
    {"angabeC", &quor::data::FallKopf::angabeC},
    {"angabeD", &quor::data::FallKopf::angabeD},
    {"angabeE", &quor::data::FallKopf::angabeE},
    {"angabeG", &quor::data::FallKopf::angabeG},
    {"angabeI", &quor::data::FallKopf::angabeI},
    {"angabeJ", &quor::data::FallKopf::angabeJ},
    {"angabeK", &quor::data::FallKopf::angabeK},
    {"angabeL", &quor::data::FallKopf::angabeL},
    {"angabeM", &quor::data::FallKopf::angabeM},
};

}  // namespace pluvik::io
