#!/usr/bin/env python3
"""kettrow --lsp as an editor starts it: the real program over its standard
input and output. What only the whole process shows: the framing of bytes
as they come, standard output holding nothing but messages, the exit
status, the server's own watch on the disk, icons decoded by the platform,
and that it writes no file.
    run_process.py KETTROW SAMPLE_MOD METAFILE_MOD"""
import base64, json, os, select, shutil, subprocess, sys, tempfile, time

kettrow, sample, metafile_mod = sys.argv[1:4]
failures = []
work = tempfile.mkdtemp(prefix="kettrow-lsp-process-")


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def frame(message):
    body = json.dumps(message, ensure_ascii=False).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


class Server:
    def __init__(self, *arguments, env=None):
        self.process = subprocess.Popen([kettrow, "--lsp", *arguments], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        self.pending = b""
        self.raw = b""  # every byte of standard output, to check its framing

    def send(self, data):
        self.process.stdin.write(data if isinstance(data, bytes) else frame(data))
        self.process.stdin.flush()

    def receive(self, timeout=10):
        """The next message out, or None when none came in time."""
        deadline = time.monotonic() + timeout
        while True:
            head, separator, rest = self.pending.partition(b"\r\n\r\n")
            if separator:
                length = int(head.split(b":")[1])
                if len(rest) >= length:
                    self.pending = rest[length:]
                    return json.loads(rest[:length])
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                return None
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                return None
            self.pending += chunk
            self.raw += chunk

    def until(self, wanted, timeout=10):
        """Messages up to the first for which wanted() holds (it, or None)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            message = self.receive(deadline - time.monotonic())
            if message is None:
                return None
            if wanted(message):
                return message
        return None

    def finish(self, timeout=10):
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return None


def initialize(server, root, capabilities=None):
    server.send({"jsonrpc": "2.0", "id": 1, "method": "initialize",
                 "params": {"processId": os.getpid(), "rootUri": "file://" + root,
                            "capabilities": capabilities or {}}})
    answer = server.until(lambda m: m.get("id") == 1)
    server.send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    return answer


def framed_only(raw):
    """Whether the bytes are nothing but whole Content-Length messages."""
    while raw:
        head, separator, rest = raw.partition(b"\r\n\r\n")
        if not separator or not head.startswith(b"Content-Length: "):
            return False
        length = int(head[16:])
        if len(rest) < length:
            return False
        json.loads(rest[:length])
        raw = rest[length:]
    return True


mod = os.path.join(work, "mod")
shutil.copytree(sample, mod)
uri = "file://" + mod

# A session as an editor has one; the icon in the hover is a real PNG.
server = Server()
answer = initialize(server, mod)
check(answer is not None and answer["result"]["capabilities"]["positionEncoding"] == "utf-16",
      "initialize answered, UTF-16 positions for a client that offers no other")
diagnostics = server.until(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                           and m["params"]["uri"].endswith("/items_tools.inf"))
check(diagnostics is not None and any("gfx\\missing.bmp" in d["message"] for d in diagnostics["params"]["diagnostics"]),
      "the sample's missing icon is a diagnostic of items_tools.inf")
server.send({"jsonrpc": "2.0", "id": 2, "method": "textDocument/hover",
             "params": {"textDocument": {"uri": uri + "/sys/items.inf"}, "position": {"line": 1, "character": 3}}})
hover = server.until(lambda m: m.get("id") == 2)
value = hover["result"]["contents"]["value"] if hover and hover.get("result") else ""
png = value.split("data:image/png;base64,")[1].split(")")[0] if "base64," in value else ""
check(base64.b64decode(png or "AA==").startswith(b"\x89PNG\r\n\x1a\n"), "the hover holds the icon as a PNG")

# Framing: a header that is no header, then a message that is too large, each
# answered with an error of no id; what follows is read as it should be.
server.send(b"Garbage without a colon\r\n\r\n")
error = server.receive()
check(error is not None and error.get("id") is None and error["error"]["code"] == -32700,
      "a header that cannot be read is a parse error")
server.send(b"Content-Length: 99999999999\r\n\r\n{\"a\":1}")
error = server.receive()
check(error is not None and error["error"]["code"] == -32600 and "99999999999" in error["error"]["message"],
      "a message of 100 GB is refused at once, by what its header says")
server.send(frame({"jsonrpc": "2.0", "id": 3, "method": "workspace/symbol", "params": {"query": "Камень"}}))
answer = server.until(lambda m: m.get("id") == 3)
check(answer is not None and [s["name"] for s in answer["result"]] == ["Камень"],
      "the next message after a refused one is answered")
# Bytes one at a time: the reading waits for the rest of a message.
for byte in frame({"jsonrpc": "2.0", "id": 4, "method": "shutdown"}):
    server.send(bytes([byte]))
answer = server.until(lambda m: m.get("id") == 4)
check(answer is not None and answer["result"] is None, "a message sent a byte at a time is read whole")
server.send({"jsonrpc": "2.0", "method": "exit"})
status = server.finish()
check(status == 0, "exit after shutdown: status 0 (got %s)" % status)
check(framed_only(server.raw + server.pending), "standard output held nothing but messages")

# The input's end, even in the middle of a message, ends the server (status
# 1: no shutdown came); so does an exit without shutdown.
server = Server()
server.send(b"Content-Length: 100\r\n\r\n{\"jsonrpc\":")
check(server.finish(timeout=10) == 1, "a body cut short by the input's end: exit status 1, no hang")
server = Server("--stdio")
server.send({"jsonrpc": "2.0", "method": "exit"})
check(server.finish() == 1, "--stdio is accepted; exit without shutdown: status 1")
for arguments in (["some-folder"], ["--check"]):
    result = subprocess.run([kettrow, "--lsp", *arguments], capture_output=True, stdin=subprocess.DEVNULL)
    check(result.returncode == 2 and result.stdout == b"", "--lsp %s: a usage error, nothing on standard output" % arguments[0])

# The server's own watch, for a client that watches nothing: an item file
# written by another program is read, its items known to the combinations.
server = Server()
initialize(server, mod)
server.until(lambda m: m.get("method") == "textDocument/publishDiagnostics"
             and m["params"]["uri"].endswith("/combinations.inf"))
with open(os.path.join(mod, "sys", "combinations_more.inf"), "wb") as file:
    file.write("combi=start\r\nid=печь\r\nreq=1700,2\r\ngen=1\r\n".encode("cp1251"))

# What the disk says may come in steps (a file seen empty, then written):
# the diagnostics that count are the ones it settles on.
def settles_on(uri_end, wanted, timeout=10):
    return server.until(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                        and m["params"]["uri"].endswith(uri_end) and wanted(m["params"]["diagnostics"]),
                        timeout=timeout) is not None


check(settles_on("/combinations_more.inf", lambda d: [x["range"]["start"]["line"] for x in d] == [2]),
      "a file another program writes is noticed: its undefined item flagged")
with open(os.path.join(mod, "sys", "items_more.inf"), "wb") as file:
    file.write("id=1700\r\nname=Печь\r\n".encode("cp1251"))
check(settles_on("/combinations_more.inf", lambda d: d == []), "the item defined in a new file clears it")
# The mod folder moved away and a copy made at its path, as a checkout of
# another branch does: the copy is read.
shutil.move(mod, mod + "-away")
check(settles_on("/items_more.inf", lambda d: d == []), "the mod folder moved away: its files have nothing to say")
shutil.copytree(sample, mod)
with open(os.path.join(mod, "sys", "items_more.inf"), "wb") as file:
    file.write("id=q\r\n".encode("cp1251"))
check(settles_on("/items_more.inf", lambda d: [x["code"] for x in d] == ["item-id-not-number"]),
      "a copy made at its path is read")
with open(os.path.join(mod, "sys", "items_more.inf"), "wb") as file:
    file.write("id=7\r\n".encode("cp1251"))
check(settles_on("/items_more.inf", lambda d: d == []), "and watched: a change in the copy is seen")
server.send({"jsonrpc": "2.0", "id": 9, "method": "shutdown"})
server.until(lambda m: m.get("id") == 9)
server.send({"jsonrpc": "2.0", "method": "exit"})
check(server.finish() == 0, "the watching server ends cleanly")

# A mod of ten thousand definition files: read, every file answered for, and
# an edit still answered, without a stall (the bound only tells a hang).
many = os.path.join(work, "many")
os.makedirs(os.path.join(many, "sys"))
for n in range(10000):
    with open(os.path.join(many, "sys", "items_%05d.inf" % n), "wb") as file:
        file.write(("id=%d\r\nname=Предмет %d\r\n" % (n % 2000 + 1, n)).encode("cp1251"))
server = Server()
initialize(server, many)
last = os.path.join(many, "sys", "items_09999.inf")
published = server.until(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                         and m["params"]["uri"] == "file://" + last, timeout=120)
check(published is not None and [d["code"] for d in published["params"]["diagnostics"]] == ["item-defined-again"],
      "a mod of 10000 files: every file's diagnostics come")
server.send({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {
    "uri": "file://" + last, "languageId": "stranded2-inf", "version": 1, "text": "id=q\r\n"}}})
check(settles_on("/items_09999.inf", lambda d: [x["code"] for x in d] == ["item-id-not-number"], timeout=120),
      "and an edit in it is answered")
server.send({"jsonrpc": "2.0", "id": 9, "method": "shutdown"})
server.until(lambda m: m.get("id") == 9, timeout=120)
server.send({"jsonrpc": "2.0", "method": "exit"})
check(server.finish(timeout=60) == 0, "and it ends cleanly")

# Writes no file: a whole session, on icons of every kind, under strace. An
# editor in a desktop session gives it a runtime folder, as here.
runtime = os.path.join(work, "runtime")
os.mkdir(runtime, 0o700)
for name, source in (("sample", sample), ("metafiles", metafile_mod)):
    copy = os.path.join(work, "trace-" + name)
    shutil.copytree(source, copy)
    session = b"".join(frame(m) for m in [
        {"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"rootUri": "file://" + copy, "capabilities": {}}},
        {"jsonrpc": "2.0", "method": "initialized", "params": {}},
        {"jsonrpc": "2.0", "id": 2, "method": "workspace/symbol", "params": {"query": ""}},
        {"jsonrpc": "2.0", "id": 3, "method": "textDocument/hover",
         "params": {"textDocument": {"uri": "file://" + copy + "/sys/items.inf"}, "position": {"line": 1, "character": 3}}},
        {"jsonrpc": "2.0", "id": 4, "method": "shutdown"},
        {"jsonrpc": "2.0", "method": "exit"}])
    trace = os.path.join(work, "trace-" + name + ".txt")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, ASAN_OPTIONS="detect_leaks=0")
    subprocess.run(["strace", "-f", "-qq", "-o", trace, "-e",
                    "trace=open,openat,openat2,creat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,"
                    "unlink,unlinkat,rmdir,mkdir,mkdirat,truncate,ftruncate,mknod,mknodat",
                    kettrow, "--lsp"], input=session, capture_output=True, env=env, timeout=120)
    writes = [line for line in open(trace) if " = -1 E" not in line and not "/dev/null" in line and
              any(w in line for w in ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "creat(", "rename", "link(",
                                      "linkat(", "symlink", "unlink", "rmdir", "mkdir", "truncate", "mknod"))]
    check(not writes, "a session on the %s mod writes nothing%s" % (name, "".join("\n    " + w for w in writes[:5])))

shutil.rmtree(work)
sys.exit(1 if failures else 0)
