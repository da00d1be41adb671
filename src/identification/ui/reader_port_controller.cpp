#include "identification/ui/reader_port_controller.h"

#include "base/serial_port.h"
#include "station/station_context.h"

namespace tribolog {

ReaderPortController::ReaderPortController(StationContext& station, SerialPort* proxComm, QTimer* burstTimer,
                                           ReaderHooks hooks, QObject* parent)
    : QObject(parent),
      config_(station.config),
      proxComm_(proxComm),
      burstTimer_(burstTimer),
      reader_(station, std::move(hooks)) {
    if (burstTimer_) connect(burstTimer_, &QTimer::timeout, this, &ReaderPortController::BurstTimer_Timer);
}

ReaderPortController::~ReaderPortController() {
    // The port outlives this object and its handler captures this, so the handler is removed
    // before closing.
    if (proxComm_) {
        proxComm_->SetReceiveHandler(nullptr);
        proxComm_->Close();
    }
    if (burstTimer_) burstTimer_->stop();
}

void ReaderPortController::OpenReaderPort() {
    if (!proxComm_) return;
    const ReaderKind kind = config_.BarCodeFlag;
    if (burstTimer_) burstTimer_->stop();
    proxComm_->SetReceiveHandler(nullptr);
    proxComm_->Close();
    reader_.SetKind(kind);
    const ReaderLineSettings line = ReaderLineSettingsFor(kind);
    if (line.settings.empty()) return;

    proxComm_->SetPortNumber(config_.ProximityComport);
    proxComm_->SetDiscardNulls(line.discardNulls);
    if (!proxComm_->SetSettings(line.settings) || !proxComm_->Open()) return;
    proxComm_->DiscardInput();
    proxComm_->ReadAll();
    reader_.ClearReaderBuffer();
    proxComm_->SetReceiveHandler([this] { ProxComm_Receive(); });
}

void ReaderPortController::ProxComm_Receive() {
    const std::string bytes = reader_.ReadsOnReceive() ? proxComm_->ReadAll() : std::string();
    const int interval = reader_.Receive(bytes);
    // Started only when not already running, so one burst gives exactly one decode.
    if (interval > 0 && burstTimer_ && !burstTimer_->isActive()) {
        burstTimer_->setInterval(interval);
        burstTimer_->start();
    }
}

void ReaderPortController::BurstTimer_Timer() {
    if (burstTimer_) burstTimer_->stop();
    std::string burst;
    if (!reader_.ReadsOnReceive() && proxComm_) {
        burst = proxComm_->ReadAll();
        // Whatever follows the burst is dropped by closing and reopening the port.
        proxComm_->Close();
        if (proxComm_->Open()) proxComm_->DiscardInput();
    }
    reader_.BurstTimerFired(burst);
}

}  // namespace tribolog
