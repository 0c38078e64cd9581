// SPDX-License-Identifier: MIT
#pragma once
// The windows' contrast rule (window/LinkColour.h) over Qt's colours, for
// the Qt window's tests.

#include <QColor>

#include "window/LinkColour.h"

namespace vekkar::test_support {

inline double ContrastRatio(const QColor& a, const QColor& b) {
    return vekkar::ContrastRatio({a.red(), a.green(), a.blue()}, {b.red(), b.green(), b.blue()});
}

}  // namespace vekkar::test_support
