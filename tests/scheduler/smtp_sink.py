"""A real SMTP server on loopback for the mail tests.

With a certificate and key (PEM files) as second and third arguments it offers STARTTLS.
Prints the port it listens on, then serves until its standard input closes. Every accepted message becomes a
folder NNNN under the output folder holding what the tests check, decoded by Python's own email package:
  from, to        the envelope sender and recipients (one a line)
  subject         the decoded Subject header
  headers         the raw header block
  tls             "1" when the message came after STARTTLS, else "0"
  body            the decoded bytes of the text part
  attach-K-NAME   the decoded bytes of attachment K (from 1) named NAME
Recipients containing "refused" are refused with 550.
"""
import email
import email.header
import email.policy
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller


class SavingHandler:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if "refused" in address:
            return "550 5.1.1 <%s>: recipient refused" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        target = os.path.join(self.folder, "%04d" % self.count)
        os.makedirs(target)
        raw = envelope.original_content or envelope.content
        message = email.message_from_bytes(raw, policy=email.policy.compat32)

        def save(name, data):
            with open(os.path.join(target, name), "wb") as f:
                f.write(data)

        save("from", envelope.mail_from.encode())
        save("to", "\n".join(envelope.rcpt_tos).encode())
        subject = "".join(
            part.decode(charset or "ascii") if isinstance(part, bytes) else part
            for part, charset in email.header.decode_header(message.get("Subject", ""))
        )
        save("subject", subject.encode("cp1252"))
        save("headers", raw.split(b"\r\n\r\n", 1)[0])
        save("tls", b"1" if session.ssl else b"0")
        attachments = 0
        for part in message.walk():
            if part.is_multipart():
                continue
            data = part.get_payload(decode=True) or b""
            if part.get_filename():
                attachments += 1
                save("attach-%d-%s" % (attachments, part.get_filename()), data)
            else:
                save("body", data)
        return "250 Message accepted"


def main():
    folder = sys.argv[1]
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    options = {}
    if len(sys.argv) > 3:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        options["tls_context"] = context
    controller = Controller(SavingHandler(folder), hostname="127.0.0.1", port=port,
                            data_size_limit=64 * 1024 * 1024, **options)
    controller.start()
    print(port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
