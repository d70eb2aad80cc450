#pragma once

// A stop asked for from outside the batch (SIGTERM, SIGINT): the batch reads no more input,
// finishes and writes the cases it has read, and ends. Process-wide, as signals are.
namespace pluvik::stapel {

// Makes the wake-up descriptor, so that anhalten may be called from a signal handler afterwards.
// Throws std::system_error when the system has no descriptor left.
void bereiteAnhaltenVor();

// Asks for the stop; safe in a signal handler. signal: what asked for it (not 0).
void anhalten(int signal) noexcept;

// The signal that asked for the stop; 0 while none did.
int angehalten() noexcept;

// Readable from the stop on, so that a reader waiting for input wakes; -1 before
// bereiteAnhaltenVor.
int anhaltenFd() noexcept;

// No stop asked for any more (for a run after a stopped one, and for tests).
void anhaltenZuruecksetzen() noexcept;

}  // namespace pluvik::stapel
