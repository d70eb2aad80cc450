/*
 * Describes a plug-in to its host: a descriptor with name, versions and load status holds a list
 * of extensions, and an extension states which service it offers and under which conditions. Each
 * layer of the extension hierarchy adds one aspect, from type, flags and dependencies through the
 * factory name and the supported case types and periods to the conditions of a validation service.
 * The descriptor keeps copies of the extensions added to it, and an extension points back to its
 * plug-in without owning it. Because inline members are compiled into separate libraries, host and
 * plug-ins must agree on member order, object size and the order of virtual functions.
 */
#pragma once

#include <bitset>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"
#include "quor/export.h"

// The host's plug-in descriptor classes. Inline members are carried by each plug-in library;
// the others live in the host plug-in library.
namespace quor::common {

enum quor_plugin_version_t { QUOR_PLUGIN_VERSION_1 = 1 };
enum quor_plugin_status_t { QUOR_PLUGIN_UNGELADEN = 0, QUOR_PLUGIN_GELADEN = 1, QUOR_PLUGIN_INITIALISIERT = 2 };
enum tag_erweiterung_typ { ERWEITERUNG_UNBEKANNT = 0, ERWEITERUNG_VALIDIERUNGSSERVICE = 1 };
enum quor_plugin_abhaengigkeit_typ_t { ABHAENGIGKEIT_PLUGIN = 1, ABHAENGIGKEIT_SERVICE = 2 };
enum quor_plugin_bedingung_typ_t {
    BEDINGUNG_STEUERFALL_GELESEN = 1,
    BEDINGUNG_VORSATZ_GELESEN = 2,
    BEDINGUNG_KENNZAHLEN_GELESEN = 3,
};
// The values are bit positions in QuorErweiterung::flags_, not masks: FLAG_THREAD_SAFE is the
// second bit. A further flag also needs a wider bitset there.
enum quor_erweiterung_flag_t {
    FLAG_NEEDS_CLEANUP = 0,
    FLAG_THREAD_SAFE = 1,
    FLAG_RESERVIERT_2 = 2,
    FLAG_RESERVIERT_3 = 3,
    FLAG_RESERVIERT_4 = 4,
};

class SharedLib;

// Extensions hold dependencies by value in a list, so whatever a derived class adds is cut off
// when it is stored there.
class QUOR_API Abhaengigkeit {
public:
    explicit Abhaengigkeit(quor_plugin_abhaengigkeit_typ_t typ) : typ_(typ) {}
    Abhaengigkeit(const Abhaengigkeit&) = default;
    Abhaengigkeit& operator=(const Abhaengigkeit&) = default;
    virtual ~Abhaengigkeit() {}
    quor_plugin_abhaengigkeit_typ_t getTyp() const { return typ_; }
    // Compares the type alone; two dependencies of the same type count as equal.
    bool operator==(const Abhaengigkeit& andere) const { return typ_ == andere.typ_; }

private:
    quor_plugin_abhaengigkeit_typ_t typ_;
};

// Kept by value in the condition lists as well, so only the type survives being stored.
class QUOR_API Bedingung {
public:
    explicit Bedingung(const quor_plugin_bedingung_typ_t& typ) : typ_(typ) {}
    Bedingung(const Bedingung&) = default;
    Bedingung& operator=(const Bedingung&) = default;
    virtual ~Bedingung() {}
    quor_plugin_bedingung_typ_t getTyp() const { return typ_; }

private:
    quor_plugin_bedingung_typ_t typ_;
};

class QUOR_API PluginInitException : public std::exception {
public:
    enum quor_plugin_init_exception_t : int { UNGUELTIGER_AUFBAU = 1, INITIALISIERUNGS_FEHLER = 2, GENERELL = 3 };

    // The prefix becomes part of the stored text: GENERELL with "x" makes what() return "GENERELL:
    // x". praefix is static because it runs before the object is fully built.
    PluginInitException(quor_plugin_init_exception_t art, const std::string& text)
        : art_(art), meldung_(praefix(art) + text) {}
    PluginInitException(const PluginInitException&) = default;
    PluginInitException& operator=(const PluginInitException&) = default;
    ~PluginInitException() override {}
    // The pointer belongs to this exception and ends with it; copy the text to keep it longer.
    const char* what() const noexcept override { return meldung_.c_str(); }
    quor_plugin_init_exception_t getArt() const { return art_; }

private:
    static std::string praefix(quor_plugin_init_exception_t art) {
        switch (art) {
            case UNGUELTIGER_AUFBAU: return "UNGUELTIGER_AUFBAU: ";
            case INITIALISIERUNGS_FEHLER: return "INITIALISIERUNGS_FEHLER: ";
            case GENERELL: return "GENERELL: ";
        }
        // Reached for a number cast to the enum that matches none of its names; the text then
        // stands without a prefix.
        return "";
    }
    quor_plugin_init_exception_t art_;
    std::string meldung_;
};

class QuorPlugin;

// Base of the extensions. Copying goes through klone(), since the copy constructor is protected
// and would not know the derived kind.
class QUOR_API QuorErweiterung {
public:
    // Virtual, so that a copy from klone() can be deleted through this base. The plug-in itself is
    // left alone.
    virtual ~QuorErweiterung() {
        plugin_ = nullptr;
        abhaengigkeiten_.clear();
    }
    // A copy of the same kind, owned by the caller.
    virtual QuorErweiterung* klone() const = 0;

