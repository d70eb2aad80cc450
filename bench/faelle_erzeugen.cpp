// Writes the benchmark cases as JSON for the command:
//   pluvik_bench_faelle dateien DIR          one file DIR/<case>.json per case
//   pluvik_bench_faelle zeilen N [CASE]      N case documents of CASE (default typisch), one per line
//   pluvik_bench_faelle abfragen CASE        the queries one validation of CASE makes, by field
//   pluvik_bench_faelle validiere CASE N     N validations of CASE, for a profiler (callgrind, perf)
//   pluvik_bench_faelle untergrenze CASE N   its queries replayed N times on the case store, the same
//   pluvik_bench_faelle folge CASE...        every call one validation of each CASE (a case name or a
//                                            case document) makes on the case, in order, then its
//                                            reports, trace lines and final fields
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "bench/bench_faelle.h"
#include "bench/messfall.h"
#include "io/fall_leser.h"
#include "quor/logger/logger.h"
#include "service/pluvik_validierungs_service.h"

namespace {

// Returns the exit status 2 so that main can print the usage and leave in one statement; a file
// that cannot be read or written gives 1 instead.
int benutzung() {
    std::cerr << "usage: pluvik_bench_faelle dateien DIR | zeilen N [CASE] | abfragen CASE | validiere CASE N | "
                 "untergrenze CASE N | folge CASE...\n";
    return 2;
}

using quor::data::FeldIterator;
using quor::data::FeldSchluessel;

// Instance first, then row, so row 3 of 4003701 reads "4003701 1 3". The keys in the JSON
// documents have these two the other way round.
std::string adresse(std::string_view kennung, int instanz, int zeile) {
    return std::string(kennung) + " " + std::to_string(instanz) + " " + std::to_string(zeile);
}

// For full keys, which also carry a zusatzNummer; the z keeps it apart from the row.
std::string adresse(const FeldSchluessel& s) {
    return adresse(s.feldkennung, s.instanz, s.zeile) + " z" + std::to_string(s.zusatzNummer);
}

// Passes each step of the case's own cursor on and writes it down.
class ProtokollIterator : public FeldIterator {
public:
    // Owns neither the cursor nor the stream, so both have to outlive it.
    ProtokollIterator(FeldIterator* innen, std::ostream& aus) : innen_(innen), aus_(aus) {}
    // Asks the inner cursor first, because the answer is part of the line. The inner cursor is
    // asked once per call, so recording adds no extra steps to it.
    bool istGueltig() const override {
        const bool gueltig = innen_->istGueltig();
        aus_ << "it.istGueltig " << gueltig << '\n';
        return gueltig;
    }
    void weiter() override {
        aus_ << "it.weiter\n";
        innen_->weiter();
    }
    std::string getKennungText() const override {
        std::string text = innen_->getKennungText();
        aus_ << "it.getKennungText " << text << '\n';
        return text;
    }
    FeldSchluessel getSchluessel() const override {
        FeldSchluessel s = innen_->getSchluessel();
        aus_ << "it.getSchluessel " << adresse(s) << '\n';
        return s;
    }
    std::string getAktuellenWert() const override {
        std::string wert = innen_->getAktuellenWert();
        aus_ << "it.getAktuellenWert [" << wert << "]\n";
        return wert;
    }

private:
    FeldIterator* innen_;
    std::ostream& aus_;
};

// Writes down every call the validation makes on the case, with its arguments and answer.
class ProtokollFall : public quor::data::QuorErklSteuerFall {
public:
    ProtokollFall(quor::data::Fallkennung kennung, quor::data::FallKopf kopf, std::ostream& aus)
        : QuorErklSteuerFall(std::move(kennung), std::move(kopf)), aus_(aus) {}
    // Gates setWert only, so that loading the fields before the validation leaves no lines. The
    // other overrides write whenever they are called.
    bool protokolliert = false;

