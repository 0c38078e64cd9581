// SPDX-License-Identifier: MIT
#include "wake/SendWakeFrame.h"

#include <exception>

#include "base/DiagnosticLine.h"
#include "wake/BroadcastDatagramSeam.h"
#include "wake/FailureLine.h"
#include "wake/MacNotation.h"

namespace vekkar {

WakeOutcome SendWakeFrame(std::string_view macText, std::string& reason) noexcept {
    if (macText.empty()) return WakeOutcome::NothingToSend;
    try {
        reason.clear();
        // Built before any socket exists: a short text fails with none.
        const WakeFrame frame = FrameForMacText(macText);
        const BroadcastReport report = BroadcastDatagram(frame.bytes, kWakePort);
        if (report.taken) {
            try {
                if (!report.routeUnknown.empty()) WriteDiagnosticLine("wake-up", report.routeUnknown);
                for (const Refusal& refusal : report.refused) {
                    WriteDiagnosticLine(refusal.link.empty() ? "wake-up" : "wake-up on " + refusal.link, refusal.why);
                }
            } catch (...) {
                // No memory for a line: the wake-up is sent all the same.
            }
            return WakeOutcome::Sent;
        }
        reason = FailureReason(report);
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