    tag_erweiterung_typ getTyp() const { return typ_; }
    QuorPlugin* getPlugin() const { return plugin_; }
    const std::list<Abhaengigkeit>& getAbhaengigkeiten() const { return abhaengigkeiten_; }
    // Linear search by type; without dependencies the answer is false.
    bool hatAbhaengigkeit(quor_plugin_abhaengigkeit_typ_t typ) const {
        for (const Abhaengigkeit& a : abhaengigkeiten_)
            if (a.getTyp() == typ) return true;
        return false;
    }
    bool istFlagGesetzt(quor_erweiterung_flag_t flag) const {
        // Cast to unsigned, a negative value becomes a huge one, so this single comparison rejects
        // both ends of the range.
        if (static_cast<unsigned>(flag) >= flags_.size()) throw std::out_of_range("invalid bitset<N> position");
        return flags_.test(static_cast<std::size_t>(flag));
    }
    // The position is a constant within the five bits, so unlike istFlagGesetzt this needs no
    // range check.
    bool needsCleanup() const { return flags_.test(FLAG_NEEDS_CLEANUP); }
    bool istThreadSafe() const { return flags_.test(FLAG_THREAD_SAFE); }

protected:
    explicit QuorErweiterung(tag_erweiterung_typ typ) : typ_(typ) {}
    // Takes over the plug-in pointer too, so a copy made this way names the same plug-in until
    // setPlugin changes it.
    QuorErweiterung(const QuorErweiterung&) = default;
    QuorErweiterung& operator=(const QuorErweiterung&) = default;
    void setPlugin(QuorPlugin* plugin) { plugin_ = plugin; }
    // Lets the descriptor reach the protected setPlugin.
    friend class QuorPluginV1;

private:
    // Private, so a derived class has to state its type through the other constructor.
    QuorErweiterung() : typ_(ERWEITERUNG_UNBEKANNT) {}

    tag_erweiterung_typ typ_;
    // Not owned; null until an extension is attached to a plug-in.
    QuorPlugin* plugin_ = nullptr;
    std::bitset<5> flags_;
    std::list<Abhaengigkeit> abhaengigkeiten_;
    // Takes part in the object layout shared between separately built libraries, as do the other
    // reserved members.
    [[maybe_unused]] std::int32_t reserviert_ = 0;
};

class QUOR_API QuorServiceErweiterung : public QuorErweiterung {
public:
    std::string getServiceFactoryName() const { return factoryName_; }
    void setServiceFactoryName(const std::string& name);

protected:
    explicit QuorServiceErweiterung(tag_erweiterung_typ typ) : QuorErweiterung(typ) {}
    QuorServiceErweiterung(const QuorServiceErweiterung&) = default;

private:
    std::map<std::string, std::string> eigenschaften_;
    std::string factoryName_;
    [[maybe_unused]] std::int32_t reserviert_ = 0;
};

using ZeitraumListe = std::list<data::Veranlagungszeitraum>;
using UnterfallartZeitraumMap = std::map<data::Unterfallart, ZeitraumListe>;

class QUOR_API QuorUaVzServiceErweiterung : public QuorServiceErweiterung {
public:
    virtual const std::set<data::Unterfallart>& getUnterfallArten() const { return unterfallarten_; }
    virtual const UnterfallartZeitraumMap& getVeranlagungszeitraumUnterfallartMap() const { return zeitraeume_; }
    // Null means the case type is not supported, which differs from a known type with an empty
    // list. The pointer leads into this object's map and must not outlive it.
    virtual const ZeitraumListe* getVeranlagungszeitraeumeFuerUnterfallArt(const data::Unterfallart& art) const {
        auto it = zeitraeume_.find(art);
        return it == zeitraeume_.end() ? nullptr : &it->second;
    }

protected:
    QuorUaVzServiceErweiterung(tag_erweiterung_typ typ, const UnterfallartZeitraumMap& zeitraeume)
        : QuorServiceErweiterung(typ), zeitraeume_(zeitraeume) {
        // The set is the key set of the map. Both are filled here and have no setter, so they stay
        // in step; code that changes one must change the other.
        for (const auto& eintrag : zeitraeume_) unterfallarten_.insert(eintrag.first);
    }
    QuorUaVzServiceErweiterung(const QuorUaVzServiceErweiterung&) = default;

private:
    std::set<data::Unterfallart> unterfallarten_;
    UnterfallartZeitraumMap zeitraeume_;
    [[maybe_unused]] std::int32_t reserviert_ = 0;
};

class QUOR_API QuorValidierungsServiceErweiterung : public QuorUaVzServiceErweiterung {
public:
    explicit QuorValidierungsServiceErweiterung(const UnterfallartZeitraumMap& zeitraeume);
    // Written out instead of defaulted, so a newly added member has to be considered in its
    // definition too.
    QuorValidierungsServiceErweiterung(const QuorValidierungsServiceErweiterung& andere);
    ~QuorValidierungsServiceErweiterung() override;
    // Returns a new object through the base pointer; the caller deletes it.
    QuorErweiterung* klone() const override;

