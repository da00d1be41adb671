#pragma once
// A real SMTP server on loopback (aiosmtpd, smtp_sink.py) for the mail tests, and the messages it received,
// decoded by Python's email package.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scheduler/smtp_settings.h"
#include "support/python_peer.h"

namespace tribolog::test {

struct ReceivedMail {
    std::string from;
    std::string to;
    std::string subject;
    std::string headers;
    bool tls = false;  // sent after STARTTLS
    std::string body;
    std::vector<std::pair<std::string, std::string>> attachments;  // file name, decoded content
};

class SmtpSink {
public:
    // Starts the server; Running() tells whether it came up. With a certificate and its key (PEM files) it offers
    // STARTTLS.
    SmtpSink();
    SmtpSink(const std::string& certificateFile, const std::string& keyFile);
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    // Settings that send to this server.
    SmtpSettings Settings() const;
    // Every message received so far, in order; Clear forgets them.
    std::vector<ReceivedMail> Received() const;
    void Clear() const;

private:
    std::string folder_;
    std::unique_ptr<PythonPeer> peer_;
    int port_ = 0;
};

}  // namespace tribolog::test
