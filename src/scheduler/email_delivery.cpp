/*
 * Turns a finished report, or a one-line notice, into mail messages and sends them address by
 * address. For a report, the text file is read and capped, ReportMessages decides which messages
 * carry which parts, and SendAll fills in the recipient and hands each one to the transport. A
 * notice skips the building step and goes out as one short message. The first failed send ends the
 * whole call, and its reason travels back inside the Failure. Having nothing to send counts as
 * success.
 */
#include "scheduler/email_delivery.h"

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/text_util.h"

namespace tribolog {

namespace {

// The limit above which the parts of a report travel as separate messages, by how many parts are chosen.
size_t SplitLimit(int emailAttachments) {
    // Counts the chosen parts: bits 7 (body, CSV and TXT) give 3 and the lower limit of 330000,
    // while one or two parts give 1000000.
    int parts = 0;
    for (int bit : {kAttachBody, kAttachCsv, kAttachTxt}) {
        if (emailAttachments & bit) ++parts;
    }
    return parts == 3 ? 330000 : 1000000;
}

MailMessage Message(std::string subject, std::string text, std::vector<std::string> attachments = {}) {
    MailMessage m;
    m.subject = std::move(subject);
    m.text = std::move(text);
    m.attachments = std::move(attachments);
    return m;
}

// The reason goes under the box's own words, so the supervisor sees why without a terminal; the caller shows the
// whole once (a box, or standard error without a window) and Mail.log keeps it.
std::string WithReason(const std::string& text, const std::string& error) {
    return error.empty() ? text : text + "\r\n\r\n" + error;
}

// Sends the messages in order and stops at the first failure; those before it have already gone
// out. The loop variable is a copy, so the recipient can be set while the caller's list stays
// without one for the next address.
Result<void> SendAll(EmailDelivery& mail, const std::string& address, const std::vector<MailMessage>& messages) {
    for (MailMessage message : messages) {
        message.to = address;
        Result<void> sent = mail.transport.Send(message);
        if (!sent) return sent;
    }
    return {};
}

}  // namespace

std::vector<std::string> SplitAddressList(std::string_view list) {
    std::vector<std::string> addresses;
    std::string_view rest = list;
    while (!rest.empty()) {
        const size_t semicolon = rest.find(';');
        addresses.emplace_back(rest.substr(0, semicolon));
        rest = semicolon == std::string_view::npos ? std::string_view{} : TrimView(rest.substr(semicolon + 1));
    }
    return addresses;
}

std::vector<MailMessage> ReportMessages(int emailAttachments, const std::string& txtPath, const std::string& csvPath,
                                        const std::string& reportText, size_t length, const std::string& dateText) {
    const std::string forDate = txtPath + " for " + dateText;
    const std::string attached = forDate + " is attached";
    const MailMessage body = Message(forDate, reportText);
    const MailMessage csv = Message(csvPath + " for " + dateText + " is attached", "See attached .csv file", {csvPath});
    const MailMessage txt = Message(attached, "See attached .txt file", {txtPath});
    // The test is "greater than": with body and CSV (bits 3) a length of 1000000 still travels as
    // one message and 1000001 as two. A single chosen part gives one message whatever the length.
    const bool split = length > SplitLimit(emailAttachments);
    // The mask drops bits above the three known ones, so a value of 8 ends in the default case
    // with no messages.
    switch (emailAttachments & 7) {
        case kAttachBody:
            return {body};
        case kAttachCsv:
            return {csv};
        case kAttachBody | kAttachCsv:
            if (split) return {body, csv};
            return {Message(attached, reportText, {csvPath})};
        case kAttachTxt:
            return {txt};
        case kAttachBody | kAttachTxt:
            if (split) return {body, txt};
            return {Message(attached, reportText, {txtPath})};
        case kAttachCsv | kAttachTxt:
            if (split) return {csv, txt};
            return {Message(forDate, "See attached files", {csvPath, txtPath})};
        case kAttachBody | kAttachCsv | kAttachTxt:
            if (split) return {body, csv, txt};
            return {Message(forDate, reportText, {csvPath, txtPath})};
        default:
            return {};
    }
}

Result<void> SendEmailTo(EmailDelivery& mail, int emailAttachments, const std::string& addresses,
                         const std::string& txtPath, const std::string& csvPath) {
    if (!HasMailAddress(addresses)) return {};
    if (txtPath.empty() && csvPath.empty()) return {};
    if (!AttachesSomething(emailAttachments)) return {};

    std::string reportText;
    // The text file is read even when just the CSV is chosen, because its length decides about
    // splitting; if it cannot be read, nothing is sent.
    if (!ReadWholeFile(ResolvePath(txtPath), reportText))
        return Failure{" Error opening (while sending email) the file " + txtPath};
    size_t length = reportText.size();
    // The length is capped before the notice is appended, so it counts report text alone. A capped
    // report still exceeds both split limits.
    if (length > kMaxReportTextLength) {
        length = kMaxReportTextLength;
        reportText.resize(kMaxReportTextLength);
        reportText += kReportTooLongNotice;
    }
    const std::string dateText = mail.formats.ShortDate(mail.clock.Today());
    const std::vector<MailMessage> messages =
        ReportMessages(emailAttachments, txtPath, csvPath, reportText, length, dateText);

    // The same messages serve each address. When the second of three addresses fails, the first
    // already has its mail and the third gets none.
    for (const std::string& address : SplitAddressList(addresses)) {
        const Result<void> sent = SendAll(mail, address, messages);
        if (!sent) {
            return Failure{WithReason(" Error1 sending email to " + address, sent.Message())};
        }
    }
    return {};
}

Result<void> SendEmailMsgTo(EmailDelivery& mail, const std::string& addresses, const std::string& message) {
    if (!HasMailAddress(addresses) || message.empty()) return {};
    const std::string text = message + " on " + mail.formats.ShortDate(mail.clock.Today());
    for (const std::string& address : SplitAddressList(addresses)) {
        const Result<void> sent = SendAll(mail, address, {Message(text, text)});
        if (!sent) {
            return Failure{WithReason(" Error2 sending message to email address " + address, sent.Message())};
        }
    }
    return {};
}

}  // namespace tribolog
