#!/usr/bin/env python3
"""Times big messages and bursts end to end against the real client program.

A peer on 127.0.0.1 speaking the client's framing (4-byte big-endian length, then the message)
starts kova-client with its nine launch arguments (offscreen), logs it in and then, per case:
sends the case's bytes in one write, then a game start (17), which the client answers with its
start reply (19); when that answer comes, a second start goes out and its answer is awaited too.
The first answer proves every earlier message was handled, the second that the event loop went
round once more after it (posted layouts and paints included), so the window is idle again. The
figure is the time from the case's write to the second answer, and the client's resident memory
then (VmRSS, from /proc).

"handled" is the time to the first answer, "peak" the highest resident memory seen meanwhile
(sampled every 50 ms).

usage: wire_timing.py CLIENT TOKEN [case ...]   (default: chat name list)
cases: chat (105 with a 1 MiB word), chat-blanks (the same with blanks), name (130/4, a 1 MiB name),
       list (130/2, about 150,000 one-field rows), leaves (50,000 listed, then all of them leave),
       overs (10,000 game overs), deals (10,000 deals), held (32 notice boxes, then 100 MiB of
       ready notices behind them)
"""
import os
import select
import socket
import struct
import subprocess
import sys
import threading
import time


def frame(msg: bytes) -> bytes:
    return struct.pack(">I", len(msg)) + msg


class Wire:
    def __init__(self, conn):
        self.conn = conn
        self.buf = b""

    def read_msg(self, deadline):
        while True:
            if len(self.buf) >= 4:
                n = struct.unpack(">I", self.buf[:4])[0]
                if len(self.buf) >= 4 + n:
                    m = self.buf[4:4 + n]
                    self.buf = self.buf[4 + n:]
                    return m
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer from the client")
            # select, not a socket time-out: the writer thread's send must block for as long as the
            # client keeps its reading paused.
            if not select.select([self.conn], [], [], left)[0]:
                raise TimeoutError("no answer from the client")
            chunk = self.conn.recv(1 << 16)
            if not chunk:
                raise ConnectionError("the client closed the connection")
            self.buf += chunk

    def wait_code(self, code, deadline):
        while True:
            m = self.read_msg(deadline)
            if m and m[0] == code:
                return m


START = bytes([17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 1, 20, 0])


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def row(name: bytes, watched: bytes = b"", chair: int = 0) -> bytes:
    return b"`".join([name, b"10001", b"120", b"120", watched, b"35", b"54", b"2", b"19", b"14", b"2",
                      b"0", b"1002", str(chair).encode(), b"0", b"0"])


def case_bytes(name):
    mib = 1 << 20
    if name == "chat":
        return frame(bytes([105, 0, 0]) + b"A" * (mib - 3))
    if name == "chat-blanks":
        return frame(bytes([105, 0, 0]) + (b"word " * (mib // 5 + 1))[: mib - 3])
    if name == "name":
        rest = row(b"")
        return frame(bytes([130, 4]) + b"N" * (mib - 2 - len(rest)) + rest)
    if name == "list":
        rows, i, size = [], 0, 2
        while True:
            r = b"u%06d" % i
            if size + len(r) + 1 > mib:
                break
            rows.append(r)
            size += len(r) + 1
            i += 1
        return frame(bytes([130, 2]) + b"\n".join(rows))
    if name == "leaves":
        # 50,000 users listed, then every one of them leaves, in one write.
        rows = [b"u%06d" % i for i in range(50000)]
        out = frame(bytes([130, 2]) + b"\n".join(rows))
        return out + b"".join(frame(bytes([110, 0]) + r) for r in rows)
    if name == "overs":
        over = bytes([22, 1]) + bytes(24) + bytes(4)
        return frame(over) * 10000
    if name == "deals":
        deal = bytes([19, 0, 0]) + bytes((i % 54) for i in range(54))
        return frame(deal) * 10000
    if name == "held":
        # 32 notice boxes (each a modal wait), then 100 MiB of small frames behind them.
        notices = b"".join(frame(bytes([21]) + "通知".encode("gbk")) for _ in range(32))
        small = frame(bytes([18, 1]))
        return notices + small * ((100 * mib) // len(small))
    raise SystemExit(f"unknown case {name}")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    client, token = sys.argv[1], sys.argv[2]
    cases = sys.argv[3:] or ["chat", "name", "list"]
    for name in cases:
        data = case_bytes(name)
        srv = socket.socket()
        srv.bind(("127.0.0.1", 0))
        srv.listen(1)
        port = srv.getsockname()[1]
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
        args = [client, token, "127.0.0.1", str(port), "KOVA", "新手_0`高手_100", "-", "-", "me", "0"]
        proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            srv.settimeout(30)
            conn, _ = srv.accept()
            conn.settimeout(None)
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            w = Wire(conn)
            w.read_msg(time.monotonic() + 30)  # the login
            conn.sendall(frame(bytes([130, 3]) + b"me`me"))
            for _ in range(2):
                conn.sendall(frame(START))
                w.wait_code(19, time.monotonic() + 30)
            rss0 = rss_kb(proc.pid)
            t0 = time.monotonic()
            sender = threading.Thread(target=conn.sendall, args=(data + frame(START),))
            sender.start()
            peak = rss0
            # The first answer: every message of the case handled.
            deadline = t0 + 600
            while True:
                try:
                    w.wait_code(19, min(deadline, time.monotonic() + 0.05))
                    break
                except TimeoutError:
                    peak = max(peak, rss_kb(proc.pid))
                    if time.monotonic() >= deadline:
                        raise
            t1 = time.monotonic()
            sender.join()
            conn.sendall(frame(START))
            w.wait_code(19, time.monotonic() + 60)
            t2 = time.monotonic()
            peak = max(peak, rss_kb(proc.pid))
            print(f"{name:12s} {len(data) / (1 << 20):8.2f} MiB  handled {t1 - t0:7.3f} s  idle {t2 - t0:7.3f} s  "
                  f"rss {rss0 / 1024:6.1f} -> {rss_kb(proc.pid) / 1024:6.1f} MB (peak {peak / 1024:6.1f} MB)",
                  flush=True)
            conn.close()
        finally:
            proc.kill()
            proc.wait()
            srv.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
