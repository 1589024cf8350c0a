"""The web build in headless Chromium: an autoplay match from the first screen to the next match,
then the page opened again on the same browser storage, which must still hold the coins won.

    python3 web/tests/test_web.py [BUILD_WEB_DIST] [--shot PNG]

BUILD_WEB_DIST defaults to build-web/game/dist; --shot also writes the phone-size picture of the
reopened page there (make web-shot puts it in docs/screenshots/)."""
import os
import struct
import sys
import tempfile
import shutil
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DIST = os.path.join(ROOT, 'build-web', 'game', 'dist')
SHOT = None
MATCH_TIMEOUT = 900  # seconds of wall time for one whole match, on a busy two-core machine


def ended(lines):
    return any(l.startswith('splashbrawl: the run ended with status') for l in lines)


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    assert head[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    return struct.unpack('>II', head[16:24])


class WebMatchTest(unittest.TestCase):
    """One browser storage for the class: the match is played once, the reopened page reads what
    it left behind."""

    @classmethod
    def setUpClass(cls):
        cls.server = Server(DIST)
        cls.profile = tempfile.mkdtemp(prefix='sb-web-test-')
        cls.browser = Browser(profile=cls.profile)
        # Eight game frames of 1/60 s per drawn frame: the match runs several times faster than
        # real time while every frame still goes through the browser's frame callback.
        cls.browser.open(cls.server.url('autoplay&seed=1&trace=console&matches=1&frames=8'))
        cls.finished = cls.browser.wait_for(ended, MATCH_TIMEOUT)
        cls.trace = cls.browser.trace()
        cls.lines = list(cls.browser.console)
        # The profile's last save to the browser's storage is on its way when the run ends.
        cls.browser.wait_for(lambda _: cls.browser.evaluate('!Module.sbSaving && !Module.sbSaveAgain'), 30)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def test_autoplay_match_plays_both_rounds_and_reloads(self):
        self.assertTrue(self.finished, 'the run did not end; last lines:\n' + '\n'.join(self.lines[-15:]))
        self.assertIn('splashbrawl: the run ended with status 0', self.lines)
        self.assertFalse([l for l in self.lines if l.startswith('uncaught')])
        rounds = [e for e in self.trace if e['ev'] == 'round' and e.get('op') == 'end']
        self.assertEqual(['bombTag'], [e['game'] for e in rounds[:1]], 'round one did not end')
        self.assertEqual(2, len(rounds), 'round two did not end: %s' % rounds)
        self.assertNotEqual('bombTag', rounds[1]['game'])
        matches = [e['n'] for e in self.trace if e['ev'] == 'match']
        self.assertEqual([0, 1], matches, 'the game scene did not load again for the next match')

    def test_reopened_page_keeps_the_coins(self):
        coins = [e['value'] for e in self.trace if e['ev'] == 'pref' and e.get('key') == 'Coins']
        self.assertTrue(coins, 'the match won no coins')
        # The page opened again, on a phone-size screen at three device pixels per CSS pixel.
        b = self.browser
        b.call('Emulation.setDeviceMetricsOverride', width=390, height=844, deviceScaleFactor=3, mobile=True)
        b.open(self.server.url('seed=2&trace=console'))
        shown = lambda lines: any('"obj":"coinsText"' in l and '"text":"%d"' % coins[-1] in l for l in lines)
        self.assertTrue(b.wait_for(shown, 120), 'the coins counter did not show %d; coins lines: %s' % (
            coins[-1], [l for l in b.console if 'coinsText' in l or '"Coins"' in l]))
        if SHOT:
            b.pump(3)  # let the menu's entrance settle
            b.screenshot(SHOT)
            self.assertEqual((1170, 2532), png_size(SHOT))


if __name__ == '__main__':
    args = sys.argv[1:]
    if '--shot' in args:
        i = args.index('--shot')
        SHOT = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    if args:
        DIST = os.path.abspath(args[0])
    result = unittest.main(argv=[sys.argv[0], '-v'], exit=False).result
    failed = len(result.failures) + len(result.errors)
    print(f'web: {result.testsRun - failed} passed, {failed} failed')
    sys.exit(1 if failed or not result.testsRun else 0)
