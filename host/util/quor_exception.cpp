/*
 * Stores the code and message of an exception.
 */
#include "quor/exception/quor_exception.h"

#include <utility>

namespace quor::exception {

QuorException::QuorException(long fehlercode, std::string meldung)
    : fehlercode_(fehlercode), meldung_(std::move(meldung)) {}

QuorException::~QuorException() = default;

// The pointer refers to meldung_ and is valid only while this exception lives.
const char* QuorException::what() const noexcept { return meldung_.c_str(); }

}  // namespace quor::exception
