#include "quor/service/validierungs_service.h"

// The plug-in carries the base class's special members and its virtual table.
namespace quor::service {

ValidierungsService::ValidierungsService() = default;
ValidierungsService::ValidierungsService(const ValidierungsService& anderer) = default;
ValidierungsService& ValidierungsService::operator=(const ValidierungsService& anderer) = default;
ValidierungsService::~ValidierungsService() = default;

}  // namespace quor::service
