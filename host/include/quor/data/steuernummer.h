#pragma once

#include "quor/export.h"

namespace quor::data {

// Answers of Pruefe_Steuernummer.
enum StNrPruefung : int {
    stnrGueltig = 0,
    stnrLaengeFalsch = 1,
    stnrNichtNumerisch = 2,
    stnrUnbekanntesLand = 3,
    stnrFuenfteStelleNichtNull = 4,
};

// Checks a 13-digit tax number in its nationwide form. Each buffer (152 bytes) receives a short
// NUL-terminated explanation.
extern "C" QUOR_API int Pruefe_Steuernummer(const char* steuernummer, char* meldung, char* hinweis);

// The Land's regional display form ("FF/BBB/UUUUP", in Baden-Wuerttemberg "FFBBB/UUUUP"),
// NUL-terminated within 16 bytes; a text that is not a known nationwide tax number is copied, cut
// to 15 characters.
extern "C" QUOR_API int Format_StNr(const char* steuernummer, char* ausgabe);

}  // namespace quor::data
