// A tally page: one input full screen, red on program, green on preview,
// dark otherwise ("CONNECTING" until the first state). Which input is the last
// word of its own path. Behind a PIN it asks for it as the panel does, and
// waits for it rather than knocking again and again.
#include "web_pages.h"

namespace web {

// One document serves all tally paths and finds its input in its own address: /tally/3 gives code
// 3, /tally/bar gives 9, compared with the state's pgmCh and pvwCh values. Program is tested
// first, so an input on both shows red. connect() probes for the PIN before it opens the socket;
// after a close it clears the colours, so that no stale red stays up, and tries again 2 s later. A
// failed probe counts as no PIN needed, which leads into that same retry. Browsers drop a wake
// lock when a page is hidden, so keepAwake() runs again once it is visible.
constexpr std::string_view kTallyPage = R"html(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tally</title>
<style>
html,body{margin:0;height:100%;font-family:sans-serif;background:#111;color:#eee;overflow:hidden}
#tally{position:fixed;inset:0;display:flex;align-items:center;justify-content:center;flex-direction:column}
#number{font-size:60vmin;font-weight:bold;line-height:1}
#word{font-size:6vmin;letter-spacing:.2em}
body.program{background:#d00000}
body.preview{background:#00a000}
#lost{position:fixed;left:0;right:0;bottom:0;padding:2vmin;text-align:center;font-size:5vmin;
background:#000;color:#ff0;display:none}
body.lost #lost{display:block}
</style></head>
<body><div id="tally"><div id="number"></div><div id="word">CONNECTING</div></div>
<div id="lost">lost the bridge: trying again</div>
<!--PIN form-->
<script>
"use strict";
const input = location.pathname.split("/").pop();
const code = input === "bar" ? 9 : Number(input);
document.getElementById("number").textContent = input.toUpperCase();
document.title = "Tally " + input.toUpperCase();
function show(message) {
  const state = message.state;
  let kind = "";
  if (state && message.online) {
    if (state.pgmCh.value === code) kind = "program";
    else if (state.pvwCh.value === code) kind = "preview";
  }
  document.body.classList.toggle("program", kind === "program");
  document.body.classList.toggle("preview", kind === "preview");
  document.getElementById("word").textContent =
    kind === "program" ? "ON AIR" : kind === "preview" ? "PREVIEW" : message.online ? "" : "NO SWITCHER";
}
function dark(lost) {
  document.body.classList.toggle("lost", lost);
  document.body.classList.remove("program", "preview");
  document.getElementById("word").textContent = "";
}
async function connect() {
  if (await pinNeeded()) {
    dark(false);
    askPin(connect);
    return;
  }
  const socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
  socket.onopen = () => document.body.classList.remove("lost");
  socket.onmessage = (event) => {
    const message = JSON.parse(event.data);
    if (message.type === "state") show(message);
  };
  socket.onclose = () => {
    dark(true);
    setTimeout(connect, 2000);
  };
}
async function keepAwake() {
  try {
    if ("wakeLock" in navigator) await navigator.wakeLock.request("screen");
  } catch (error) {
    // Not allowed here (no secure context, or the page is hidden): the screen may dim.
  }
}
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "visible") keepAwake();
});
keepAwake();
connect();
</script></body></html>
)html";
// WithPinForm cuts the page at both markers without testing that they were found, so a page
// lacking one has to fail here, at compile time. This check is also why kTallyPage is constexpr
// where the header says const.
static_assert(HasPinFormPlaces(kTallyPage), "a tally asks for the PIN");

// Holds no PIN form marker because FindPage serves it as it stands, without WithPinForm. Its links
// must match the paths in FindPage's kTallies: a link to /tally/5 added here alone would lead to
// no page, and a path added there alone would not be listed.
const std::string_view kTallyListPage = R"html(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tally pages</title>
<style>
body{margin:0;font-family:sans-serif;background:#111;color:#eee;display:flex;flex-wrap:wrap;gap:4vmin;
padding:4vmin;justify-content:center}
a{display:flex;align-items:center;justify-content:center;width:40vmin;height:40vmin;font-size:16vmin;
color:#eee;background:#333;border-radius:3vmin;text-decoration:none}
</style></head>
<body>
<a href="/tally/1">1</a><a href="/tally/2">2</a><a href="/tally/3">3</a><a href="/tally/4">4</a>
<a href="/tally/bar">BAR</a>
</body></html>
)html";

}  // namespace web
