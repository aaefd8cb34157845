#!/usr/bin/env python3
"""The web panel in Debian's Chromium, headless, driven by Selenium.

Run by lab_web_browser_test.sh inside the lab, against vaz-ctl serve on
127.0.0.1:PORT and a simulated switcher. One line a check, "ok" or "FAIL";
the exit status is the number of failures (capped at 100). With
--screenshots DIR it also saves the panel and a tally page there. With
--pin PIN, serve asks for that PIN, and only the PIN is checked. With
--serve-pid PID, serve is stopped by Ctrl-C at the end, and an open tally
page must show that it has lost the bridge.
"""
import argparse
import http.server
import os
import signal
import sys
import threading

from selenium.common.exceptions import TimeoutException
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

    # Pages at once: each holds one WebSocket; the browser's own HTTP
    # connections, idle but kept open (six a host), take places too.
    driver.get(base + "/tally")
    held = open_sockets(driver, socket_url, 40)
    check(f"32 connections at most, the next refused ({held['opened']} sockets opened)",
          held["refused"] and 32 - 6 <= held["opened"] <= 32)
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


def pin_form_shown(driver):
    return driver.find_element(By.ID, "pin").value_of_css_property("display") != "none"


def enter_pin(driver, pin):
    field = driver.find_element(By.ID, "pinvalue")
    field.clear()
    field.send_keys(pin)
    driver.find_element(By.CSS_SELECTOR, "#pinform button").click()


def check_pin(driver, base, pin):
    driver.get(base + "/")
    waits_for(driver, "the panel asks for the PIN", pin_form_shown)
    enter_pin(driver, "0" + pin)
    waits_for(driver, "a wrong PIN is refused: the form is emptied and stays",
              lambda d: d.find_element(By.ID, "pinvalue").get_attribute("value") == "")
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
    parser.add_argument("--serve-pid", type=int,
                        help="serve's process, stopped by Ctrl-C at the end for the tally's lost state")
    args = parser.parse_args()

    driver = headless_chromium.start(WAIT_S)
    try:
        if args.pin:
            check_pin(driver, args.base, args.pin)
            return min(failures, 100)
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
        check_origin_and_connections(driver, args.base)
        if args.serve_pid:
            check_lost_bridge(driver, args.base, args.serve_pid)
    finally:
        driver.quit()
    return min(failures, 100)


if __name__ == "__main__":
    sys.exit(main())
