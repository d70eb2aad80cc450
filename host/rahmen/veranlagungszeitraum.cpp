/*
 * Pads the number with zeros to the length of the format, reads both character by character and
 * then derives the kind of period from the parts found. Because art_ is set only after the whole
 * text was read, a mismatch leaves it ungeparst.
 */
#include "quor/data/veranlagungszeitraum.h"

#include "gemeinsam/zeichen.h"
#include "quor/common/text.h"
#include "quor/exception/invalid_format_exception.h"

namespace quor::data {

using exception::InvalidFormatException;

Veranlagungszeitraum::Veranlagungszeitraum(long nummer, const std::string& format)
    : text_(common::long2String(nummer)) {
    // 5 with "YYYY" becomes "0005". A number longer than its format is not cut, so parse rejects
    // it by length.
    std::string wert = common::formatNumeric(text_, format.size());
    try {
        parse(wert, format);
    } catch (const InvalidFormatException&) {
        // The year, month and day may already hold digits read before the mismatch.
        formatFehler_ = 1;
    }
}

Veranlagungszeitraum::Veranlagungszeitraum(const Veranlagungszeitraum& anderer)
    : reserviert_(0),
      art_(anderer.art_),
      jahr_(anderer.jahr_),
      monat_(anderer.monat_),
      tag_(anderer.tag_),
      zeitraumCode_(anderer.zeitraumCode_),
      text_(anderer.text_),
      formatFehler_(anderer.formatFehler_) {}

Veranlagungszeitraum& Veranlagungszeitraum::operator=(const Veranlagungszeitraum& anderer) {
    art_ = anderer.art_;
    jahr_ = anderer.jahr_;
    monat_ = anderer.monat_;
    tag_ = anderer.tag_;
    zeitraumCode_ = anderer.zeitraumCode_;
    text_ = anderer.text_;
    formatFehler_ = anderer.formatFehler_;
    return *this;
}

Veranlagungszeitraum::~Veranlagungszeitraum() = default;

namespace {

// Digits accumulate without overflow: a format of many letters must not wrap the members.
int anhaengen(int bisher, int ziffer) {
    // The limit is tested before multiplying: 214748364 still takes a 7, giving 2147483647, while
    // an 8 returns that maximum instead of overflowing.
    if (bisher > (2147483647 - ziffer) / 10) return 2147483647;
    return bisher * 10 + ziffer;
}

}  // namespace

void Veranlagungszeitraum::parse(const std::string& wert, const std::string& format) {
    if (wert.size() != format.size()) throw InvalidFormatException("Ung\xFCltige String L\xE4nge");
    for (std::size_t i = 0; i < format.size(); ++i) {
        char f = format[i];
        char v = wert[i];
        if (f == '-' || f == '/' || f == '\\') {
            if (v != f)
                throw InvalidFormatException("Angegebener Zeitraumstring entspricht nicht dem erwarteten Format.");
            continue;
        }
        if (!pluvik::gemeinsam::istZiffer(v)) throw InvalidFormatException("Zeitraum nicht numerisch.");
        int ziffer = v - '0';
        switch (f) {
            case 'Y': jahr_ = anhaengen(jahr_, ziffer); break;
            case 'M':
            // Both letters fill monat_, so its value, not the letter, later separates months from
            // period codes: 202441 with "YYYYZZ" gives code 41.
            case 'Z': monat_ = anhaengen(monat_, ziffer); break;
            case 'T': tag_ = anhaengen(tag_, ziffer); break;
            default:
                throw InvalidFormatException("Ung\xFCltige Formatangabe: " + format + " Zeichen " + std::string(1, f) +
                                             " nicht erlaubt in Formatangabe!");
        }
    }
    // A day takes precedence over any month value; day digits of "00" count as no day.
    if (tag_ != 0) {
        art_ = tag;
        zeitraumCode_ = 41 + monat_ / 4;
    } else if (monat_ == 0 || monat_ == 19) {
        art_ = ganzesJahr;
    } else if (monat_ >= 41 && monat_ <= 44) {
        art_ = zeitraumCode;
        zeitraumCode_ = monat_;
    } else {
        art_ = monat;
        zeitraumCode_ = 41 + monat_ / 4;
    }
    // Years below 1000 are completed: 98 and 99 become 1998 and 1999, 24 becomes 2024, and a
    // format without a year gives 2000.
    if (jahr_ / 1000 == 0) jahr_ = (jahr_ == 98 || jahr_ == 99) ? 1900 + jahr_ : jahr_ + 2000;
}

}  // namespace quor::data
