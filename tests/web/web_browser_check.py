#!/usr/bin/env python3
"""The web panel in Debian's Chromium, headless, driven by Selenium.

Run by lab_web_browser_test.sh inside the lab, against vaz-ctl serve on
127.0.0.1:PORT and a simulated switcher. One line a check, "ok" or "FAIL";
the exit status is the number of failures (capped at 100). With
--screenshots DIR it also saves the panel (at a phone's, a small phone's
and a tablet's size), a tally page, the cue bar (at a tablet's and a phone's
size) and the PIN form there. With --cue-list NAME, the list of that name
in serve's cues folder is loaded over OSC (--osc-port), and the cue bar is
checked: shown above the keys with the names as text, and its GO runs the
first cue. With --pin PIN,
serve asks for that PIN, and only the PIN is checked, each page in a fresh
browser; with --lock-out as well, only the lock-out's messages, after wrong
PINs on serve and for each kind of lock-out answer from a stand-in. With --serve-pid PID, serve is stopped by Ctrl-C at the end, and an
open tally page must show that it has lost the bridge.
"""
import argparse
import http.server
import os
import re
import signal
import socket
import sys
import threading
import time
import urllib.request

from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import headless_chromium

# A bound for a lost message, not a measure of speed.
WAIT_S = 10

failures = 0


def check(description, ok):
    global failures
    print(("ok   " if ok else "FAIL ") + description, flush=True)
    if not ok:
        failures += 1


def waits_for(driver, description, condition):
    try:
        WebDriverWait(driver, WAIT_S).until(lambda d: condition(d))
        check(description, True)
    except TimeoutException:
        check(description, False)


def key(driver, bus, word):
    return driver.find_element(By.CSS_SELECTOR, f'#{bus} button[data-send="{bus}/{word}"]')


def lit(driver, bus, word, lamp):
    return lamp in key(driver, bus, word).get_attribute("class").split()


def body_class(driver):
    return driver.find_element(By.TAG_NAME, "body").get_attribute("class").split()


def front_panel(line):
    with open(os.environ["VAZ_SIM_CONTROL"], "w") as control:
        control.write(line + "\n")


# Opens WebSockets to the page's own host from the page in the browser, one
# after another, until one is refused or `most` are open; answers how many
# opened and whether the next was refused. They stay open in window.held.
OPEN_SOCKETS = """
const [target, most, done] = arguments;
window.held = [];
function next() {
  if (window.held.length >= most) return done({opened: window.held.length, refused: false});
  const socket = new WebSocket(target);
  socket.onopen = () => { window.held.push(socket); next(); };
  socket.onerror = () => done({opened: window.held.length, refused: true});
}
next();
"""


def open_sockets(driver, target, most):
    return driver.execute_async_script(OPEN_SOCKETS, target, most)


class BlankPage(http.server.BaseHTTPRequestHandler):
    """Another site's page: a blank one, from another port on 127.0.0.1."""

    def do_GET(self):
        body = b"<!DOCTYPE html><title>another site</title>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def check_origin_and_connections(driver, base):
    socket_url = base.replace("http://", "ws://") + "/ws"
    other_site = http.server.ThreadingHTTPServer(("127.0.0.1", 0), BlankPage)
    threading.Thread(target=other_site.serve_forever, daemon=True).start()
    try:
        driver.get(f"http://127.0.0.1:{other_site.server_address[1]}/")
        other = open_sockets(driver, socket_url, 1)
    finally:
        other_site.shutdown()
    check("a WebSocket from another site's page is refused", other == {"opened": 0, "refused": True})

    # Pages at once from one address: each holds one WebSocket; the
    # browser's own HTTP connections, idle but kept open (six a host at
    # most), take places too.
    driver.get(base + "/tally")
    held = open_sockets(driver, socket_url, 40)
    check(f"8 connections from one address at most, the next refused ({held['opened']} sockets "
          "opened)", held["refused"] and 8 - 6 <= held["opened"] <= 8)
    # One page closes (its socket closed on both sides), then another opens.
    again = driver.execute_async_script(
        "const [target, done] = arguments;"
        "const closing = window.held.pop();"
        "closing.onclose = () => {"
        "  const socket = new WebSocket(target);"
        "  socket.onopen = () => done(true); socket.onerror = () => done(false);"
        "};"
        "closing.close();", socket_url)
    check("a place given back opens a socket again", again is True)
    driver.execute_script("window.held.forEach((socket) => socket.close());")


