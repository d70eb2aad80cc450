/*
 * Adds a numeric error code to std::exception and owns the message text, so throwers may pass a
 * temporary string.
 */
#pragma once

#include <exception>
#include <string>

#include "quor/export.h"

namespace quor::exception {

class QUOR_API QuorException : public std::exception {
public:
    QuorException(long fehlercode, std::string meldung);
    ~QuorException() override;
    const char* what() const noexcept override;
    long getFehlercode() const noexcept { return fehlercode_; }

private:
    long fehlercode_;
    std::string meldung_;
};

}  // namespace quor::exception
