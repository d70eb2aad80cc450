/*
 * Checks the HTML page the service delivers: its embedded JSON blocks, its nonce and its content
 * security policy. The tests render the page with mitNonce, cut a data block out by its id and
 * parse it, so they see the data as the page's script would. Two things matter throughout: data
 * must not be able to end its script element, and marks such as {{NONCE}} are replaced in the page
 * but not inside the data.
 */
#include "http/seite.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace pluvik::http {
namespace {

// Binary mode keeps line ends as they are on disk, as the text is compared byte for byte. A file
// that cannot be opened yields an empty string.
std::string lies(const std::string& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return inhalt.str();
}

// The text of <script type="application/json" id="ID">.
std::string datenBlock(const std::string& seite, const std::string& id) {
    const std::string anfang = "<script type=\"application/json\" id=\"" + id + "\">";
    const std::size_t von = seite.find(anfang);
    EXPECT_NE(von, std::string::npos) << id;
    // Still valid JSON, so the caller's parse does not fail on top of the failure reported above.
    if (von == std::string::npos) return "null";
    // The first end tag closes the block, just as in a browser; this relies on "<" being escaped
    // within the data.
    const std::size_t bis = seite.find("</script>", von);
    return seite.substr(von + anfang.size(), bis - von - anfang.size());
}

boost::json::array beispielDaten(const std::string& seite) {
    return boost::json::parse(datenBlock(seite, "beispiele")).as_array();
}

TEST(Seite, BeispieleSindDieDateienAusExamples) {
    const std::string seite = Seite().mitNonce("n");
    const boost::json::array daten = beispielDaten(seite);
    ASSERT_EQ(daten.size(), beispiele().size());
    std::set<std::string> namen;
    for (const boost::json::value& b : daten) {
        const std::string name(b.at("name").as_string());
        namen.insert(name);
        EXPECT_EQ(b.at("dokument").as_string(), lies(std::string(PLUVIK_EXAMPLES) + "/" + name)) << name;
    }
    // Names the bundled examples outright, so adding or renaming one means changing this line too.
    EXPECT_EQ(namen, (std::set<std::string>{"holzbau-2008.json", "schreinerei-2006-befunde.json"}));
}

TEST(Seite, KeinSkriptendeAusDenDaten) {
    // "</script>" in an example would end the data block; the page writes "<" as \u003c.
    const std::string seite = Seite().mitNonce("n");
    const std::size_t daten = seite.find("id=\"beispiele\">");
    ASSERT_NE(daten, std::string::npos);
    const std::size_t ende = seite.find("</script>", daten);
    // The search starts behind the opening tag's own "<", so a hit could come from the data alone.
    EXPECT_EQ(seite.substr(daten, ende - daten).find('<'), std::string::npos);
}

TEST(Seite, DatenDesDienstesUnversehrtImDatenblock) {
    // A label may hold anything a table file holds, also the end of a script and the page's marks.
    const std::string name = "Ort </script><script>alert(1)</script> {{NONCE}} {{BEISPIELE}}";
    SeitenDaten daten;
    daten.arten = {{20, "20", {2007, 2008}}};
    daten.feldnamen = {{"4000402", name}};
    const std::string seite = Seite(daten).mitNonce("0123abcd");
    const std::string block = datenBlock(seite, "seitendaten");
    EXPECT_EQ(block.find('<'), std::string::npos);
    // The label contains {{NONCE}}; had the nonce been filled in after the data, it would turn up
    // here.
    EXPECT_EQ(block.find("0123abcd"), std::string::npos);
    const boost::json::object o = boost::json::parse(block).as_object();
    EXPECT_EQ(o.at("feldnamen").at("4000402").as_string(), name);
    EXPECT_EQ(boost::json::serialize(o.at("arten")), R"([{"unterfallart":20,"jahre":[2007,2008]}])");
    // Every mark of the page replaced, and only there.
    std::string ohneBlock = seite;
    // The block is taken out first, because the label rightly keeps its own marks.
    ohneBlock.erase(ohneBlock.find(block), block.size());
    EXPECT_EQ(ohneBlock.find("{{"), std::string::npos);
    EXPECT_EQ(beispielDaten(seite).size(), beispiele().size());
}

TEST(Seite, NonceUndRichtlinie) {
    const std::string a = neueNonce();
    // 32 hex digits carry 128 bits.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, neueNonce());
    const std::string seite = Seite().mitNonce(a);
    std::size_t anzahl = 0;
    for (std::size_t i = seite.find(a); i != std::string::npos; i = seite.find(a, i + 1)) ++anzahl;
    EXPECT_NE(seite.find("<script nonce=\"" + a + "\">"), std::string::npos);
    // One of the two places is the script tag checked above; a third would mean the nonce had got
    // somewhere else.
    EXPECT_EQ(anzahl, 2u);
    const std::string richtlinie = seitenRichtlinie(a);
    EXPECT_NE(richtlinie.find("default-src 'none'"), std::string::npos);
    // The policy must carry the page's own nonce, or the browser refuses to run the script.
    EXPECT_NE(richtlinie.find("script-src 'nonce-" + a + "'"), std::string::npos);
    EXPECT_NE(richtlinie.find("connect-src 'self'"), std::string::npos);
}

}  // namespace
}  // namespace pluvik::http
