/*
 * Passes the command line to pluvikHaupt and returns its result as exit code.
 */
#include "cli/befehle.h"

int main(int argc, char** argv) { return pluvik::cli::pluvikHaupt(argc, argv); }
