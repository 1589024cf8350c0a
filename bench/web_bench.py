#!/usr/bin/env python3
"""The web build's benchmark (not a test): frames per second in headless Chromium's software
WebGL during round one of an autoplay match, at a phone's size (390x844 CSS pixels) at three and
at one device pixels per CSS pixel (the difference is the share of drawing the pixels), and the
download: what a browser fetches (html, js, wasm, data) as stored and gzip-compressed.

    python3 bench/web_bench.py [BUILD_WEB_DIST]"""
import gzip
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'web', 'tests'))
from browser import Browser, Server  # noqa: E402

GOAL_MB = 15.0
COUNT_FRAMES = '''new Promise(done => {
  let n = 0; const t0 = performance.now();
  function frame() { n++; if (performance.now() - t0 < 10000) requestAnimationFrame(frame);
                     else done(n / ((performance.now() - t0) / 1000)); }
  requestAnimationFrame(frame); })'''


def download(dist):
    total = packed = 0
    for name in ('index.html', 'index.js', 'index.wasm', 'index.data'):
        data = open(os.path.join(dist, name), 'rb').read()
        z = len(gzip.compress(data, 9))
        total += len(data)
        packed += z
        print(f'  {name:<11} {len(data) / 1e6:7.2f} MB, {z / 1e6:6.2f} MB gzip')
    verdict = 'within' if packed / 1e6 <= GOAL_MB else 'OVER'
    print(f'  download    {total / 1e6:7.2f} MB, {packed / 1e6:6.2f} MB gzip ({verdict} the {GOAL_MB:.0f} MB goal)')


def fps(server, scale):
    b = Browser(scale=scale)
    try:
        b.call('Emulation.setDeviceMetricsOverride', width=390, height=844, deviceScaleFactor=scale, mobile=True)
        b.open(server.url('autoplay&seed=1&trace=console'))
        # Into round one: the bomb is handed out once its countdown is over.
        b.wait_for(lambda lines: any('"ev":"round"' in l and '"op":"start"' in l for l in lines), 180)
        b.pump(5)
        r = b.call('Runtime.evaluate', expression=COUNT_FRAMES, awaitPromise=True, returnByValue=True, timeout=60)
        quality = [l for l in b.console if 'render: quality level' in l]
        return r['result']['value'], quality[-1] if quality else 'no quality change'
    finally:
        b.close()


def main():
    dist = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, 'build-web', 'game', 'dist')
    print('web build download:')
    download(dist)
    server = Server(dist)
    try:
        print('frames per second in round one, headless Chromium, software WebGL (SwiftShader):')
        for scale in (3, 1):
            value, quality = fps(server, scale)
            print(f'  390x844 at {scale}x ({390 * scale}x{844 * scale} pixels): {value:5.1f} fps; {quality}')
    finally:
        server.close()


if __name__ == '__main__':
    main()