# Where each key and slider of the panel lies, and how large the page is
# against its window.
MEASURE_PANEL = """
const box = (element) => element.getBoundingClientRect();
const tops = (selector) => [...document.querySelectorAll(selector)].map((key) => box(key).top);
const parts = [...document.querySelectorAll("button, input")].filter((e) => e.offsetParent !== null);
const source = box(document.querySelector('#pgm button[data-send="pgm/bar"]'));
return {
  rows: {pgm: tops("#pgm button"), pvw: tops("#pvw button"), wipes: tops("#wipes button")},
  leftmost: Math.min(...parts.map((part) => box(part).left)),
  rightmost: Math.max(...parts.map((part) => box(part).right)),
  scrollWidth: document.documentElement.scrollWidth,
  scrollHeight: document.documentElement.scrollHeight,
  innerWidth: window.innerWidth,
  innerHeight: window.innerHeight,
  audioBottom: box(document.querySelector('button[data-send="audio/mix"]')).bottom,
  sourceKey: [source.width, source.height],
};
"""

# (width, height, a phone's browser): the smallest phone the panel is for, a
# common phone, and the tablet in landscape (its browser's viewport).
PANEL_SIZES = [(390, 844, True), (360, 740, True), (1280, 657, False)]


def check_panel_layouts(driver, base, screenshots):
    for width, height, phone in PANEL_SIZES:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": 1,
                                "mobile": phone})
        driver.get(base + "/")
        waits_for(driver, f"at {width}x{height} the panel shows the switcher's state",
                  lambda d: lit(d, "pvw", "4", "preview"))
        size = driver.execute_script(MEASURE_PANEL)
        for row, keys in (("pgm", 5), ("pvw", 5), ("wipes", 4)):
            tops = size["rows"][row]
            check(f"at {width}x{height} the {keys} keys of {row} share one line ({tops})",
                  len(tops) == keys and len(set(tops)) == 1)
        check(f"at {width}x{height} nothing scrolls sideways (scrollWidth {size['scrollWidth']},"
              f" innerWidth {size['innerWidth']})",
              size["innerWidth"] == width and size["scrollWidth"] <= size["innerWidth"])
        check(f"at {width}x{height} every key and slider lies within the width"
              f" ({size['leftmost']:.0f} to {size['rightmost']:.0f})",
              size["leftmost"] >= 0 and size["rightmost"] <= width)
        if (width, height) == (390, 844):
            check(f"at {width}x{height} the audio keys are on the first screen"
                  f" (bottom {size['audioBottom']:.0f})", size["audioBottom"] <= height)
        if not phone:
            check(f"at {width}x{height} the source keys are 112x76 ({size['sourceKey']})",
                  size["sourceKey"] == [112, 76])
            check(f"at {width}x{height} the whole panel is on one screen"
                  f" (scrollHeight {size['scrollHeight']})", size["scrollHeight"] <= height)
        if screenshots:
            driver.save_screenshot(
                os.path.join(screenshots, f"screenshot-web-panel-{width}x{height}.png"))
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def osc_message(address, text):
    """One OSC message with one string argument, as a show-control desk sends it."""
    def padded(value):
        data = value.encode() + b"\0"
        return data + b"\0" * (-len(data) % 4)
    return padded(address) + padded(",s") + padded(text)


# Where the cue bar lies against the keys and its window, and what its names hold.
MEASURE_CUE_BAR = """
const box = (element) => element.getBoundingClientRect();
const bar = document.getElementById("cuebar");
const keys = ["cuego", "cueskip", "cuestop"].map((id) => box(document.getElementById(id)));
return {
  shown: getComputedStyle(bar).display !== "none",
  barBottom: box(bar).bottom,
  keysTop: box(document.getElementById("pgm")).top,
  go: [box(document.getElementById("cuego")).width, box(document.getElementById("cuego")).height],
  small: keys.slice(1).map((key) => key.height),
  leftmost: Math.min(...keys.map((key) => key.left)),
  rightmost: Math.max(...keys.map((key) => key.right)),
  scrollWidth: document.documentElement.scrollWidth,
  innerWidth: window.innerWidth,
};
"""

# (width, height, a phone's browser): a tablet and a phone.
CUE_BAR_SIZES = [(1024, 768, False), (390, 844, True)]


def cue_text(driver, which):
    return driver.find_element(By.ID, "cue" + which).text


