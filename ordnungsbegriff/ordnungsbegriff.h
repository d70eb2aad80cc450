#pragma once

#include <string>

#include "quor/data/steuerfall.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"

namespace pluvik {

// Forms a new Ordnungsbegriff for a case identified by one.
class QuorOrdnungsBegriff {
public:
    virtual ~QuorOrdnungsBegriff() = default;
    virtual void bildeOrdnungsBegriff(quor::data::QuorSteuerFallBase& fall, const std::string& angabeM,
                                      const quor::data::Unterfallart& art,
                                      const quor::data::Veranlagungszeitraum& zeitraum) = 0;
};

class QuorOrdnungsBegriffGewst : public QuorOrdnungsBegriff {
public:
    void bildeOrdnungsBegriff(quor::data::QuorSteuerFallBase& fall, const std::string& angabeM,
                              const quor::data::Unterfallart& art,
                              const quor::data::Veranlagungszeitraum& zeitraum) override;
};

// A tax number or Ordnungsbegriff as text; no check, no formatting.
class SteuerNummer {
public:
    explicit SteuerNummer(std::string text) : text_(std::move(text)) {}
    virtual ~SteuerNummer() = default;
    const std::string& getText() const { return text_; }

private:
    std::string text_;
};

}  // namespace pluvik
