/*
 * Builds case types from a code or a name and defines their order.
 */
#include "quor/data/unterfallart.h"

#include "quor/common/text.h"

namespace quor::data {

Unterfallart::Unterfallart(int code) : code_(code), name_(common::int2String(code)) {}

// A numeric name also yields a code, so "10" compares by number with est10().
Unterfallart::Unterfallart(const std::string& name)
    : code_(common::isNumeric(name) ? common::string2Int(name) : ohneCode), name_(name) {}

int Unterfallart::vergleiche(const Unterfallart& andere) const {
    if (code_ != ohneCode && andere.code_ != ohneCode) return code_ < andere.code_ ? -1 : code_ > andere.code_;
    // A type with a code takes part with its digits as text: 10 against "abc" compares "10" with
    // "abc" and gives -1.
    int vergleich = common::tolower(name_).compare(common::tolower(andere.name_));
    return vergleich < 0 ? -1 : vergleich > 0;
}

namespace unterfallarten {
Unterfallart est10() { return Unterfallart(10); }
Unterfallart gewst20() { return Unterfallart(20); }
}  // namespace unterfallarten

}  // namespace quor::data
