#include "wake/SendWakeFrame.h"

#include <string>

#include "wake/FailureLine.h"
#include "wake/MacNotation.h"
#include "wake/UdpClient.h"
#include "wake/WakeFrame.h"

namespace vekkar {

WakeOutcome SendWakeFrame(std::string_view macText) noexcept {
    if (macText.empty()) return WakeOutcome::NothingToSend;
    try {
        const auto notation = RecogniseMacNotation(macText);
        // Built before any client exists: a short text fails with no socket.
        const WakeFrame frame = BuildWakeFrame(notation ? std::string_view(*notation) : macText);

        UdpClient client;
        client.SetBroadcastEnabled(true);
        client.SetHost(std::string(kWakeHost));
        client.SetPort(kWakePort);
        client.SendBuffer(frame.bytes);
        return WakeOutcome::Sent;
    } catch (...) {
        // The client is already gone here, so its socket cannot take fd 1.
    }
    WriteFailureLine();
    return WakeOutcome::Failed;
}

}  // namespace vekkar
