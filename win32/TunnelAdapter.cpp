// SPDX-License-Identifier: MIT
#include "win32/TunnelAdapter.h"

#include <string_view>

namespace vekkar {

bool IsTunnelAdapter(const MIB_IF_ROW2& row) noexcept {
    constexpr std::wstring_view kTapWindows = L"TAP-Windows Adapter";
    return row.TunnelType != TUNNEL_TYPE_NONE || row.MediaType == NdisMediumIP ||
           std::wstring_view(row.Description).starts_with(kTapWindows);
}

}  // namespace vekkar
