#pragma once
// The badge reader port ProxComm and Timer1 of the main window, driving the reader flows (BadgeReader): opens the
// port for the configured reader kind, reads on receive events, collects kind-3 and kind-5 bursts with that timer.

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "identification/reader_flows.h"

namespace tribolog {

class SerialPort;
struct StationConfig;
struct StationContext;

class ReaderPortController : public QObject {
    Q_OBJECT
public:
    // `proxComm` belongs to the caller and outlives this object; `burstTimer` is the main window's Timer1 (this
    // object takes over its timeout while it lives).
    ReaderPortController(StationContext& station, SerialPort* proxComm, QTimer* burstTimer, ReaderHooks hooks,
                         QObject* parent = nullptr);
    ~ReaderPortController() override;

    // OpenReaderPort: (re)opens ProxComm for the reader-port kinds (2 to 5) with the kind's line settings, drops what
    // was waiting and empties ReaderBuffer. A port that cannot be opened stays closed without a message.
    void OpenReaderPort();

    BadgeReader& Reader() { return reader_; }

private:
    void ProxComm_Receive();
    void BurstTimer_Timer();

    const StationConfig& config_;  // the reader kind and its port
    SerialPort* proxComm_;
    QPointer<QTimer> burstTimer_;
    BadgeReader reader_;
};

}  // namespace tribolog
