#pragma once
// MailTransport over SMTP with libcurl: one connection per message, STARTTLS when the server offers it (required
// when a password goes to another computer), the text as quoted-printable Windows-1252 and the files as base64
// attachments of a multipart message.

#include "scheduler/mail_transport.h"
#include "scheduler/smtp_settings.h"

namespace tribolog {

class SmtpTransport final : public MailTransport {
public:
    explicit SmtpTransport(SmtpSettings settings);
    Result<void> Send(const MailMessage& message) override;

private:
    SmtpSettings settings_;
};

// A header value as it may stand in a message: printable ASCII as it is, anything else as RFC 2047 encoded words.
std::string EncodeHeaderText(const std::string& cp1252);
// Whether an address can be handed to the server at all (not empty, no blanks, controls or angle brackets).
bool IsUsableAddress(const std::string& address);

}  // namespace tribolog
