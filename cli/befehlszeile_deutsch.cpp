#include "cli/befehlszeile_deutsch.h"

#include "cli/gemeinsame_optionen.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <regex>

namespace pluvik::cli {

namespace {

// A number of a range as people write it: "0,001", "86400", "1024"; past 10^15 it is no bound to
// speak of.
std::string zahlText(const std::string& text) {
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler != std::errc{} || ende != text.data() + text.size()) return text;
    return kommaText(wert);
}

bool unbegrenzt(const std::string& text) {
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    return fehler == std::errc{} && wert >= 1e15;
}

std::string zitat(const std::string& wert) { return "\"" + wert + "\""; }

// "{a,b,c}" as "a, b oder c".
std::string aufzaehlung(std::string menge) {
    if (menge.size() >= 2 && menge.front() == '{' && menge.back() == '}') menge = menge.substr(1, menge.size() - 2);
    std::string aus;
    std::size_t anfang = 0;
    std::vector<std::string> teile;
    while (anfang <= menge.size()) {
        const std::size_t komma = menge.find(',', anfang);
        std::string teil = menge.substr(anfang, komma == std::string::npos ? std::string::npos : komma - anfang);
        if (const std::size_t pfeil = teil.find("->"); pfeil != std::string::npos) teil = teil.substr(0, pfeil);
        if (!teil.empty()) teile.push_back(teil);
        if (komma == std::string::npos) break;
        anfang = komma + 1;
    }
    for (std::size_t i = 0; i < teile.size(); ++i)
        aus += (i == 0 ? "" : i + 1 == teile.size() ? " oder " : ", ") + teile[i];
    return aus;
}

// CLI11 tells the number of an option's validators only by throwing past the last; a validator
// that passes everything, put last, marks the end without the cost of an exception per option.
std::vector<CLI::Validator*> validatoren(CLI::Option& option) {
    const std::string ende = std::string(eigenerValidator) + "ende";
    option.check(CLI::Validator([](const std::string&) { return std::string(); }, "", ende));
    std::vector<CLI::Validator*> aus;
    for (int i = 0;; ++i) {
        CLI::Validator* v = option.get_validator(i);
        if (v->get_name() == ende) return aus;
        aus.push_back(v);
    }
}

void fuerJedeOption(CLI::App& app, const std::function<void(CLI::Option&)>& tue) {
    for (CLI::Option* option : app.get_options()) tue(*option);
    for (CLI::App* sub : app.get_subcommands({})) fuerJedeOption(*sub, tue);
}

}  // namespace

std::string deutscheValidatorMeldung(const std::string& meldung, const std::string& wert) {
    if (meldung.empty()) return meldung;
    std::smatch m;
    static const std::regex bereich(R"(Value (.*) not in range (\S+) to (\S+))");
    if (std::regex_match(meldung, m, bereich)) {
        if (unbegrenzt(m[3].str()))
            return "muss eine Zahl größer als " + zahlText(m[2].str()) + " sein, nicht " + zitat(wert);
        return "muss eine Zahl von " + zahlText(m[2].str()) + " bis " + zahlText(m[3].str()) + " sein, nicht " +
               zitat(wert);
    }
    static const std::regex menge(R"((.*) not in (\{.*\}))");
    if (std::regex_match(meldung, m, menge)) return "muss " + aufzaehlung(m[2].str()) + " sein, nicht " + zitat(wert);
    static const std::regex geprueft(R"(Check (.*) value in (\{[^}]*\})( OR \{.*\})? FAILED)");
    if (std::regex_match(meldung, m, geprueft))
        return "muss " + aufzaehlung(m[2].str()) + " sein, nicht " + zitat(wert);
    static const std::regex fehltDatei(R"((File|Directory|Path) does not exist: (.*))");
    if (std::regex_match(meldung, m, fehltDatei))
        return m[1].str() == "Directory" ? "das Verzeichnis " + m[2].str() + " gibt es nicht"
                                         : "die Datei " + m[2].str() + " gibt es nicht";
    static const std::regex falscheArt(R"((File|Directory) is actually a (directory|file): (.*))");
    if (std::regex_match(meldung, m, falscheArt))
        return m[3].str() +
               (m[1].str() == "File" ? " ist ein Verzeichnis, keine Datei" : " ist eine Datei, kein Verzeichnis");
    static const std::regex gibtEs(R"(Path already exists: (.*))");
    if (std::regex_match(meldung, m, gibtEs)) return m[1].str() + " gibt es schon";
    static const std::regex keineZahl(R"(Value .* could not be converted.*|Failed parsing .*)");
    if (std::regex_match(meldung, keineZahl)) return zitat(wert) + " ist keine Zahl";
    return "ungültiger Wert " + zitat(wert);
}

