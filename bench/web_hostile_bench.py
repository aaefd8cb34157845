#!/usr/bin/env python3
"""serve's memory while one LAN host does its worst, and whether others still
get in.

Run by scripts/bench-web in the lab against vaz-ctl serve --web-port: serve's
resident memory idle; then while one client streams an endless chunk
extension ("1;a=" and bytes without end) for up to SECONDS, how much it sent
before serve cut it off and serve's highest memory meanwhile; then while one
address (127.0.0.1) opens as many keep-alive connections as serve keeps
(each asking GET /tally now and then), serve's memory and whether a request
from another address (127.0.0.2, a tablet) is answered. Measured, never
asserted. Usage: web_hostile_bench.py PORT SERVE_PID
"""
import socket
import sys
import time

SECONDS = 5
HOLD = 40  # more than serve's 32 places


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def endless_chunk_extension(port, pid):
    client = socket.create_connection(("127.0.0.1", port))
    client.sendall(b"GET /tally HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                   b"Transfer-Encoding: chunked\r\n\r\n1;a=")
    block = b"a" * 65536
    sent, peak, started = 0, rss_kb(pid), time.monotonic()
    client.settimeout(1)
    try:
        while time.monotonic() - started < SECONDS:
            sent += client.send(block)
            peak = max(peak, rss_kb(pid))
    except OSError:
        pass  # cut off
    cut_after = time.monotonic() - started
    client.close()
    return sent, cut_after, peak


def tally_request(source):
    client = socket.create_connection(("127.0.0.1", PORT), timeout=3, source_address=(source, 0))
    client.sendall(b"GET /tally HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
    return client


def answered(client):
    try:
        return client.recv(64).startswith(b"HTTP/1.1 200")
    except OSError:
        return False


def hold_every_place(pid):
    held = []
    for _ in range(HOLD):
        try:
            client = tally_request("127.0.0.1")
            if not answered(client):
                client.close()
                continue
            held.append(client)
        except OSError:
            pass
    time.sleep(0.5)
    memory = rss_kb(pid)
    tablet_in = 0
    for _ in range(10):
        try:
            tablet = tally_request("127.0.0.2")
            tablet_in += answered(tablet)
            tablet.close()
        except OSError:
            pass
    for client in held:
        client.close()
    return len(held), memory, tablet_in


PORT = int(sys.argv[1])
SERVE = int(sys.argv[2])
idle = rss_kb(SERVE)
print(f"serve idle: {idle / 1024:.1f} MB")
sent, cut_after, peak = endless_chunk_extension(PORT, SERVE)
print(f"endless chunk extension: {sent / 1024:.0f} KiB sent before the cut, after "
      f"{cut_after:.2f} s; serve at most {peak / 1024:.1f} MB ({(peak - idle) / 1024:+.1f} MB)")
kept, memory, tablet_in = hold_every_place(SERVE)
print(f"one address holding: {kept} of {HOLD} kept open; serve {memory / 1024:.1f} MB "
      f"({(memory - idle) / 1024:+.1f} MB); another address answered {tablet_in} of 10")
