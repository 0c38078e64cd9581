#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Stands at the far end of a virtual Ethernet link, in a network namespace
of its own, for the Windows sending tests: takes the datagrams that reach
the wake port within a few seconds and writes each one's payload in hex,
a line each, to OUT once the first has come (or nothing came).
    far_listener.py PORT OUT READY"""
import select
import socket
import sys

port, out, ready = int(sys.argv[1]), sys.argv[2], sys.argv[3]
listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("0.0.0.0", port))
open(ready, "w").close()
payloads = []
wait = 20.0
while select.select([listener], [], [], wait)[0]:
    payloads.append(listener.recv(2048).hex())
    wait = 0.5  # after the first, only what follows at once
with open(out + ".part", "w") as f:
    f.write("".join(p + "\n" for p in payloads))
import os
os.rename(out + ".part", out)