    void addVorbedingung(const Bedingung& bedingung);
    const std::list<Bedingung>& getVorbedingungen() const { return vorbedingungen_; }
    const std::list<Bedingung>& getNachbedingungen() const { return nachbedingungen_; }

private:
    std::list<Bedingung> vorbedingungen_;
    std::list<Bedingung> nachbedingungen_;
    [[maybe_unused]] std::int32_t reserviert_ = 0;
};

// Abstract base: use counting, release and initialization are left to the concrete descriptor
// version, while the plain data lives here.
class QUOR_API QuorPlugin {
public:
    QuorPlugin();
    QuorPlugin(const QuorPlugin&) = default;
    QuorPlugin& operator=(const QuorPlugin&) = default;
    virtual ~QuorPlugin();
    virtual void notifyUse() = 0;
    virtual void release() = 0;
    virtual std::string toString() const;
    virtual bool initialize() = 0;

    quor_plugin_version_t getVersion() const { return version_; }
    SharedLib* getSharedLib() const { return sharedLib_; }
    quor_plugin_status_t getStatus() const { return status_; }
    bool isResident() const { return resident_; }
    std::string getName() const { return name_; }
    std::string getProduktVersion() const { return produktVersion_; }
    std::string getFileVersion() const { return fileVersion_; }
    std::string getOnLoadFuncName() const { return onLoadFuncName_; }
    std::string getOnUnloadFuncName() const { return onUnloadFuncName_; }

    void setProduktVersion(const std::string& version);
    void setFileVersion(const std::string& version);

protected:
    quor_plugin_version_t version_ = QUOR_PLUGIN_VERSION_1;
    // Copying a descriptor copies just this pointer, so both copies refer to the same library
    // object.
    SharedLib* sharedLib_ = nullptr;
    quor_plugin_status_t status_ = QUOR_PLUGIN_UNGELADEN;
    std::string produktVersion_;
    std::string fileVersion_;
    bool resident_ = false;
    std::int32_t reserviert1_ = 0;
    std::string onUnloadFuncName_;
    std::string onLoadFuncName_;
    std::string name_;
    std::int32_t reserviert2_ = 0;
};

// The descriptor a host hands to quor_plugin_initialize.
class QUOR_API QuorPluginV1 : public QuorPlugin {
public:
    explicit QuorPluginV1(std::string name = "");
    // Copies the shared pointers, not the extensions: both descriptors then hold the same
    // extension objects, and a change through one shows in the other.
    QuorPluginV1(const QuorPluginV1&) = default;
    QuorPluginV1& operator=(const QuorPluginV1&) = default;
    ~QuorPluginV1() override;
    void notifyUse() override;
    void release() override;

    const std::map<tag_erweiterung_typ, std::int32_t>& listeErweiterungenTypen() const { return typen_; }
    // Keeps a copy of the extension.
    void addErweiterung(const QuorErweiterung& erweiterung);
    // A caller that copies one of the shared pointers keeps that extension alive beyond the
    // descriptor, but not the plug-in its getPlugin() names.
    const std::vector<std::shared_ptr<QuorErweiterung>>& getErweiterungen() const { return erweiterungen_; }
    int getNutzungen() const { return nutzungen_; }

protected:
    // Protected here though public in QuorPlugin, so outside callers reach this and initialize()
    // through a base reference or pointer.
    std::string toString() const override;
    bool initialize() override;

private:
    std::map<tag_erweiterung_typ, std::int32_t> typen_;
    std::vector<std::shared_ptr<QuorErweiterung>> erweiterungen_;
    std::int32_t nutzungen_ = 0;
};

}  // namespace quor::common
