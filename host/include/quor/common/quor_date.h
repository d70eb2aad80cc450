#pragma once

#include <string>

#include "quor/export.h"

namespace quor::common {

// A point in time of the host, without time zone.
class QUOR_API QuorDate {
public:
    QuorDate(int jahr, int monat, int tag, int stunde, int minute, int sekunde);
    virtual ~QuorDate();
    // strftime-style: %Y %m %d %H %M %S and %% are understood, other characters are copied.
    std::string getFormatted(const std::string& format) const;

    int jahr() const { return jahr_; }
    int monat() const { return monat_; }
    int tag() const { return tag_; }
    int stunde() const { return stunde_; }
    int minute() const { return minute_; }
    int sekunde() const { return sekunde_; }

private:
    int jahr_, monat_, tag_, stunde_, minute_, sekunde_;
};

}  // namespace quor::common
