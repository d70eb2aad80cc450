#pragma once

#include <string>

#include "quor/export.h"

namespace quor::data {

// A German Land with its official key (1 SH ... 16 TH).
class QUOR_API Bundesland {
public:
    // The Land whose tax offices' numbers start with the given Land number, or null.
    static const Bundesland* getByLandesNr(int landesNr);

    bool equals(int kennung) const { return kennung_ == kennung; }
    int getKennung() const { return kennung_; }
    const std::string& getKuerzel() const { return kuerzel_; }
    const std::string& getName() const { return name_; }

    Bundesland(int kennung, std::string kuerzel, std::string name);

private:
    int kennung_;
    std::string kuerzel_;
    std::string name_;
};

}  // namespace quor::data