void richteDeutschEin(CLI::App& app) {
    const auto formatierer = std::make_shared<CLI::Formatter>();
    const std::pair<const char*, const char*> woerter[] = {
        {"Usage", "Aufruf"},
        {"OPTIONS", "OPTIONEN"},
        {"SUBCOMMAND", "BEFEHL"},
        {"SUBCOMMANDS", "BEFEHLE"},
        {"Positionals", "Argumente"},
        {"REQUIRED", "PFLICHT"},
        {"Env", "Umgebung"},
        {"Needs", "braucht"},
        {"Excludes", "schließt aus"},
        {"TEXT", "TEXT"},
        {"INT", "ZAHL"},
        {"UINT", "ZAHL"},
        {"FLOAT", "ZAHL"},
        {"BOOLEAN", "JA|NEIN"},
    };
    for (const auto& [englisch, deutsch] : woerter) formatierer->label(englisch, deutsch);
    app.formatter(formatierer);
    app.option_defaults()->group("Optionen");
    app.set_help_flag("-h,--help", "Diese Hilfe zeigen");
}

void uebersetzeValidatoren(CLI::App& app) {
    fuerJedeOption(app, [](CLI::Option& option) {
        // A subcommand's help flag comes before it takes over the group's name.
        if (option.get_group() == "Options") option.group("Optionen");
        for (CLI::Validator* v : validatoren(option)) {
            if (v->get_name().starts_with(eigenerValidator)) continue;
            v->description("");
            const CLI::Validator alt = *v;
            v->operation([alt](std::string& wert) {
                const std::string eingabe = wert;
                return deutscheValidatorMeldung(alt(wert), eingabe);
            });
        }
    });
    for (CLI::App* sub : app.get_subcommands({})) sub->group("Befehle");
}

std::string fehlerText(const CLI::ParseError& fehler) {
    std::string text = fehler.what();
    std::smatch m;
    if (dynamic_cast<const CLI::ValidationError*>(&fehler)) return text;
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&fehler)) {
        static const std::regex anzahl(R"(Expected (exactly|at least) (\d+) arguments? to (\S+), got (\d+))");
        if (std::regex_match(text, m, anzahl)) return m[3].str() + " braucht einen Wert";
        const std::string option = text.substr(0, text.find(':'));
        return option.rfind('-', 0) == 0 ? option.substr(0, option.find(' ')) + " braucht einen Wert"
                                         : "falsche Zahl von Werten";
    }
    if (dynamic_cast<const CLI::ConversionError*>(&fehler)) {
        static const std::regex umwandlung(R"(Could not convert: (\S+) = (.*))");
        if (std::regex_match(text, m, umwandlung)) return m[1].str() + ": ungültiger Wert " + zitat(m[2].str());
        static const std::regex flagge(R"((\S+): (too many inputs for a flag|Should be true/false or a number))");
        if (std::regex_match(text, m, flagge)) return m[1].str() + " ist ein Schalter und nimmt keinen Wert";
        static const std::regex erlaubt(R"(The value (.*) is not an allowed value for (\S+))");
        if (std::regex_match(text, m, erlaubt)) return m[2].str() + ": ungültiger Wert " + zitat(m[1].str());
        return "ungültiger Wert";
    }
    if (dynamic_cast<const CLI::RequiredError*>(&fehler)) {
        static const std::regex fehlt(R"((\S+) is required)");
        if (std::regex_match(text, m, fehlt)) return m[1].str() + " fehlt";
        return "eine Angabe fehlt";
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&fehler)) {
        static const std::regex aus(R"((\S+) excludes (\S+))");
        if (std::regex_match(text, m, aus)) return m[1].str() + " und " + m[2].str() + " schließen sich aus";
    }
    if (dynamic_cast<const CLI::RequiresError*>(&fehler)) {
        static const std::regex braucht(R"((\S+) requires (\S+))");
        if (std::regex_match(text, m, braucht)) return m[1].str() + " gilt nur mit " + m[2].str();
    }
    return "die Befehlszeile lässt sich nicht lesen";
}

}  // namespace pluvik::cli
