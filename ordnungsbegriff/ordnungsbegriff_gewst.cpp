#include "ordnungsbegriff/ordnungsbegriff.h"

#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "gemeinsam/zeichen.h"
#include "ordnungsbegriff/namens_kuerzel.h"
#include "quor/common/text.h"

namespace pluvik {

namespace {

// Drawn for a position that holds no digit; never 0.
constexpr std::string_view ersatzZiffern = "123456789";

using gemeinsam::istZiffer;

// The position just after the first run of digits, or the length when there is no digit.
std::size_t endeDerErstenZahl(std::string_view text) {
    std::size_t stelle = 0;
    while (stelle < text.size() && !istZiffer(text[stelle])) ++stelle;
    while (stelle < text.size() && istZiffer(text[stelle])) ++stelle;
    return stelle;
}

// The two characters before ende; a non-digit, or a position before the text, gets a drawn digit.
std::string zweiZiffern(std::string_view text, std::size_t ende) {
    std::string ziffern;
    for (std::size_t abstand : {2u, 1u}) {
        if (ende >= abstand && istZiffer(text[ende - abstand]))
            ziffern += text[ende - abstand];
        else
            ziffern += ersatzZiffern[static_cast<std::size_t>(std::rand()) % ersatzZiffern.size()];
    }
    return ziffern;
}

}  // namespace

void QuorOrdnungsBegriffGewst::bildeOrdnungsBegriff(quor::data::QuorSteuerFallBase& fall, const std::string& angabeM,
                                                    const quor::data::Unterfallart& art,
                                                    const quor::data::Veranlagungszeitraum& zeitraum) {
    std::string begriff;
    begriff += quor::common::int2String(fall.getFinanzamtsnummer());

    bool flag = false;
    const std::string name = fall.getWert(&flag, "4000101", 1, 1);
    begriff += namensKuerzel(name, 4);

    const std::string ziffernQuelle = fall.getWert(&flag, "4000401", 1, 1);
    begriff += zweiZiffern(ziffernQuelle, endeDerErstenZahl(ziffernQuelle));

    begriff += angabeM;
    const SteuerNummer nummer(begriff);

    const quor::data::OrdnungsbegriffTeile& alt = fall.getFallkennung().getOrdnungsbegriffTeile();
    quor::data::OrdnungsbegriffTeile teile{nummer.getText(), alt.teil2, alt.teil3};
    fall.setFallkennung(quor::data::Fallkennung(std::move(teile), art, zeitraum));

    fall.setWert(quor::data::FeldSchluessel("4000003", 1, 1), "siehe Seite 2 ff.", true);
}

}  // namespace pluvik
