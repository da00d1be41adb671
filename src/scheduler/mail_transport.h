#pragma once
// One outgoing e-mail and the transport that hands it to the mail system. Each Send is a whole session of its
// own: connect, sign on, send, sign off.

#include <string>
#include <vector>

#include "base/result.h"

namespace tribolog {

struct MailMessage {
    std::string to;                        // one address
    std::string subject;                   // Windows-1252 text
    std::string text;                      // the message text, Windows-1252
    std::vector<std::string> attachments;  // file paths, attached in this order
    bool operator==(const MailMessage&) const = default;
};

class MailTransport {
public:
    virtual ~MailTransport() = default;
    // Sends one message; a failure says why (never with a password in it).
    virtual Result<void> Send(const MailMessage& message) = 0;
};

}  // namespace tribolog
