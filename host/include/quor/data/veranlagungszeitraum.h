/*
 * Turns a number and a format text into year, month, day and period code. Parsing happens once, in
 * the constructor, which records a format mismatch instead of throwing it, so callers must ask
 * hatFormatFehler before relying on the getters.
 */
#pragma once

#include <string>

namespace quor::data {

// The assessment period: a number read against a format text such as "YYYY" or "YYYYMM".
class Veranlagungszeitraum {
public:
    enum Art { ungeparst = -1, ganzesJahr = 0, tag = 1, monat = 2, zeitraumCode = 3 };

    Veranlagungszeitraum(long nummer, const std::string& format);
    Veranlagungszeitraum(const Veranlagungszeitraum& anderer);
    Veranlagungszeitraum& operator=(const Veranlagungszeitraum& anderer);
    virtual ~Veranlagungszeitraum();

    int getArt() const { return art_; }
    int getJahr() const { return jahr_; }
    int getMonat() const { return monat_; }
    int getTag() const { return tag_; }
    int getZeitraumCode() const { return zeitraumCode_; }
    const std::string& getText() const { return text_; }
    bool hatFormatFehler() const { return formatFehler_ != 0; }

private:
    void parse(const std::string& wert, const std::string& format);

    int reserviert_ = 0;
    int art_ = ungeparst;
    int jahr_ = 0;
    int monat_ = 0;
    int tag_ = 0;
    // Remains -1 for a whole year and after a failed parse.
    int zeitraumCode_ = -1;
    std::string text_;
    int formatFehler_ = 0;
};

}  // namespace quor::data
