/*
 * Gives format errors one fixed code, which handlers catching the base class can still read
 * through getFehlercode.
 */
#pragma once

#include <string>

#include "quor/exception/quor_exception.h"

namespace quor::exception {

class InvalidFormatException : public QuorException {
public:
    static constexpr long fehlercode = 610001002;
    explicit InvalidFormatException(const std::string& meldung) : QuorException(fehlercode, meldung) {}
};

}  // namespace quor::exception
