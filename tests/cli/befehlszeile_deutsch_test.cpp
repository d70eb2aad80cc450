/*
 * Checks the German side of a CLI11 command line in three ways: the error text for bad arguments,
 * the help pages, and the translation of bare validator messages. The first two run on one
 * subcommand whose options carry a spread of validators. Setup brackets the options:
 * richteDeutschEin comes before the subcommand exists, uebersetzeValidatoren after the last option
 * is added. An error travels from CLI11's exception through fehlerText to the string compared.
 */
#include "cli/befehlszeile_deutsch.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "cli/gemeinsame_optionen.h"

// An option added with CLI11's own validators, as another subcommand might add it, is answered
// in German with no further work: its message translated, its English left out of the help.
namespace pluvik::cli {
namespace {

struct Befehlszeile {
    CLI::App app{"Prüft", "pluvik"};
    // The options write into these fields by reference, so they must live as long as app is used.
    // Three options share zahl, which does no harm because no test reads the parsed values.
    int zahl = 0;
    double sekunden = 0;
    std::size_t bytes = 0;
    std::string art, datei, ordner, wahl;
    bool schalter = false;
    std::string pflicht;

    Befehlszeile() {
        // CLI11 hands a parent's help flag and formatter to a subcommand when it is created, so
        // settings of that kind on app must come before add_subcommand.
        richteDeutschEin(app);
        CLI::App* sub = app.add_subcommand("serve", "Dienst");
        sub->add_option("--threads", zahl, "Threads")->check(CLI::Range(1, 4096));
        sub->add_option("--timeout", sekunden, "Sekunden")->check(CLI::Range(0.001, 86400.0));
        sub->add_option("--max-body-memory", bytes, "Bytes")->check(CLI::PositiveNumber);
        sub->add_option("--log", art, "Form")->check(CLI::IsMember({"text", "json", "none"}));
        sub->add_option("--datei", datei, "Datei")->check(CLI::ExistingFile);
        sub->add_option("--ordner", ordner, "Ordner")->check(CLI::ExistingDirectory);
        sub->add_option("--wahl", wahl, "Wahl")
            ->transform(CLI::CheckedTransformer(std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
        sub->add_option("--roh", zahl, "Eine ganze Zahl ohne Validator");
        sub->add_option("--eigene", zahl, "Eigener Validator")->check(ganzzahl(1, 9));
        sub->add_flag("--schalter", schalter, "Schalter");
        // Validators hang on the options, so an option added after this call would keep its
        // English ones. The call on app must also reach the options of "serve".
        uebersetzeValidatoren(app);
    }

    // Parses the arguments as if typed after "pluvik serve" and gives the German error text, or an
    // empty string when parsing succeeds. argv only points into argumente, which outlives the
    // parse.
    std::string fehler(std::vector<std::string> argumente) {
        std::vector<const char*> argv{"pluvik", "serve"};
        for (const std::string& a : argumente) argv.push_back(a.c_str());
        try {
            app.parse(static_cast<int>(argv.size()), argv.data());
        } catch (const CLI::ParseError& e) {
            return fehlerText(e);
        }
        return "";
    }
};

TEST(BefehlszeileDeutsch, MeldungenDerValidatorenVonCli11) {
    const struct {
        std::vector<std::string> argumente;
        std::string fehler;
    } faelle[] = {
        {{"--threads", "0"}, "--threads: muss eine Zahl von 1 bis 4096 sein, nicht \"0\""},
        {{"--threads", "abc"}, "--threads: muss eine Zahl von 1 bis 4096 sein, nicht \"abc\""},
        {{"--timeout", "0"}, "--timeout: muss eine Zahl von 0,001 bis 86400 sein, nicht \"0\""},
        {{"--max-body-memory", "0"}, "--max-body-memory: muss eine Zahl größer als 0 sein, nicht \"0\""},
        {{"--log", "xml"}, "--log: muss text, json oder none sein, nicht \"xml\""},
        {{"--datei", "/gibt/es/nicht"}, "--datei: die Datei /gibt/es/nicht gibt es nicht"},
        {{"--datei", "/tmp"}, "--datei: /tmp ist ein Verzeichnis, keine Datei"},
        {{"--ordner", "/gibt/es/nicht"}, "--ordner: das Verzeichnis /gibt/es/nicht gibt es nicht"},
        {{"--wahl", "c"}, "--wahl: muss a oder b sein, nicht \"c\""},
        {{"--roh", "zwei"}, "--roh: ungültiger Wert \"zwei\""},
        {{"--eigene", "0"}, "--eigene: muss eine ganze Zahl von 1 bis 9 sein, nicht \"0\""},
        {{"--threads"}, "--threads braucht einen Wert"},
        {{"--schalter=ja"}, "--schalter: ungültiger Wert \"ja\""},
        {{"--threads", "8", "--log", "json"}, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.argumente.front());
        // A fresh command line for each case, so nothing parsed earlier can influence the next
        // one.
        Befehlszeile b;
        EXPECT_EQ(b.fehler(f.argumente), f.fehler);
    }
}

TEST(BefehlszeileDeutsch, HilfeOhneDieEnglischenBeschreibungen) {
    Befehlszeile b;
    const std::string hilfe = b.app.get_subcommand("serve")->help();
    // The first pieces come from the descriptions of CLI11's validators: "in [" from Range,
    // "POSITIVE" from PositiveNumber, "value in" from CheckedTransformer.
    for (const char* englisch : {"in [", "POSITIVE", "FILE", "DIR", "Options", "Print this help", "Usage", "value in"})
        EXPECT_EQ(hilfe.find(englisch), std::string::npos) << englisch << "\n" << hilfe;
    for (const char* deutsch : {"Aufruf: serve [OPTIONEN]", "Optionen:", "Diese Hilfe zeigen", "--threads ZAHL"})
        EXPECT_NE(hilfe.find(deutsch), std::string::npos) << deutsch << "\n" << hilfe;
    EXPECT_NE(b.app.help().find("Befehle:"), std::string::npos) << b.app.help();
}

TEST(BefehlszeileDeutsch, UnbekannteMeldungWirdUngueltigerWert) {
    // An empty message is how a CLI11 validator says the value is fine, so it must stay empty and
    // not become an error.
    EXPECT_EQ(deutscheValidatorMeldung("", "x"), "");
    EXPECT_EQ(deutscheValidatorMeldung("Something else entirely", "x"), "ungültiger Wert \"x\"");
    EXPECT_EQ(deutscheValidatorMeldung("Path already exists: /a", "/a"), "/a gibt es schon");
}

}  // namespace
}  // namespace pluvik::cli
