#include "quor/common/quor_date.h"

#include <charconv>

namespace quor::common {

namespace {

// As printf's "%0*d": zeros between the sign and the digits up to the width, sign included.
void haengeAn(std::string& ziel, int wert, int stellen) {
    char puffer[16];
    const auto ende = std::to_chars(puffer, puffer + sizeof puffer, wert).ptr;
    const auto laenge = static_cast<int>(ende - puffer);
    const bool negativ = wert < 0;
    if (negativ) ziel += '-';
    if (stellen > laenge) ziel.append(static_cast<std::size_t>(stellen - laenge), '0');
    ziel.append(puffer + (negativ ? 1 : 0), ende);
}

}  // namespace

QuorDate::QuorDate(int jahr, int monat, int tag, int stunde, int minute, int sekunde)
    : jahr_(jahr), monat_(monat), tag_(tag), stunde_(stunde), minute_(minute), sekunde_(sekunde) {}

QuorDate::~QuorDate() = default;

// An unknown directive, or a "%" at the very end, is copied as it stands.
std::string QuorDate::getFormatted(const std::string& format) const {
    std::string ergebnis;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            ergebnis += format[i];
            continue;
        }
        switch (format[i + 1]) {
            case 'Y': haengeAn(ergebnis, jahr_, 4); break;
            case 'm': haengeAn(ergebnis, monat_, 2); break;
            case 'd': haengeAn(ergebnis, tag_, 2); break;
            case 'H': haengeAn(ergebnis, stunde_, 2); break;
            case 'M': haengeAn(ergebnis, minute_, 2); break;
            case 'S': haengeAn(ergebnis, sekunde_, 2); break;
            case '%': ergebnis += '%'; break;
            default: ergebnis.append(format, i, 2); break;
        }
        ++i;
    }
    return ergebnis;
}

}  // namespace quor::common
