#pragma once

#include "quor/export.h"

namespace quor::common {

// The host's settings as a run sees them.
class QUOR_API Einstellungen {
public:
    Einstellungen();
    // True unless the host enabled the progress dialog.
    bool basisNoMessageboxes() const { return keineDialoge_; }

    // Host side: allows or forbids the dialog for runs that construct settings afterwards.
    static void setzeDialogErlaubt(bool erlaubt);

private:
    bool keineDialoge_;
};

}  // namespace quor::common
