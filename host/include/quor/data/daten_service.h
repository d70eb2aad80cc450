#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quor/data/feld_schluessel.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"
#include "quor/export.h"

namespace quor::data {

class QUOR_API FeldFormat {
public:
    FeldFormat() = default;
    explicit FeldFormat(char buchstabe) : buchstabe_(buchstabe) {}
    char get() const { return buchstabe_; }

private:
    char buchstabe_ = ' ';
};

class QUOR_API KennzahlMetaInformation {
public:
    const FeldFormat& getFeldFormat() const { return format_; }
    bool behaeltFuehrendeNullen() const { return behaeltNullen_; }
    void setze(FeldFormat format, bool behaeltNullen) {
        format_ = format;
        behaeltNullen_ = behaeltNullen;
    }

private:
    FeldFormat format_;
    bool behaeltNullen_ = false;
};

// A malformed field-format table; the text names the source and the line.
class QUOR_API FeldformatFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Format letter and leading-zero flag per Feldkennung, read from TSV lines
// "Feldkennung<TAB>letter<TAB>0|1"; blank lines and lines starting with "#" are skipped.
class QUOR_API FeldformatTabelle {
public:
    struct Eintrag {
        char buchstabe;
        bool behaeltFuehrendeNullen;
        bool operator==(const Eintrag&) const = default;
    };

    static FeldformatTabelle lese(std::istream& eingabe, const std::string& quelle);
    static FeldformatTabelle leseText(std::string_view text, const std::string& quelle);
    // The table bundled for the trade-tax form.
    static const FeldformatTabelle& standard();

    const Eintrag* finde(std::string_view feldkennung) const;
    std::size_t size() const { return eintraege_.size(); }
    // Every Feldkennung of the table, ascending.
    std::vector<std::string> feldkennungen() const;
    // The same entries, whatever the order of the lines they were read from.
    bool operator==(const FeldformatTabelle& andere) const { return eintraege_ == andere.eintraege_; }

private:
    // A seven-character Feldkennung, as nearly every one is, by its bytes read as one number (the
    // data service looks one up for every field a report names).
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            if (text.size() != 7) return std::hash<std::string_view>{}(text);
            std::uint32_t vorne = 0;
            std::uint32_t hinten = 0;
            std::memcpy(&vorne, text.data(), 4);
            std::memcpy(&hinten, text.data() + 3, 4);
            const std::uint64_t zahl = vorne | (std::uint64_t{hinten} << 24);
            return static_cast<std::size_t>((zahl * 0x9E3779B97F4A7C15ULL) >> 16);
        }
    };
    std::unordered_map<std::string, Eintrag, TextHash, std::equal_to<>> eintraege_;
};

// Host side: the table the data services answer from (the bundled one until set; null: the bundled
// one again). A table once set is kept until the process ends, once per content, so that services
// made before the next setting go on answering from it.
QUOR_API void setzeFeldformatTabelle(std::shared_ptr<const FeldformatTabelle> tabelle);

// Field data of one case type and period.
class QUOR_API QuorUfaVzDatenService {
public:
    explicit QuorUfaVzDatenService(std::shared_ptr<const FeldformatTabelle> tabelle);
    virtual ~QuorUfaVzDatenService();
    // True when the field is known; then the information is filled in.
    virtual bool getKennzahlMetaInformation(const FeldSchluessel& schluessel, KennzahlMetaInformation& info) const;

private:
    std::shared_ptr<const FeldformatTabelle> tabelle_;
};

// A new data service the caller deletes, or null.
QUOR_API QuorUfaVzDatenService* getUfaVzDatenService(const Unterfallart& unterfallart,
                                                     const Veranlagungszeitraum& zeitraum);

}  // namespace quor::data
