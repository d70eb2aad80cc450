#pragma once

// Everything the host platform declares is visible across shared-library borders, also when the
// including library builds with hidden default visibility.
#define QUOR_API __attribute__((visibility("default")))
