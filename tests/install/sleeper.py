#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A stand-in sleeping machine on the far end of a virtual Ethernet link,
in a network namespace of its own: counts each wake frame for its MAC that
reaches UDP port 2050 (a line each in FRAMES), and DELAY seconds after the
first one wakes, as MODE says:
    listen    takes 192.0.2.2 and listens on TCP port 22, dropping pings and
              every other port
    refuse    takes 192.0.2.2 alone, dropping pings: a connection is refused
    ping      takes 192.0.2.2, dropping TCP: only pings answer
    filtered  takes 192.0.2.2 behind a firewall that drops TCP and ICMP
    never     sleeps on
    sleeper.py MODE DELAY FRAMES READY"""
import select
import socket
import subprocess
import sys
import time

mode, delay, frames, ready = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
mac = bytes.fromhex("001A2B3C4D5E")
wake = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
wake.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
wake.bind(("0.0.0.0", 2050))
open(ready, "w").close()
woken_at = None
listener = None
while True:
    # Awake, or never to wake: only frames to count; about to wake: until then.
    if woken_at is None or listener is not None or mode == "never":
        timeout = None
    else:
        timeout = max(woken_at - time.monotonic(), 0)
    if select.select([wake], [], [], timeout)[0]:
        payload = wake.recv(2048)
        if b"\xff" * 6 + mac * 16 in payload:
            with open(frames, "a") as f:
                f.write(payload.hex() + "\n")
            if woken_at is None:
                woken_at = time.monotonic() + delay
    if woken_at is not None and listener is None and time.monotonic() >= woken_at and mode != "never":
        dropped = {"filtered": ["meta l4proto { tcp, icmp }"], "refuse": ["meta l4proto icmp"],
                   "ping": ["meta l4proto tcp"], "listen": ["meta l4proto icmp", "tcp dport != 22"]}.get(mode, [])
        if dropped:
            rules = "".join(f"add rule inet sleeper in {rule} drop; " for rule in dropped)
            subprocess.run(["nft", "add table inet sleeper; add chain inet sleeper in "
                            "{ type filter hook input priority 0; }; " + rules], check=True)
        # Listening before the address is taken: else a question in between
        # would be refused, and a refusal is an answer too.
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if mode == "listen":
            listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            listener.bind(("0.0.0.0", 22))
            listener.listen(8)
        subprocess.run(["ip", "addr", "add", "192.0.2.2/24", "dev", "lan0f"], check=True)