def check_cue_bar(driver, base, osc_port, cue_list, screenshots):
    driver.get(base + "/")
    waits_for(driver, "with no cue list loaded the cue bar is hidden",
              lambda d: not d.find_element(By.ID, "cuebar").is_displayed()
              and d.find_element(By.ID, "status").text == "answering")
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as desk:
        desk.sendto(osc_message("/vaz/cue/load", cue_list), ("127.0.0.1", osc_port))
    waits_for(driver, "a list loaded over OSC shows the cue bar with the first cue next",
              lambda d: d.find_element(By.ID, "cuebar").is_displayed()
              and cue_text(d, "next") == "<b>Walk-in</b>")
    check("a cue's name is shown as text, never as markup",
          driver.execute_script("return document.querySelectorAll('#cuenext *').length") == 0)
    for width, height, phone in CUE_BAR_SIZES:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": 1,
                                "mobile": phone})
        driver.get(base + "/")
        waits_for(driver, f"at {width}x{height} the cue bar is shown",
                  lambda d: d.find_element(By.ID, "cuebar").is_displayed()
                  and cue_text(d, "next") == "<b>Walk-in</b>")
        bar = driver.execute_script(MEASURE_CUE_BAR)
        check(f"at {width}x{height} the cue bar lies above the keys"
              f" ({bar['barBottom']:.0f} above {bar['keysTop']:.0f})",
              bar["barBottom"] <= bar["keysTop"])
        check(f"at {width}x{height} GO is the largest of the bar's keys ({bar['go']},"
              f" Skip and Stop {bar['small']})",
              bar["go"][1] >= 64 and bar["go"][0] >= 120
              and all(bar["go"][1] >= small for small in bar["small"]))
        check(f"at {width}x{height} GO, Skip and Stop lie within the width"
              f" ({bar['leftmost']:.0f} to {bar['rightmost']:.0f}), nothing scrolls sideways"
              f" (scrollWidth {bar['scrollWidth']})",
              bar["leftmost"] >= 0 and bar["rightmost"] <= width
              and bar["scrollWidth"] <= bar["innerWidth"])
        if screenshots:
            driver.save_screenshot(
                os.path.join(screenshots, f"screenshot-web-cue-{width}x{height}.png"))
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    driver.get(base + "/")
    waits_for(driver, "the cue bar is back at the window's size",
              lambda d: d.find_element(By.ID, "cuego").is_enabled())
    driver.find_element(By.ID, "cuego").click()
    waits_for(driver, "GO runs the first cue: the bar names it now and the second next",
              lambda d: cue_text(d, "current") == "<b>Walk-in</b>"
              and cue_text(d, "next") == "Sermon")
    waits_for(driver, "once a read proves its step, the cue has ended and the bar is ready",
              lambda d: d.find_element(By.ID, "cuebar").get_attribute("data-phase") == "ready")
    if screenshots:
        driver.save_screenshot(os.path.join(screenshots, "screenshot-web-cue-after-go.png"))


def pin_form_shown(driver):
    return driver.find_element(By.ID, "pin").value_of_css_property("display") != "none"


def pin_message(driver):
    return driver.find_element(By.ID, "pinmessage").text


def enter_pin(driver, pin):
    field = driver.find_element(By.ID, "pinvalue")
    field.clear()
    field.send_keys(pin)
    driver.find_element(By.CSS_SELECTOR, "#pinform button").click()


# Counts what the page tries before its own script runs: WebSockets opened
# and requests fetched.
COUNT_TRIES = """
window.tries = {sockets: 0, fetches: 0};
const PageSocket = window.WebSocket;
window.WebSocket = class extends PageSocket {
  constructor(...given) { super(...given); window.tries.sockets += 1; }
};
const pageFetch = window.fetch;
window.fetch = (...given) => { window.tries.fetches += 1; return pageFetch(...given); };
"""
# Longer than the old retry period of a page that knocked again and again.
QUIET_S = 3


def check_tally_pin(driver, base, pin, screenshots):
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_TRIES})
    front_panel("set pvwCh 4")
    driver.get(base + "/tally/4")
    waits_for(driver, "a tally page in a fresh browser asks for the PIN", pin_form_shown)
    time.sleep(QUIET_S)
    tries = driver.execute_script("return window.tries;")
    check(f"while it asks for the PIN, the tally page opens no WebSocket and asks once ({tries})",
          tries == {"sockets": 0, "fetches": 1})
    enter_pin(driver, "0" + pin)
    waits_for(driver, "a wrong PIN on the tally page says \"wrong PIN\"",
              lambda d: pin_message(d) == "wrong PIN")
    check("the tally page shows no tally after a wrong PIN",
          pin_form_shown(driver) and not {"program", "preview"} & set(body_class(driver)))
    if screenshots:
        driver.save_screenshot(os.path.join(screenshots, "screenshot-web-tally-pin.png"))
    enter_pin(driver, pin)
    waits_for(driver, "the right PIN turns the tally page of input 4 green: on preview",
              lambda d: not pin_form_shown(d) and "preview" in body_class(d))
    front_panel("set pgmCh 4")
    waits_for(driver, "the tally page of input 4 then turns red: on program",
              lambda d: "program" in body_class(d))


