// SPDX-License-Identifier: MIT
#include "wake/SendWakeFrame.h"

#include <exception>
#include <string>

#include "wake/BroadcastDatagramSeam.h"
#include "wake/FailureLine.h"
#include "wake/MacNotation.h"

namespace vekkar {

WakeOutcome SendWakeFrame(std::string_view macText) noexcept {
    if (macText.empty()) return WakeOutcome::NothingToSend;
    std::string reason;
    try {
        // Built before any socket exists: a short text fails with none.
        const WakeFrame frame = FrameForMacText(macText);
        BroadcastDatagram(frame.bytes, kWakePort);
        return WakeOutcome::Sent;
    } catch (const std::exception& failure) {
        // The socket is closed by now, so it can never be the one on fd 1.
        try {
            reason = failure.what();
        } catch (...) {
        }
    } catch (...) {
    }
    WriteFailureLine(reason);
    return WakeOutcome::Failed;
}

}  // namespace vekkar
