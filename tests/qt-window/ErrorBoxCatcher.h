// SPDX-License-Identifier: MIT
#pragma once
// Stands in for the error box while it lives: every box the window would
// show is kept, as if closed with OK at once.

#include "qt-window/ErrorBox.h"

namespace vekkar::test_support {

using SeenBox = ErrorBoxContent;

class ErrorBoxCatcher {
public:
    ErrorBoxCatcher() {
        SetErrorBoxStandIn([this](const ErrorBoxContent& box) { seen.push_back(box); });
    }
    ~ErrorBoxCatcher() { SetErrorBoxStandIn({}); }
    ErrorBoxCatcher(const ErrorBoxCatcher&) = delete;
    ErrorBoxCatcher& operator=(const ErrorBoxCatcher&) = delete;

    QList<SeenBox> seen;
};

}  // namespace vekkar::test_support
