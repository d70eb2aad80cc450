#pragma once

#include <functional>
#include <string>

#include "quor/export.h"

namespace quor::common {

QUOR_API int initDialog(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
                        const std::string& t5, const std::string& t6, const std::string& t7, const std::string& t8,
                        const std::string& t9, const std::string& t10, short n1, short n2);
QUOR_API int updateDialog(const std::string& titel, const std::string& t2, const std::string& t3, const std::string& t4,
                          const std::string& t5, const std::string& t6, const std::string& t7, const std::string& t8,
                          const std::string& statusLabel, const std::string& statusText, short prozent, short maximum);
QUOR_API int closeDialog();

// Host side: where the dialog shows itself. One line per call, handed over one at a time:
//   "Dialog init"
//   "Dialog update <titel> | <statusLabel> <statusText> | <prozent>/<maximum>"
//   "Dialog close"
// Without a display the calls do nothing but answer 0. The display must not call the dialog.
using DialogAnzeige = std::function<void(const std::string& zeile)>;
QUOR_API void setzeDialogAnzeige(DialogAnzeige anzeige);

}  // namespace quor::common