    // Written before the value is stored, so the line stands even if the base class throws.
    void setWert(const FeldSchluessel& s, const std::string& wert, bool flag) override {
        if (protokolliert) aus_ << "setWert " << adresse(s) << " [" << wert << "] " << flag << '\n';
        QuorErklSteuerFall::setWert(s, wert, flag);
    }
    // Passes on the reference the base class returned instead of a copy, so the caller sees the
    // same object as without recording. What flag receives is not written down.
    const std::string& getWert(bool* flag, std::string_view kennung, int instanz, int zeile) const override {
        const std::string& wert = QuorErklSteuerFall::getWert(flag, kennung, instanz, zeile);
        aus_ << "getWert " << adresse(kennung, instanz, zeile) << " [" << wert << "]\n";
        return wert;
    }
    // A null kennung goes to the base class as it is and is replaced by "(null)" for the log only,
    // because a string_view must not be built from a null pointer.
    bool hatFeld(const char* kennung, int instanz, int zeile) const override {
        const bool da = QuorErklSteuerFall::hatFeld(kennung, instanz, zeile);
        aus_ << "hatFeld " << adresse(kennung == nullptr ? "(null)" : kennung, instanz, zeile) << ' ' << da << '\n';
        return da;
    }
    bool istFeldVorhanden(int reserviert, std::string_view kennung, int instanz, int zeile) const override {
        const bool da = QuorErklSteuerFall::istFeldVorhanden(reserviert, kennung, instanz, zeile);
        aus_ << "istFeldVorhanden " << reserviert << ' ' << adresse(kennung, instanz, zeile) << ' ' << da << '\n';
        return da;
    }
    // Writes the question without the answer, unlike the field queries above.
    bool hatVordruck(const quor::data::VordruckId& v, int reserviert) const override {
        aus_ << "hatVordruck " << v.getName() << ' ' << reserviert << '\n';
        return QuorErklSteuerFall::hatVordruck(v, reserviert);
    }
    // The case keeps the wrapper and the caller gets a bare pointer. A second call replaces the
    // wrapper, which ends the life of the one handed out before.
    FeldIterator* getFeldIterator() override {
        aus_ << "getFeldIterator\n";
        iterator_ = std::make_unique<ProtokollIterator>(QuorErklSteuerFall::getFeldIterator(), aus_);
        return iterator_.get();
    }
    // Only the first part of the identifier is written, the one the templates fill.
    void setFallkennung(const quor::data::Fallkennung& k) override {
        aus_ << "setFallkennung " << k.getOrdnungsbegriffTeile().teil1 << '\n';
        QuorErklSteuerFall::setFallkennung(k);
    }
    void setAngabeH(const std::string& text) override {
        aus_ << "setAngabeH " << text << '\n';
        QuorErklSteuerFall::setAngabeH(text);
    }
    // Getters that return a string by value go through notiere, which logs the text and hands it
    // on.
    std::string getVorsatzCode() const override {
        return notiere("getVorsatzCode", QuorErklSteuerFall::getVorsatzCode());
    }
    quor::data::DatenLieferant getDatenLieferant() const override {
        aus_ << "getDatenLieferant\n";
        return QuorErklSteuerFall::getDatenLieferant();
    }
    bool getZweiterZeitpunkt(quor::common::QuorDate** z) const override {
        aus_ << "getZweiterZeitpunkt\n";
        return QuorErklSteuerFall::getZweiterZeitpunkt(z);
    }
    bool getErsterZeitpunkt(quor::common::QuorDate** z) const override {
        aus_ << "getErsterZeitpunkt\n";
        return QuorErklSteuerFall::getErsterZeitpunkt(z);
    }
    std::string getAngabeA() const override { return notiere("getAngabeA", QuorErklSteuerFall::getAngabeA()); }
    std::string getAngabeB() const override { return notiere("getAngabeB", QuorErklSteuerFall::getAngabeB()); }
    std::string getAngabeC() const override { return notiere("getAngabeC", QuorErklSteuerFall::getAngabeC()); }
    std::string getAngabeD() const override { return notiere("getAngabeD", QuorErklSteuerFall::getAngabeD()); }
    std::string getAngabeE() const override { return notiere("getAngabeE", QuorErklSteuerFall::getAngabeE()); }
    std::string getAngabeI() const override { return notiere("getAngabeI", QuorErklSteuerFall::getAngabeI()); }
    std::string getAngabeJ() const override { return notiere("getAngabeJ", QuorErklSteuerFall::getAngabeJ()); }
    std::string getAngabeK() const override { return notiere("getAngabeK", QuorErklSteuerFall::getAngabeK()); }
    std::string getAngabeM() const override { return notiere("getAngabeM", QuorErklSteuerFall::getAngabeM()); }
    std::string getOrdnungsbegriffArt() const override {
        return notiere("getOrdnungsbegriffArt", QuorErklSteuerFall::getOrdnungsbegriffArt());
    }
    quor::data::Unterfallart getUnterfallart() const override {
        aus_ << "getUnterfallart\n";
        return QuorErklSteuerFall::getUnterfallart();
    }
    int getFinanzamtsnummer() const override {
        aus_ << "getFinanzamtsnummer\n";
        return QuorErklSteuerFall::getFinanzamtsnummer();
    }
    int getAngabeF() const override {
        aus_ << "getAngabeF\n";
        return QuorErklSteuerFall::getAngabeF();
    }
    // Returns a reference, so it cannot go through notiere: that returns a temporary string, and
    // the reference would dangle. The log gets the name alone.
    const std::string& getAngabeG() const override {
        aus_ << "getAngabeG\n";
        return QuorErklSteuerFall::getAngabeG();
    }
    const std::string& getAngabeL() const override {
        aus_ << "getAngabeL\n";
        return QuorErklSteuerFall::getAngabeL();
    }

private:
    // Takes the string by value and returns that same object, so name and answer are logged in one
    // place for all string getters.
    std::string notiere(const char* name, std::string wert) const {
        aus_ << name << " [" << wert << "]\n";
        return wert;
    }
    std::ostream& aus_;
    // Owns the wrapper last handed out by getFeldIterator.
    std::unique_ptr<ProtokollIterator> iterator_;
};

// The pointer leads into faelle and stays valid only while that vector lives unchanged. An unknown
// name gives nullptr, which callers treat as wrong usage or, in folge, as a file path.
const pluvik::bench::Fallvorlage* finde(const std::vector<pluvik::bench::Fallvorlage>& faelle,
                                        const std::string& name) {
    for (const auto& f : faelle)
        if (f.name == name) return &f;
    return nullptr;
}

// The callbacks keep a reference to aus, so the stream must live as long as the loggers may write;
// main passes std::cout. Trace lines share the stream with the recorded calls and land wherever
// the logger hands them over.
void registriereLogger(std::ostream& aus) {
    for (const char* name : {"quor.check.pluvik.PluvikPlugin", "pluvik.PluvikValidierungsService", "morvane.Morvane",
                             "check.Vorsatz", "alpru42.CheckFormalePlausi"})
        quor::logger::Logger::registriere(name, [&aus](const std::string& zeile) { aus << "trace " << zeile << '\n'; });
}

// One validation of the case: its calls on the case, then its reports, trace lines and fields.
void folge(ProtokollFall& fall, const quor::data::Unterfallart& art, const quor::data::Veranlagungszeitraum& zeitraum,
           std::ostream& aus) {
    // Recording of setWert covers just the validation. The dump further down uses accessors that
    // ProtokollFall does not override, so printing the final state does not log itself.
    fall.protokolliert = true;
    quor::data::PruefErgebnis ergebnis;
    const int code = pluvik::PluvikValidierungsService::instanz()->validate(fall, art, zeitraum, ergebnis, 0, nullptr);
    fall.protokolliert = false;
    aus << "result " << code << '\n';
    for (const quor::data::Meldung& m : ergebnis.meldungen()) {
        aus << "report " << static_cast<int>(m.art) << ' ' << m.fehlerart.code << ' ' << m.fehlernummer.nummer << " ["
            << m.text << "]";
        for (const quor::data::GemeldetesFeld& f : m.felder) aus << ' ' << adresse(f.feldkennung, f.instanz, f.zeile);
        aus << '\n';
    }
    aus << "kennung " << fall.getFallkennung().getOrdnungsbegriffTeile().teil1 << " H [" << fall.getAngabeH() << "]\n";
    for (std::size_t i = 0; i < fall.anzahlFelder(); ++i)
        aus << "feld " << adresse(fall.schluesselAn(i)) << " [" << fall.wertAn(i) << "]\n";
}

// Tries the name as a template first and then as the path of a case document, so a file called
// like a template needs a path such as ./typisch.
int folge(const std::vector<pluvik::bench::Fallvorlage>& faelle, const std::string& name) {
    std::ostream& aus = std::cout;
    aus << "== " << name << '\n';
    if (const pluvik::bench::Fallvorlage* vorlage = finde(faelle, name)) {
        ProtokollFall fall(vorlage->fallkennung(), vorlage->kopf, aus);
        vorlage->fuelle(fall);
        folge(fall, vorlage->art(), vorlage->zeitraum(), aus);
        return 0;
    }
    std::ifstream ein(name, std::ios::binary);
    const std::string dokument{std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
    // The iterators read the buffer directly and do not set the stream's state at the end of the
    // file, so this catches a file that could not be opened, not an empty one.
    if (!ein) {
        std::cerr << "pluvik_bench_faelle: cannot read " << name << '\n';
        return 1;
    }
    try {
        // The reader builds its own case object, so its identifier, header and fields are carried
        // over into a recording one. That happens before recording is switched on and leaves no
        // setWert lines.
        const pluvik::io::GelesenerFall gelesen = pluvik::io::leseFall(dokument, name);
        ProtokollFall fall(gelesen.fall->getFallkennung(), gelesen.fall->kopf(), aus);
        for (std::size_t i = 0; i < gelesen.fall->anzahlFelder(); ++i)
            fall.setWert(gelesen.fall->schluesselAn(i), gelesen.fall->wertAn(i), true);
        folge(fall, gelesen.unterfallart, gelesen.zeitraum, aus);
    } catch (const std::exception& e) {
        // Goes to the normal output and leaves the status at 0, because a rejected document is a
        // result of the sequence like any other.
        aus << "input error " << e.what() << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return benutzung();
    const std::string befehl = argv[1];
    // Has to stay alive and unchanged to the end of main, since finde returns pointers into it.
    const auto faelle = pluvik::bench::alleFaelle();
    if (befehl == "dateien") {
        for (const auto& f : faelle) {
            // The directory must exist already; opening the stream does not create it.
            const std::string pfad = std::string(argv[2]) + "/" + f.name + ".json";
            std::ofstream aus(pfad, std::ios::binary);
            aus << pluvik::bench::alsJson(f) << '\n';
            if (!aus) {
                std::cerr << "pluvik_bench_faelle: cannot write " << pfad << '\n';
                return 1;
            }
        }
        return 0;
    }
    if (befehl == "abfragen") {
        const pluvik::bench::Fallvorlage* vorlage = finde(faelle, argv[2]);
        if (vorlage == nullptr) return benutzung();
        const pluvik::bench::Messfall& m = pluvik::bench::messfall(*vorlage);
        // Indexed by the numeric value of a query's art, so the order of the names must follow the
        // values of that enumeration.
        static const char* const arten[] = {"istFeldVorhanden", "hatFeld", "getWert"};
        // The ordered map sorts the output by field and then by kind of query, so two runs can be
        // compared line by line.
        std::map<std::pair<std::string, int>, long> jeFeld;
        for (const auto& a : m.abfragen) ++jeFeld[{a.feldkennung, static_cast<int>(a.art)}];
        std::cout << m.abfragen.size() << " queries, result " << m.ergebnis << ", " << m.meldungen << " reports, floor "
                  << m.untergrenzeNs << " ns\n";
        for (const auto& [schluessel, anzahl] : jeFeld)
            std::cout << schluessel.first << ' ' << arten[schluessel.second] << ' ' << anzahl << '\n';
        return 0;
    }
    if (befehl == "folge") {
        // Registered before the first validation, so the trace lines of every case are caught.
        registriereLogger(std::cout);
        int ergebnis = 0;
        // The |= keeps going after an unreadable file and still ends with 1 if there was one.
        for (int i = 2; i < argc; ++i) ergebnis |= folge(faelle, argv[i]);
        return ergebnis;
    }
    // Without N this branch is skipped, and the check for zeilen further down prints the usage.
    if (befehl == "validiere" && argc > 3) {
        const pluvik::bench::Fallvorlage* vorlage = finde(faelle, argv[2]);
        if (vorlage == nullptr) return benutzung();
        // Text that is not a number gives 0, hence no runs and status 0.
        const long anzahl = std::strtol(argv[3], nullptr, 10);
        int ergebnis = 0;
        for (long i = 0; i < anzahl; ++i) {
            // Each round needs a new case, because validate changes the one it gets. Building it
            // is therefore part of what a profiler sees.
            auto fall = vorlage->baue();
            ergebnis |= pluvik::bench::validiere(*fall, *vorlage);
        }
        return ergebnis;
    }
    if (befehl == "untergrenze" && argc > 3) {
        const pluvik::bench::Fallvorlage* vorlage = finde(faelle, argv[2]);
        if (vorlage == nullptr) return benutzung();
        const long anzahl = std::strtol(argv[3], nullptr, 10);
        // The queries come from a counting case, but the replay runs on an ordinary one, so
        // counting does not weigh on the loop. That case is validated once first, so it holds the
        // values the run wrote.
        const std::vector<pluvik::bench::Abfrage> abfragen = pluvik::bench::zaehleAbfragen(*vorlage);
        auto fall = vorlage->baue();
        pluvik::bench::validiere(*fall, *vorlage);
        for (long i = 0; i < anzahl; ++i) pluvik::bench::stelleAbfragen(*fall, abfragen);
        return 0;
    }
    if (befehl != "zeilen") return benutzung();
    char* ende = nullptr;
    const long anzahl = std::strtol(argv[2], &ende, 10);
    // Anything left after the number is refused, so "10x" prints the usage, while 0 is accepted
    // and writes no lines.
    if (*ende != '\0' || anzahl < 0) return benutzung();
    const pluvik::bench::Fallvorlage* vorlage = finde(faelle, argc > 3 ? argv[3] : "typisch");
    if (vorlage == nullptr) return benutzung();
    // The company name differs from line to line, as in a real batch; everything else is equal.
    pluvik::bench::Fallvorlage f = *vorlage;
    // A reference into the copy f, so assigning to name changes what alsJson writes. The front
    // entry is 4000101 in every template.
    std::string& name = f.felder.front().wert;
    const std::string grundname = name;
    // Must come before the first output to std::cout. It drops the coupling with stdio, which
    // would slow down a large batch.
    std::ios::sync_with_stdio(false);
    for (long i = 0; i < anzahl; ++i) {
        // Built from the saved base name each time, giving "Holzbau Schneider GmbH 1", then "...
        // GmbH 2"; appending to name itself would pile the numbers up.
        name = grundname + " " + std::to_string(i + 1);
        std::cout << pluvik::bench::alsJson(f) << '\n';
    }
    // Flushed before the state is tested, so that a failed write of the last buffer, as on a full
    // disk, still leads to status 1.
    std::cout.flush();
    return std::cout ? 0 : 1;
}
