#pragma once
// A real Mosquitto broker for the MQTT tests: its configuration and persistence in a scratch folder, listening on
// 127.0.0.1 only at a free port, which it keeps when stopped and started again (a broker outage).

#include <string>

#include "support/temp_dir.h"

namespace tribolog::test {

class MosquittoBroker {
public:
    struct Options {
        // Only TLS, with a certificate of its own for the name "localhost" (CertFile(), which is also the authority
        // that signed it).
        bool tls = false;
        // Only this user with this password.
        std::string user, password;
    };
    // Starts the broker; Running() tells whether it came up.
    MosquittoBroker() : MosquittoBroker(Options{}) {}
    explicit MosquittoBroker(const Options& options);
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    bool Running() const { return pid_ > 0; }
    int Port() const { return port_; }
    std::string Url() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }
    std::string CertFile() const { return dir_.File("broker.crt"); }
    // What it logged (every packet, over all its runs).
    std::string Log() const;
    // Stops it (its sessions and queued messages saved), and starts it again on the same port.
    void Stop();
    bool Start();

private:
    TempDir dir_;
    Options options_;
    int port_ = 0;
    int pid_ = -1;
};

}  // namespace tribolog::test
