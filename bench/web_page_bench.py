#!/usr/bin/env python3
"""The web panel's page in Debian's Chromium, headless, on localhost.

Run by scripts/bench-web in the lab against vaz-ctl serve: the first paint
of the first page from the bridge in the freshly started browser (/tally,
the smallest: the browser starts a renderer for the site whatever the page),
then of / over RUNS fresh loads (the browser's own paint timing); a change on
the simulator's front panel to the page's lamp, CHANGES times; and serve's
resident memory with no page open, with the panel open, and with one page
holding WebSockets until the server refuses one (32 connections at most).
Measured, never asserted. Usage: web_page_bench.py BASE SERVE_PID
"""
import os
import random
import statistics
import sys
import time

from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import headless_chromium  # noqa: E402 (found through the path above)

RUNS = 20
CHANGES = 40
WAIT_S = 10

# Notes the wall-clock time at which a preview key lights.
WATCH_LAMP = """
const key = document.querySelector(`#pvw button[data-send="pvw/${arguments[0]}"]`);
window.lit_at = null;
const observer = new MutationObserver(() => {
  if (key.classList.contains("preview")) { window.lit_at = Date.now(); observer.disconnect(); }
});
observer.observe(key, {attributes: true});
"""

PAINT = """
const entry = performance.getEntriesByName(arguments[0])[0];
return entry ? entry.startTime : null;
"""

OPEN_SOCKETS = """
const [target, most, done] = arguments;
window.held = [];
function next() {
  if (window.held.length >= most) return done(window.held.length);
  const socket = new WebSocket(target);
  socket.onopen = () => { window.held.push(socket); next(); };
  socket.onerror = () => done(window.held.length);
}
next();
"""


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


def settled_rss_kb(pid):
    time.sleep(0.5)
    return rss_kb(pid)


def first_paint(driver, url):
    driver.get("about:blank")
    driver.get(url)
    WebDriverWait(driver, WAIT_S).until(
        lambda d: d.execute_script(PAINT, "first-contentful-paint") is not None)
    return (driver.execute_script(PAINT, "first-paint"),
            driver.execute_script(PAINT, "first-contentful-paint"))


def front_panel_to_lamp(driver):
    """The simulator's preview changed on its own front panel, then the time
    until the page's key lights: the bridge's follow read, the push, the
    page."""
    latencies = []
    for i in range(CHANGES):
        source = 3 + i % 2
        driver.execute_script(WATCH_LAMP, str(source))
        # Anywhere in the follow period, as an operator's hand would be.
        time.sleep(random.uniform(0.05, 0.6))
        changed_at = time.time() * 1000
        with open(os.environ["VAZ_SIM_CONTROL"], "w") as control:
            control.write(f"set pvwCh {source}\n")
        WebDriverWait(driver, WAIT_S).until(
            lambda d: d.execute_script("return window.lit_at;") is not None)
        latencies.append(driver.execute_script("return window.lit_at;") - changed_at)
    latencies.sort()
    print(f"front panel to page lamp: median {statistics.median(latencies):.0f} ms, "
          f"max {latencies[-1]:.0f} ms ({CHANGES} changes)")


def main():
    base, serve_pid = sys.argv[1], int(sys.argv[2])
    driver = headless_chromium.start(WAIT_S)
    try:
        rss_none = settled_rss_kb(serve_pid)
        # The site's first page pays for the start of its renderer.
        first, _ = first_paint(driver, base + "/tally")
        print(f"the bridge's first page in the fresh browser (/tally): first paint {first:.1f} ms")
        paints, contentful = [], []
        for _ in range(RUNS):
            paint, contentful_paint = first_paint(driver, base + "/")
            paints.append(paint)
            contentful.append(contentful_paint)
        print("page / first paints in order: " + " ".join(f"{p:.0f}" for p in paints))
        paints.sort()
        contentful.sort()
        print(f"page / first paint: median {statistics.median(paints):.1f} ms, "
              f"max {paints[-1]:.1f} ms; first contentful paint: median "
              f"{statistics.median(contentful):.1f} ms, max {contentful[-1]:.1f} ms ({RUNS} loads)")
        rss_panel = settled_rss_kb(serve_pid)
        front_panel_to_lamp(driver)
        driver.get(base + "/tally")
        held = driver.execute_async_script(
            OPEN_SOCKETS, base.replace("http://", "ws://") + "/ws", 40)
        rss_full = settled_rss_kb(serve_pid)
        print(f"serve RSS: {rss_none / 1024:.2f} MB no page, {rss_panel / 1024:.2f} MB with the "
              f"panel open, {rss_full / 1024:.2f} MB with {held} WebSockets and the browser's "
              f"HTTP connections (32 at most); "
              f"{(rss_full - rss_none) / max(held, 1):.1f} kB a page")
    finally:
        driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
