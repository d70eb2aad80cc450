/*
 * Collects one line's bytes up to maxLaenge_; past it frees them and ignores pieces until gibAb
 * resets.
 */
#include "http/zeilen_zerleger.h"

namespace pluvik::http {

void ZeilenZerleger::haengeAn(std::string_view teil) {
    angefangen_ = true;
    if (zuLang_) return;
    if (rest_.size() + teil.size() > maxLaenge_) {
        zuLang_ = true;
        rest_.clear();
        rest_.shrink_to_fit();
        return;
    }
    rest_.append(teil);
}

}  // namespace pluvik::http
