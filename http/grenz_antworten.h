#pragma once

#include <cstddef>
#include <string>

#include "http/anfrage_bearbeitung.h"
#include "http/dienst_optionen.h"

// What the service answers when a limit of its own stops a request while it is read: a deadline, a
// minimum rate, the slots, the room for bodies. Each text names the option that sets the limit.
namespace pluvik::http {

// Where a request was when its deadline ran out.
enum class LeseStelle { kopf, dokument, stapel };

// 408: the header by --header-timeout, a check's body by --body-timeout, a batch's body slower than
// --min-body-rate; the connection closes.
Antwort zeitUeberschritten(LeseStelle stelle, const DienstOptionen& optionen);

// 503 with Retry-After past --max-in-flight.
Antwort ohnePruefPlatz(const DienstOptionen& optionen);

// 503 with Retry-After when a new body finds no room within --max-body-memory; the connection closes,
// since the body is left unread.
Antwort ohneKoerperSpeicher(const DienstOptionen& optionen);

// The last line of a batch whose answer had begun when the limit stopped it, the error object led
// by "quelle": name, naming the last line that has its result (nach): the client sends the rest
// again.
std::string stapelZuLangsamZeile(const std::string& name, std::size_t nach, const DienstOptionen& optionen);
std::string stapelOhneSpeicherZeile(const std::string& name, std::size_t nach, const DienstOptionen& optionen);
std::string stapelOhnePruefPlatzZeile(const std::string& name, std::size_t nach, const DienstOptionen& optionen);

// "60", "0.5": seconds as options are given.
std::string sekundenText(double sekunden);

}  // namespace pluvik::http
