/* pluvik: checking trade-tax declarations (GewSt) from any language.
 *
 * A checker loads the plug-in once; each call checks one case document (JSON in UTF-8, the format
 * of `pluvik check`) and hands back the result as JSON text, exactly the line `pluvik check --json`
 * writes for that document as a file. Plain C; every text handed out is the caller's to free with
 * pluvik_freigeben. An open checker may be used from many threads at once. */
#ifndef PLUVIK_PLUVIK_H
#define PLUVIK_PLUVIK_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define PLUVIK_API __attribute__((visibility("default")))
#else
#define PLUVIK_API
#endif

/* Return codes of pluvik_pruefen and pluvik_pruefen_zeile. */
#define PLUVIK_BESTANDEN 0       /* the case passed */
#define PLUVIK_NICHT_BESTANDEN 1 /* the case did not pass: the result lists the reports */
#define PLUVIK_EINGABEFEHLER 2   /* the document cannot be used: the result says why */
#define PLUVIK_LEERZEILE 3       /* pluvik_pruefen_zeile only: a blank line, no result */
#define PLUVIK_AUFRUFFEHLER (-1) /* misuse (a NULL checker or out pointer, ...) or no memory */

typedef struct pluvik_pruefer pluvik_pruefer;

/* Opens a checker. optionen: NULL (all defaults) or a JSON object with any of
 *   "plugin"             path of the plug-in (default: libpluvik.so next to this library)
 *   "feldformate"        path of a field-format table replacing the bundled one (see below)
 *   "feldnamen"          path of a table of field labels, shown beside the keys as with
 *                        `pluvik check --feldnamen` (a malformed one: NULL, *fehler names line and column)
 *   "maxInput"           the largest document in bytes (default 67108864)
 *   "maxDepth"           how deep arrays and objects may nest (default 64, at most 1000)
 *   "maxFields"          the most fields of a case (default 100000)
 *   "maxValue"           the longest text, key, name or number in bytes (default 1048576)
 *   "maxLine"            pluvik_pruefen_zeile: the longest line in bytes (default 67108864)
 *   "datei"              what results name a document ("datei", default "-")
 *   "ignoreRegistration" true: also cases of a type or year the plug-in did not register
 *   "felder"             the fields a result echoes under "felder": "alle" (default), "geaendert"
 *                        (those the run added or changed) or "keine", as pluvik check --felder
 *   "abhilfeFuer"        the terms an error names its remedy in: "c" (default: these members),
 *                        "python" (the keywords of pluvik.Pruefer), "befehl" (pluvik check's options)
 * The field-format table holds for the whole process: every checker open at the same time works
 * with the same table (the bundled one when none is named); opening one with another table fails.
 * Returns NULL on failure with *fehler (when fehler is not NULL) set to a text naming the cause
 * (German, as every text of this library). */
PLUVIK_API pluvik_pruefer* pluvik_oeffnen(const char* optionen, char** fehler);

/* Checks one case document of laenge bytes (need not end in NUL). *ergebnis receives the result,
 * laenge bytes in *ergebnis_laenge (which may be NULL) plus a terminating NUL:
 *   0 or 1: the line of `pluvik check --json` for the document, newline included;
 *   2:      the error object every front end gives, and a newline: {"fehler", "art", "datei",
 *           "zeile", "spalte", "mitglied", "grund", "abhilfe"}; "fehler" is the command's whole line
 *           with the remedy in the terms of "abhilfeFuer", "art" the kind ("json", "inhalt",
 *           "grenze", "zuGross", "nichtRegistriert", "validierung"), "datei" the name, "mitglied"
 *           the member concerned, "zeile" and "spalte" the position, "grund" what is wrong,
 *           "abhilfe" the remedy (null where unknown or none);
 *   -1:     the same object with "art": "aufruf" when ergebnis is not NULL and memory allows. */
PLUVIK_API int pluvik_pruefen(pluvik_pruefer* p, const char* dokument, size_t laenge, char** ergebnis,
                              size_t* ergebnis_laenge);

/* Checks one line of JSON Lines as `pluvik check --jsonl` does: the line (without its newline) is
 * line number zeilennummer (from 1) of the input datei; the result is the command's result line
 * for it, with "quelle": "DATEI:ZEILE", also for a line that cannot be used (2). A blank line
 * gives PLUVIK_LEERZEILE and no result (*ergebnis NULL). */
PLUVIK_API int pluvik_pruefen_zeile(pluvik_pruefer* p, const char* zeile, size_t laenge, const char* datei,
                                    uint64_t zeilennummer, char** ergebnis, size_t* ergebnis_laenge);

/* Checks anzahl documents (dokumente[i] of laengen[i] bytes) on up to threads threads at once (0:
 * the cores this process may use, at most 4096), without a call per document. codes[i] receives what
 * pluvik_pruefen returns for document i; *ergebnisse one text holding the results one after the
 * other in order, ergebnis_laengen[i] bytes each (so document i's result starts after the lengths
 * before it), and a NUL at the end. Returns 0, or -1 on misuse or no memory (then with the text
 * of pluvik_pruefen's -1 in *ergebnisse when it is not NULL). */
PLUVIK_API int pluvik_pruefen_viele(pluvik_pruefer* p, const char* const* dokumente, const size_t* laengen,
                                    size_t anzahl, unsigned threads, int* codes, char** ergebnisse,
                                    size_t* ergebnis_laengen);

/* Frees a text handed out by this library; NULL is fine. */
PLUVIK_API void pluvik_freigeben(char* text);

/* Closes a checker once no thread uses it any more; NULL is fine. */
PLUVIK_API void pluvik_schliessen(pluvik_pruefer* p);

/* The version of this library, "MAJOR.MINOR.PATCH". */
PLUVIK_API const char* pluvik_version(void);

#ifdef __cplusplus
}
#endif

#endif
