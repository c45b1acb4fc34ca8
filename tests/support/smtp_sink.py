"""A local SMTP server for tests: stores what it receives, refuses one recipient.

Usage: smtp_sink.py FOLDER REFUSED_RECIPIENT [--login USER PASSWORD]
                    [--starttls CERT KEY | --implicit-tls CERT KEY]

--login asks the client to authenticate (LOGIN or PLAIN) before it may send; every attempt
is added to FOLDER/logins as "USER accepted" or "USER refused". --starttls offers STARTTLS
with the certificate and key; --implicit-tls speaks TLS from the first byte.

Binds 127.0.0.1 on a free port and prints "ready <port>" once it accepts connections.
Each accepted mail N goes to FOLDER/N.eml (the data as received) and FOLDER/N.json (the
envelope, the client's greeting name and the message as Python's mail parser reads it).
"""

import asyncio
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


class Sink:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = refused.lower()
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() == self.refused:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        data = envelope.original_content or envelope.content
        # The parser works on Python's line ends, not the wire's.
        message = email.message_from_bytes(
            data.replace(b"\r\n", b"\n"), policy=email.policy.default
        )
        sender = message["from"].addresses[0] if message["from"] else None
        date = message["date"]
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "helo": session.host_name,
            "subject": str(message["subject"]),
            "from_name": sender.display_name if sender else None,
            "from_address": sender.addr_spec if sender else None,
            "to": str(message["to"]),
            "date": date.datetime.isoformat() if date is not None and date.datetime else None,
            "body": message.get_content(),
            "defects": [repr(d) for d in message.defects]
            + [repr(d) for h in message.values() for d in getattr(h, "defects", ())],
        }
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml", "wb") as out:
            out.write(data)
        with open(base + ".json.part", "w", encoding="utf-8") as out:
            json.dump(record, out, ensure_ascii=False)
        os.replace(base + ".json.part", base + ".json")
        return "250 Message accepted for delivery"


class Authenticator:
    def __init__(self, folder, user, password):
        self.folder = folder
        self.user = user.encode()
        self.password = password.encode()

    def __call__(self, server, session, envelope, mechanism, auth_data):
        accepted = auth_data.login == self.user and auth_data.password == self.password
        with open(os.path.join(self.folder, "logins"), "a", encoding="utf-8") as out:
            out.write("%s %s\n" % (auth_data.login.decode(errors="replace"),
                                    "accepted" if accepted else "refused"))
        # "handled=False": the server answers a refusal with its 535 reply.
        return AuthResult(success=accepted, handled=False)


async def main():
    folder, refused = sys.argv[1], sys.argv[2]
    options = sys.argv[3:]
    handler = Sink(folder, refused)
    smtp_options = {"hostname": "localhost"}
    server_tls = None
    while options:
        option = options.pop(0)
        if option == "--login":
            smtp_options["authenticator"] = Authenticator(folder, options.pop(0), options.pop(0))
            smtp_options["auth_required"] = True
            # Without TLS the server would take a password in the clear: the client must not
            # offer one.
            smtp_options["auth_require_tls"] = False
        elif option in ("--starttls", "--implicit-tls"):
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(options.pop(0), options.pop(0))
            if option == "--starttls":
                smtp_options["tls_context"] = context
                smtp_options["require_starttls"] = True
            else:
                server_tls = context
        else:
            sys.exit("unknown option " + option)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, **smtp_options), "127.0.0.1", 0, ssl=server_tls
    )
    port = server.sockets[0].getsockname()[1]
    print("ready %d" % port, flush=True)
    # Ends when the test closes our standard input (or kills us).
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


asyncio.run(main())
