"""Headless Chromium driven over its DevTools protocol, for the web build's tests and benchmark.

Standard library only: a tiny WebSocket client (text frames, no extensions), the page served from a
thread on 127.0.0.1 with the same handler as `make web-serve`, and the console collected line by
line so a test can wait for trace lines."""
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import serve  # noqa: E402  (web/serve.py)


class WebSocket:
    def __init__(self, url):
        m = re.match(r'ws://([^:/]+):(\d+)(/.*)', url)
        host, port, path = m.group(1), int(m.group(2)), m.group(3)
        self.sock = socket.create_connection((host, port))
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f'GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n'
                           f'Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n'
                           'Sec-WebSocket-Version: 13\r\n\r\n').encode())
        head = b''
        while b'\r\n\r\n' not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise ConnectionError('the browser closed the DevTools connection')
            head += chunk
        if b' 101 ' not in head.split(b'\r\n')[0]:
            raise ConnectionError('DevTools refused the connection: ' + head.decode(errors='replace'))

    def send(self, text):
        data = text.encode()
        header = bytes([0x81])
        n = len(data)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack('>H', n)
        else:
            header += bytes([0x80 | 127]) + struct.pack('>Q', n)
        mask = os.urandom(4)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        out = b''
        while len(out) < n:
            chunk = self.sock.recv(n - len(out))
            if not chunk:
                raise ConnectionError('the browser closed the DevTools connection')
            out += chunk
        return out

    def recv(self, timeout):
        self.sock.settimeout(timeout)
        message = b''
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack('>H', self._read(2))[0]
            elif n == 127:
                n = struct.unpack('>Q', self._read(8))[0]
            payload = self._read(n)
            opcode = b0 & 0x0F
            if opcode == 8:
                raise ConnectionError('the browser closed the DevTools connection')
            if opcode in (0, 1, 2):
                message += payload
                if b0 & 0x80:
                    return message.decode()


class Server:
    """The web build's folder on a free port of 127.0.0.1, served from a thread."""

    def __init__(self, folder):
        class Quiet(serve.Handler):
            def log_message(self, *args):
                pass
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, query=''):
        return f'http://127.0.0.1:{self.port}/index.html' + (('?' + query) if query else '')

    def close(self):
        self.httpd.shutdown()


class Browser:
    """One headless Chromium with one page. `profile` keeps its storage (IndexedDB) between
    browsers; without it a fresh one is made and removed at close."""

    def __init__(self, profile=None, width=390, height=844, scale=1.0):
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix='sb-chromium-')
        exe = shutil.which('chromium') or shutil.which('chromium-browser')
        if not exe:
            raise RuntimeError('chromium is not installed (scripts/setup_web.sh installs it)')
        self.proc = subprocess.Popen(
            [exe, '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
             '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
             '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
             '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
             f'--window-size={width},{height}', f'--user-data-dir={self.profile}',
             '--remote-debugging-port=0', 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = None
        deadline = time.time() + 30
        for line in self.proc.stderr:
            m = re.search(r'DevTools listening on ws://127\.0\.0\.1:(\d+)/', line)
            if m:
                port = int(m.group(1))
                break
            if time.time() > deadline:
                break
        if not port:
            self.close()
            raise RuntimeError('chromium did not open its DevTools port')
        threading.Thread(target=lambda: [None for _ in self.proc.stderr], daemon=True).start()
        pages = json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json/list'))
        page = next(p for p in pages if p.get('type') == 'page')
        self.ws = WebSocket(page['webSocketDebuggerUrl'])
        self.next_id = 0
        self.console = []  # every console line, in order
        self.call('Runtime.enable')
        self.call('Page.enable')
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=scale, mobile=True)
        self.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def _handle(self, msg):
        if msg.get('method') == 'Runtime.consoleAPICalled':
            args = msg['params'].get('args', [])
            self.console.append(' '.join(str(a.get('value', a.get('description', ''))) for a in args))
        elif msg.get('method') == 'Runtime.exceptionThrown':
            d = msg['params']['exceptionDetails']
            self.console.append('uncaught: ' + d.get('exception', {}).get('description', d.get('text', '')))

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        my = self.next_id
        self.ws.send(json.dumps({'id': my, 'method': method, 'params': params}))
        deadline = time.time() + timeout
        while True:
            msg = json.loads(self.ws.recv(max(0.1, deadline - time.time())))
            if msg.get('id') == my:
                if 'error' in msg:
                    raise RuntimeError(f'{method}: {msg["error"]}')
                return msg.get('result', {})
            self._handle(msg)

    def pump(self, seconds):
        """Collects console lines for up to `seconds`."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                self._handle(json.loads(self.ws.recv(max(0.05, deadline - time.time()))))
            except socket.timeout:
                return

    def open(self, url):
        self.console.clear()
        self.call('Page.navigate', url=url)

    def wait_for(self, predicate, timeout):
        """Pumps the console until predicate(lines) is true; returns whether it became true."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if predicate(self.console):
                return True
            self.pump(min(1.0, deadline - time.time()))
        return predicate(self.console)

    def evaluate(self, expression):
        r = self.call('Runtime.evaluate', expression=expression, returnByValue=True)
        return r.get('result', {}).get('value')

    def screenshot(self, path):
        data = self.call('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))

    def trace(self):
        """The console lines that are trace lines, parsed."""
        out = []
        for line in self.console:
            if line.startswith('{"f":'):
                try:
                    out.append(json.loads(line))
                except ValueError:
                    pass
        return out

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
