// A host resolves the descriptor classes' inline members in the plug-in library, so each one is
// emitted (and, by the classes' default visibility, exported) here.
#include "quor/common/plugin.h"

namespace {

using namespace quor::common;

// NOLINTNEXTLINE(bugprone-macro-parentheses): name is the declarator, not an expression.
#define PLUVIK_EXPORT_MITGLIED(name, ausdruck) [[gnu::used]] const auto name = (ausdruck)

// Taking a member's address counts as a use, which makes the compiler emit an inline function out
// of line. gnu::used keeps the constant although nothing reads it, and with it the reference to
// the function. An inline member added to these classes needs its own entry here, under a name not
// yet taken.
PLUVIK_EXPORT_MITGLIED(p1, &QuorPlugin::getVersion);
PLUVIK_EXPORT_MITGLIED(p2, &QuorPlugin::getSharedLib);
PLUVIK_EXPORT_MITGLIED(p3, &QuorPlugin::getStatus);
PLUVIK_EXPORT_MITGLIED(p4, &QuorPlugin::isResident);
PLUVIK_EXPORT_MITGLIED(p5, &QuorPlugin::getName);
PLUVIK_EXPORT_MITGLIED(p6, &QuorPlugin::getProduktVersion);
PLUVIK_EXPORT_MITGLIED(p7, &QuorPlugin::getFileVersion);
PLUVIK_EXPORT_MITGLIED(p8, &QuorPlugin::getOnLoadFuncName);
PLUVIK_EXPORT_MITGLIED(p9, &QuorPlugin::getOnUnloadFuncName);
// An overloaded operator= has no single address for auto to deduce a type from; the cast selects
// the copy assignment.
PLUVIK_EXPORT_MITGLIED(p10, static_cast<QuorPlugin& (QuorPlugin::*)(const QuorPlugin&)>(&QuorPlugin::operator=));
PLUVIK_EXPORT_MITGLIED(v1, &QuorPluginV1::listeErweiterungenTypen);
PLUVIK_EXPORT_MITGLIED(v2, static_cast<QuorPluginV1& (QuorPluginV1::*)(const QuorPluginV1&)>(&QuorPluginV1::operator=));
// Without a cast, auto takes over the member's exact type, so a changed signature needs no edit
// here.
PLUVIK_EXPORT_MITGLIED(e1, &QuorErweiterung::getTyp);
PLUVIK_EXPORT_MITGLIED(e2, &QuorErweiterung::getPlugin);
PLUVIK_EXPORT_MITGLIED(e3, &QuorErweiterung::getAbhaengigkeiten);
PLUVIK_EXPORT_MITGLIED(e4, &QuorErweiterung::hatAbhaengigkeit);
PLUVIK_EXPORT_MITGLIED(e5, &QuorErweiterung::istFlagGesetzt);
PLUVIK_EXPORT_MITGLIED(e6, &QuorErweiterung::needsCleanup);
PLUVIK_EXPORT_MITGLIED(e7, &QuorErweiterung::istThreadSafe);
PLUVIK_EXPORT_MITGLIED(s1, &QuorServiceErweiterung::getServiceFactoryName);
PLUVIK_EXPORT_MITGLIED(u1, &QuorUaVzServiceErweiterung::getUnterfallArten);
PLUVIK_EXPORT_MITGLIED(u2, &QuorUaVzServiceErweiterung::getVeranlagungszeitraumUnterfallartMap);
PLUVIK_EXPORT_MITGLIED(u3, &QuorUaVzServiceErweiterung::getVeranlagungszeitraeumeFuerUnterfallArt);
PLUVIK_EXPORT_MITGLIED(w1, &QuorValidierungsServiceErweiterung::getVorbedingungen);
PLUVIK_EXPORT_MITGLIED(w2, &QuorValidierungsServiceErweiterung::getNachbedingungen);
PLUVIK_EXPORT_MITGLIED(a1, &Abhaengigkeit::getTyp);
// This form compiles only while operator== has a single overload in the class; a second one would
// call for a cast, as with operator=.
PLUVIK_EXPORT_MITGLIED(a2, &Abhaengigkeit::operator==);
PLUVIK_EXPORT_MITGLIED(a3,
                       static_cast<Abhaengigkeit& (Abhaengigkeit::*)(const Abhaengigkeit&)>(&Abhaengigkeit::operator=));
PLUVIK_EXPORT_MITGLIED(b1, &Bedingung::getTyp);
PLUVIK_EXPORT_MITGLIED(b2, static_cast<Bedingung& (Bedingung::*)(const Bedingung&)>(&Bedingung::operator=));
PLUVIK_EXPORT_MITGLIED(x1, &PluginInitException::what);
// The cast must match the declared signature, return type included. If the class changes it, the
// build stops here instead of the library losing the symbol unnoticed.
PLUVIK_EXPORT_MITGLIED(x2, static_cast<PluginInitException& (PluginInitException::*)(const PluginInitException&)>(
                               &PluginInitException::operator=));

#undef PLUVIK_EXPORT_MITGLIED

}  // namespace
