// Which page answers which path, and the PIN form the pages behind the PIN
// share (one form, one login, one set of messages on every page).
#include "web_pages.h"

#include <array>
#include <string>

namespace web {

namespace {

// In the page's own style sheet, so that the page is styled once before it
// is first painted.
constexpr std::string_view kPinFormStyle =
    R"css(#pin{display:none;position:fixed;inset:0;z-index:1;background:#000c;align-items:center;justify-content:center;
font-family:sans-serif;letter-spacing:normal}
#pin.asking{display:flex}
#pin form{background:#2a2d33;color:#ddd;padding:24px;border-radius:12px;font-size:20px;
max-width:calc(100vw - 16px)}
#pin input{font-size:24px;width:8em;max-width:100%}
#pin button{min-width:76px;min-height:48px;font-size:20px;font-weight:bold;border:2px solid #555;
border-radius:10px;background:#33363d;color:#eee}
#pin button:disabled{color:#888}
#pinmessage{min-height:1.4em;margin:12px 0 0;font-size:18px;color:#fb4}
)css";

}  // namespace

// The login's answers: 200 with the cookie; 403 for a wrong PIN; 429 during
// a lock-out, its wait in wait_s or else in Retry-After (an older bridge
// gives neither). The form never lets the browser hammer a locked bridge:
// OK stays off until the wait is over.
const std::string_view kPinForm = R"html(<div id="pin"><form id="pinform">
 <label for="pinvalue">PIN</label> <input type="password" id="pinvalue" maxlength="32" required
 autocomplete="current-password"> <button id="pinok">OK</button>
 <p id="pinmessage" role="alert"></p></form></div>
<script>
"use strict";
// Asked before anything that the bridge would refuse again and again.
async function pinNeeded() {
  const probe = await fetch("/api/state").catch(() => null);
  return probe !== null && probe.status === 401;
}
const askPin = (() => {
  const shade = document.getElementById("pin");
  const field = document.getElementById("pinvalue");
  const ok = document.getElementById("pinok");
  let opened = () => {};
  let busy = false;
  let lockedUntil = 0;
  let countdown = null;
  function say(text) { document.getElementById("pinmessage").textContent = text; }
  // Whole seconds from 1 to a day, or null.
  function seconds(value) {
    return Number.isInteger(value) && value > 0 && value <= 86400 ? value : null;
  }
  async function waitOf(reply) {
    const body = await reply.json().catch(() => null);
    const header = reply.headers.get("Retry-After") || "";
    return seconds(body && body.wait_s) ?? (/^[0-9]{1,5}$/.test(header) ? seconds(Number(header)) : null);
  }
  function lockOut(wait) {
    clearInterval(countdown);
    if (wait === null) {
      say("too many tries: wait a minute");
      return;
    }
    lockedUntil = Date.now() + wait * 1000;
    ok.disabled = true;
    const tick = () => {
      const left = Math.ceil((lockedUntil - Date.now()) / 1000);
      if (left > 0) {
        say("too many tries: wait " + left + " s");
        return;
      }
      clearInterval(countdown);
      ok.disabled = false;
      say("");
    };
    tick();
    countdown = setInterval(tick, 1000);
  }
  document.getElementById("pinform").addEventListener("submit", async (event) => {
    event.preventDefault();
    if (busy || Date.now() < lockedUntil) return;
    busy = true;
    ok.disabled = true;
    say("");
    const reply = await fetch("/api/login", {method: "POST", body: field.value}).catch(() => null);
    field.value = "";
    busy = false;
    ok.disabled = false;
    if (reply === null) {
      say("no answer from the bridge");
    } else if (reply.ok) {
      shade.classList.remove("asking");
      opened();
    } else if (reply.status === 429) {
      lockOut(await waitOf(reply));
    } else if (reply.status === 403) {
      say("wrong PIN");
    } else {
      say("refused: HTTP " + reply.status);
    }
  });
  return (then) => {
    opened = then;
    shade.classList.add("asking");
    field.focus();
  };
})();
</script>
)html";

namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";

std::string WithPinForm(std::string_view page) {
    const std::size_t style_end = page.find(kPageStyleEnd);
    const std::size_t place = page.find(kPinFormPlace);
    std::string whole(page.substr(0, style_end));
    whole += kPinFormStyle;
    whole += page.substr(style_end, place - style_end);
    whole += kPinForm;
    whole += page.substr(place + kPinFormPlace.size());
    return whole;
}

}  // namespace

const Page* FindPage(std::string_view path) {
    static const std::string panel_body = WithPinForm(kPanelPage);
    static const std::string tally_body = WithPinForm(kTallyPage);
    static const Page panel{kHtml, panel_body};
    static const Page tally{kHtml, tally_body};
    static const Page list{kHtml, kTallyListPage};
    static constexpr std::array<std::string_view, 5> kTallies = {"/tally/1", "/tally/2", "/tally/3",
                                                                 "/tally/4", "/tally/bar"};
    if (path == "/") return &panel;
    if (path == "/tally") return &list;
    for (const std::string_view tally_path : kTallies) {
        if (path == tally_path) return &tally;
    }
    return nullptr;
}

}  // namespace web
