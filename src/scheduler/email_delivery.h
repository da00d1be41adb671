#pragma once
// The scheduler's e-mail: a generated report to each address of its schedule line, as message text and/or
// attached .TXT and .CSV files as EmailAttachments chooses, split into several messages when the report is long;
// and the one-line notice after a job. A failed send comes back with the box text; the scheduler shows it and
// stops.

#include <string>
#include <string_view>
#include <vector>

#include "scheduler/mail_transport.h"

namespace tribolog {

class Clock;
class DateFormats;

// The message text holds at most this much of the report.
inline constexpr size_t kMaxReportTextLength = 2000000;
inline constexpr const char* kReportTooLongNotice =
    " Remainder of report was too long to send.  This is the first 2000000 characters.  Please see attachment.";

// EmailAttachments bits.
inline constexpr int kAttachBody = 1;
inline constexpr int kAttachCsv = 2;
inline constexpr int kAttachTxt = 4;

// A schedule line's address of three characters or fewer ("no ") means no mail.
inline bool HasMailAddress(std::string_view addresses) {
    return addresses.size() > 3;
}
// Whether the EmailAttachments bits send the report in any form.
inline bool AttachesSomething(int emailAttachments) {
    return (emailAttachments & (kAttachBody | kAttachCsv | kAttachTxt)) != 0;
}

struct EmailDelivery {
    MailTransport& transport;
    const DateFormats& formats;
    const Clock& clock;
};

// The addresses of a list: split at each ";", the rest trimmed; a trailing ";" adds nothing, an empty address
// between two ";" stays (and is refused when sent).
std::vector<std::string> SplitAddressList(std::string_view list);

// The messages one address gets for a report (without the recipient): `reportText` is the message text already
// capped, `length` the report file's length capped at kMaxReportTextLength, `dateText` today's short date.
std::vector<MailMessage> ReportMessages(int emailAttachments, const std::string& txtPath, const std::string& csvPath,
                                        const std::string& reportText, size_t length, const std::string& dateText);

// SendEmailTo: mails the report files to every address of `addresses`, stopping at the first that fails. Lists of
// three characters or fewer ("no ") and EmailAttachments 0 send nothing. A failure's message is the station's own
// words followed by the reason the mail system gave.
Result<void> SendEmailTo(EmailDelivery& mail, int emailAttachments, const std::string& addresses,
                         const std::string& txtPath, const std::string& csvPath);
// SendEmailMsgTo: the notice message + " on " + date, as subject and text, to every address.
Result<void> SendEmailMsgTo(EmailDelivery& mail, const std::string& addresses, const std::string& message);

}  // namespace tribolog
