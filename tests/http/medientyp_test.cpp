/*
 * Checks the reading of two request headers: whether a Content-Type names a given media type, and
 * whether an Accept header prefers HTML to JSON.
 */
#include "http/medientyp.h"

#include <gtest/gtest.h>

#include <string>

namespace pluvik::http {
namespace {

TEST(Medientyp, ContentTypeMitUndOhneParameter) {
    struct Fall {
        std::string wert;
        bool istJson;
    };
    // The name must match whole, apart from case and outer blanks. A charset other than UTF-8
    // makes the answer false even though the type itself fits.
    const Fall faelle[] = {
        {"application/json", true},
        {"Application/JSON", true},
        {" application/json ; charset=utf-8", true},
        {"application/json; charset=\"UTF-8\"", true},
        {"application/json;charset=utf8", true},
        {"application/json; charset=iso-8859-1", false},
        {"\tAPPLICATION/json\t", true},
        {"application/json;", true},
        {"application/jsonx", false},
        {"application/jso", false},
        {"text/json", false},
        {"application/x-www-form-urlencoded", false},
        {"", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wert);
        EXPECT_EQ(istMedienTyp(f.wert, "application/json"), f.istJson);
    }
    // medienTyp returns the bare type: parameters and blanks cut off, letters lowered.
    EXPECT_EQ(medienTyp(" Application/X-NDJSON;charset=utf-8"), "application/x-ndjson");
}

TEST(Medientyp, HtmlNurWennAcceptEsVorJsonWill) {
    struct Fall {
        std::string accept;
        bool html;
    };
    const Fall faelle[] = {
        {"", false},
        {"*/*", false},
        {"application/json", false},
        {"text/html", true},
        {"text/html, application/json", true},
        {"application/json, text/html", false},
        {"text/html;q=0.5, application/json", false},
        {"application/json;q=0.4, text/html", true},
        {"text/html, */*", true},
        {"text/html;q=0.8, */*;q=0.9", false},
        // What a browser sends for a page.
        {"text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8", true},
        {"text/html;q=0", false},
        {"text/html;q=0.000, */*", false},
        {"text/html;q=abc", false},
        {"application/*, text/html", true},
        {"text/*", true},
        {"text/plain", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.accept);
        EXPECT_EQ(willHtml(f.accept), f.html);
    }
}

}  // namespace
}  // namespace pluvik::http
