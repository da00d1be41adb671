#include "identification/ui/reader_port_controller.h"

#include "base/serial_port.h"
#include "station/station_context.h"

namespace tribolog {

ReaderPortController::ReaderPortController(StationContext& station, SerialPort* proxComm, QTimer* timer1,
                                           ReaderHooks hooks, QObject* parent)
    : QObject(parent), station_(station), proxComm_(proxComm), timer1_(timer1), reader_(station, std::move(hooks)) {
    if (timer1_) connect(timer1_, &QTimer::timeout, this, &ReaderPortController::Timer1_Timer);
}

ReaderPortController::~ReaderPortController() {
    if (proxComm_) {
        proxComm_->SetReceiveHandler(nullptr);
        proxComm_->Close();
    }
    if (timer1_) timer1_->stop();
}

void ReaderPortController::OpenReaderPort() {
    if (!proxComm_) return;
    const int kind = station_.config.BarCodeFlag;
    if (timer1_) timer1_->stop();
    proxComm_->SetReceiveHandler(nullptr);
    proxComm_->Close();
    reader_.SetKind(kind);
    const ReaderLineSettings line = ReaderLineSettingsFor(kind);
    if (line.settings.empty()) return;

    proxComm_->SetPortNumber(station_.config.ProximityComport);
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
    if (interval > 0 && timer1_ && !timer1_->isActive()) {
        timer1_->setInterval(interval);
        timer1_->start();
    }
}

void ReaderPortController::Timer1_Timer() {
    if (timer1_) timer1_->stop();
    std::string burst;
    if (reader_.Kind() == 5 && proxComm_) {
        burst = proxComm_->ReadAll();
        // Whatever follows the burst is dropped by closing and reopening the port.
        proxComm_->Close();
        if (proxComm_->Open()) proxComm_->DiscardInput();
    }
    reader_.Timer1Fired(burst);
}

} // namespace tribolog
