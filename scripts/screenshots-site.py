#!/usr/bin/env python3
"""The maker's service and web site as scripts/screenshots needs them, on 127.0.0.1 only.

Usage: screenshots-site.py PORTFILE NOTICES.json PACKAGE
Writes the port it listens on into PORTFILE. Answers the inbox's notices, usage events, the
version list (the first time at once, later after a pause, so that the waiting page shows), the
package PACKAGE slowly (so that the download page shows), and 404 for anything else.
"""
import http.server
import sys
import time

port_file, notices_file, package = sys.argv[1:4]
with open(notices_file, "rb") as f:
    NOTICES = f.read()
VERSIONS = (
    "[4.22.0]\r\ndata=01/02/2027\r\n"
    "novidades=Caixa de mensagens com os avisos do suporte|Verificação de atualizações"
    "|Guias de SP/SADT impressas no formulário da ANS|Correções na conversão de versões\r\n"
    f"download=http://127.0.0.1:{{port}}/pacotes/{package}\r\nmandatory=0\r\n"
    "[4.21.1]\r\ndata=10/12/2026\r\nnovidades=Correção no hash de arquivos com acentos\r\n"
    "[4.21.0]\r\ndata=01/10/2026\r\nnovidades=Versão instalada\r\n"
)
list_requests = 0


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body, pause_per_piece=0.0):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        for start in range(0, len(body), 65536):
            self.wfile.write(body[start:start + 65536])
            self.wfile.flush()
            time.sleep(pause_per_piece)

    def do_GET(self):
        global list_requests
        if self.path == "/tiss/util/MensagemService/Mensagem":
            self.answer(200, NOTICES)
        elif self.path == "/atualizacoes/zezoveduroz.txt":
            list_requests += 1
            if list_requests > 1:
                time.sleep(4)
            port = self.server.server_address[1]
            self.answer(200, VERSIONS.replace("{port}", str(port)).encode())
        elif self.path == "/pacotes/zezoveduroz_4.22.0_amd64.deb":
            self.answer(200, b"\0" * (4 * 1024 * 1024), 0.12)
        else:
            self.answer(404, b"nada")

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.answer(200, b"")

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file, "w") as f:
    f.write(str(server.server_address[1]))
server.serve_forever()