def check_pin(driver, base, pin):
    driver.get(base + "/")
    waits_for(driver, "the panel asks for the PIN", pin_form_shown)
    enter_pin(driver, "0" + pin)
    waits_for(driver, "a wrong PIN is refused: the form is emptied and stays",
              lambda d: d.find_element(By.ID, "pinvalue").get_attribute("value") == "")
    waits_for(driver, "a wrong PIN on the panel says \"wrong PIN\"",
              lambda d: pin_message(d) == "wrong PIN")
    check("no state is shown after a wrong PIN",
          pin_form_shown(driver) and driver.find_element(By.ID, "status").text != "answering")
    enter_pin(driver, pin)
    waits_for(driver, "the right PIN opens the panel",
              lambda d: not pin_form_shown(d)
              and d.find_element(By.ID, "status").text == "answering")
    driver.get(base + "/")
    waits_for(driver, "the page opened again works with its cookie, asking nothing",
              lambda d: d.find_element(By.ID, "status").text == "answering")
    check("the PIN form stayed hidden", not pin_form_shown(driver))


# Lock-out answers as a bridge may give them: (body, Retry-After, the
# message's pattern, the longest wait it may name). The body's wait_s goes
# first; a wait that is not whole seconds is no wait.
LOCK_OUTS = [
    (b'{"error":"too many tries","wait_s":30}', "600", r"wait ([0-9]+) s", 30),
    (b'{"error":"too many tries"}', "600", r"wait ([0-9]+) s", 600),
    (b'{"error":"too many wrong PINs: wait a minute"}', None, r"wait a minute", None),
    (b'{"error":"too many tries","wait_s":"9 s"}', "Fri, 31 Dec 2100 23:59:59 GMT",
     r"wait a minute", None),
]


class LockedOutBridge(http.server.BaseHTTPRequestHandler):
    """A bridge that asks for the PIN and answers every try with one lock-out
    (the server's `lock_out`), serving the real tally page (its `page`)."""

    def do_GET(self):
        if self.path == "/api/state":
            self.answer(401, b'{"error":"PIN needed"}', "application/json")
        else:
            self.answer(200, self.server.page, "text/html")

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        body, retry_after, *_ = self.server.lock_out
        self.answer(429, body, "application/json", retry_after)

    def answer(self, status, body, content_type, retry_after=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        if retry_after:
            self.send_header("Retry-After", retry_after)
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def check_lock_out_waits(driver, base):
    with urllib.request.urlopen(base + "/tally/4", timeout=WAIT_S) as reply:
        page = reply.read()
    bridge = http.server.ThreadingHTTPServer(("127.0.0.1", 0), LockedOutBridge)
    bridge.page = page
    threading.Thread(target=bridge.serve_forever, daemon=True).start()
    try:
        for lock_out in LOCK_OUTS:
            body, retry_after, pattern, longest = lock_out
            bridge.lock_out = lock_out
            driver.get(f"http://127.0.0.1:{bridge.server_address[1]}/tally/4")
            waits_for(driver, "the tally page asks the locked bridge for the PIN", pin_form_shown)
            enter_pin(driver, "1234")
            waits_for(driver, f"{body.decode()} with Retry-After {retry_after} says a lock-out",
                      lambda d: pin_message(d).startswith("too many tries: "))
            message = pin_message(driver)
            named = re.fullmatch("too many tries: " + pattern, message)
            check(f"... and {message!r} names the wait it was given",
                  named is not None and (longest is None or 0 < int(named[1]) <= longest))
            if longest is not None:
                check("... and OK waits with it",
                      not driver.find_element(By.ID, "pinok").is_enabled())
    finally:
        bridge.shutdown()
        bridge.server_close()


# Wrong PINs until the bridge locks this address out; the form must say so
# and how long to wait, whether the bridge gives the wait or not.
def check_lock_out(driver, base, pin):
    driver.get(base + "/")
    waits_for(driver, "the panel asks for the PIN", pin_form_shown)
    message = ""
    for _ in range(12):
        enter_pin(driver, "0" + pin)
        try:
            WebDriverWait(driver, WAIT_S).until(lambda d: pin_message(d) != "")
        except TimeoutException:
            break
        message = pin_message(driver)
        if message != "wrong PIN":
            break
    check(f"wrong PINs lead to the lock-out's message ({message!r})",
          re.fullmatch(r"too many tries: wait ([1-9][0-9]* s|a minute)", message) is not None)
    check("the panel shows no state during the lock-out",
          pin_form_shown(driver) and driver.find_element(By.ID, "status").text != "answering")


# A tally page whose bridge goes away must not go on showing the last
# state: it goes dark, names nothing, and says so.
def check_lost_bridge(driver, base, serve_pid):
    driver.get(base + "/tally/3")
    waits_for(driver, "the tally page of input 3 is red again before serve stops",
              lambda d: "program" in body_class(d))
    os.kill(serve_pid, signal.SIGINT)
    waits_for(driver, "the tally page shows it has lost the bridge, dark and naming nothing",
              lambda d: "lost" in body_class(d) and "program" not in body_class(d)
              and d.find_element(By.ID, "lost").is_displayed()
              and d.find_element(By.ID, "word").text == "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("base", help="http://127.0.0.1:PORT")
    parser.add_argument("--screenshots", help="a folder for the pages' screenshots")
    parser.add_argument("--pin", help="the PIN serve asks for")
    parser.add_argument("--lock-out", action="store_true",
                        help="with --pin: only that wrong PINs lead to the lock-out")
    parser.add_argument("--serve-pid", type=int,
                        help="serve's process, stopped by Ctrl-C at the end for the tally's lost state")
    parser.add_argument("--cue-list", help="a cue list in serve's cues folder, for the cue bar")
    parser.add_argument("--osc-port", type=int, default=9000, help="serve's OSC port")
    args = parser.parse_args()

    if args.pin:
        checks = ([check_lock_out, lambda driver, base, _: check_lock_out_waits(driver, base)]
                  if args.lock_out else [
            lambda driver, base, pin: check_tally_pin(driver, base, pin, args.screenshots),
            check_pin])
        for each in checks:
            driver = headless_chromium.start(WAIT_S)
            try:
                each(driver, args.base, args.pin)
            except WebDriverException as error:
                check(f"the page has what the check looks for ({error.msg})", False)
            finally:
                driver.quit()
        return min(failures, 100)

    driver = headless_chromium.start(WAIT_S)
    try:
        driver.get(args.base + "/")
        waits_for(driver, "the panel shows program 1 from the switcher's state",
                  lambda d: lit(d, "pgm", "1", "program"))
        waits_for(driver, "the panel shows the switcher answering",
                  lambda d: d.find_element(By.ID, "status").text == "answering")
        check("the panel shows the switcher's name",
              driver.find_element(By.ID, "name").text == "SIM1")

        key(driver, "pgm", "3").click()
        waits_for(driver, "a tap on PGM 3 lights PGM 3 once the switcher shows it",
                  lambda d: lit(d, "pgm", "3", "program") and not lit(d, "pgm", "1", "program"))

        front_panel("set pvwCh 4")
        waits_for(driver, "a change on the switcher's own front panel lights PVW 4",
                  lambda d: lit(d, "pvw", "4", "preview"))
        if args.screenshots:
            driver.save_screenshot(os.path.join(args.screenshots, "screenshot-web-panel.png"))
        check_panel_layouts(driver, args.base, args.screenshots)

        driver.get(args.base + "/tally/3")
        waits_for(driver, "the tally page of input 3 turns red: on program",
                  lambda d: "program" in body_class(d))
        if args.screenshots:
            driver.set_window_size(420, 760)
            driver.save_screenshot(os.path.join(args.screenshots, "screenshot-web-tally.png"))
        driver.get(args.base + "/tally/4")
        waits_for(driver, "the tally page of input 4 turns green: on preview",
                  lambda d: "preview" in body_class(d))
        front_panel("set pvwCh 1")
        waits_for(driver, "the tally page of input 4 goes dark when it leaves preview",
                  lambda d: not {"program", "preview"} & set(body_class(d)))
        if args.cue_list:
            check_cue_bar(driver, args.base, args.osc_port, args.cue_list, args.screenshots)
        check_origin_and_connections(driver, args.base)
        if args.serve_pid:
            check_lost_bridge(driver, args.base, args.serve_pid)
    finally:
        driver.quit()
    return min(failures, 100)


if __name__ == "__main__":
    sys.exit(main())
