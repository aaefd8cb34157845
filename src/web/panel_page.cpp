// The touch panel: the switcher's keys for a tablet in landscape, usable on
// a phone. Every lamp shows the switcher as the bridge last read it; a tap
// sends its command's words over the WebSocket and the lamp follows the read
// that shows it. On a phone each source row stays one line of five keys,
// the labels above them. Above the keys, while a cue list is loaded, the
// cue bar: the current cue and the next, a large GO, Skip and Stop.
#include "web_pages.h"

namespace web {

// The data attributes tie the keys to the protocol: data-send holds the words a tap sends, the
// others the state that lights the lamp. PREVIEW's BAR key sends "pvw/bar" and turns green when
// pvwCh.value is 9; RATE key 1 lights at value 0, so label and code differ. A message without
// state leaves the lamps as they were, and a slider being dragged is not moved by incoming state.
// After a lost socket, connect runs again in 2 s and asks pinNeeded first, so pinNeeded and askPin
// must be defined before the script calls it.
constexpr std::string_view kPanelPage = R"html(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>VA_ZERIDIVE</title>
<style>
*{box-sizing:border-box}
body{margin:0;font-family:sans-serif;background:#1b1d22;color:#ddd;padding:12px;user-select:none}
header{display:flex;justify-content:space-between;align-items:baseline;gap:12px;flex-wrap:wrap}
h1{font-size:22px;margin:0 0 8px}
#status{font-size:16px;color:#8c8}
#status.silent{color:#fb4}
#message{min-height:22px;font-size:15px;color:#fb4}
.row{display:flex;align-items:center;gap:10px;margin:8px 0;flex-wrap:wrap}
.label{width:80px;font-weight:bold;font-size:15px}
button{min-width:76px;min-height:64px;font-size:20px;font-weight:bold;border:2px solid #555;
border-radius:10px;background:#33363d;color:#eee;touch-action:manipulation}
button:active{filter:brightness(1.4)}
button.program{background:#c00;border-color:#f66}
button.preview{background:#080;border-color:#6c6}
button.on{background:#c80;border-color:#fc6}
button.blink{animation:blink 1s steps(1) infinite}
@keyframes blink{50%{background:#33363d}}
.group{display:flex;gap:10px;flex-wrap:wrap;margin-right:24px}
input[type=range]{width:220px;height:40px}
#cuebar{display:none;align-items:center;gap:10px;margin:4px 0 8px;padding:8px 10px;
border:2px solid #555;border-radius:12px;background:#24272d}
#cuebar.loaded{display:flex}
#cuebar .names{flex:1 1 auto;min-width:0}
.cueline{display:flex;align-items:baseline;gap:8px;font-size:20px;line-height:1.3}
.cueline b{flex:none;width:52px;font-size:13px;color:#999}
.cueline span{min-width:0;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
#cuecurrent{color:#fff;font-weight:bold}
#cuestatus{min-height:1.2em;font-size:14px;color:#8c8;overflow:hidden;text-overflow:ellipsis;
white-space:nowrap}
#cuebar[data-phase=stopped] #cuestatus{color:#fb4}
#cuego{min-width:150px;min-height:84px;font-size:34px;background:#064;border-color:#3c8}
#cuego:disabled{background:#33363d;border-color:#555;color:#888}
.cuesmall{display:flex;flex-direction:column;gap:6px}
.cuesmall button{min-width:76px;min-height:40px;font-size:16px}
@media (min-width:1000px) and (min-height:600px){
button{min-width:112px;min-height:76px;font-size:24px}
.label{width:110px;font-size:17px}
input[type=range]{width:300px}}
@media (max-width:599px){
body{padding:8px}
h1{font-size:19px;margin:0 0 4px}
#message{min-height:18px}
.row{gap:4px 6px;margin:4px 0 10px}
.label{width:100%;font-size:13px}
.label:empty{display:none}
.group{flex:1 1 100%;flex-wrap:nowrap;gap:6px;margin-right:0}
.group button{flex:1 1 0;min-width:0;min-height:60px;padding:0 2px;font-size:17px}
#controls .group{flex:2 1 0}
#controls .group+.group{flex-grow:3}
.volumes{flex-direction:column;gap:4px}
.volumes label{display:flex;align-items:center;gap:8px}
.volumes input[type=range]{flex:1;width:auto}
#cuebar{flex-wrap:wrap;gap:6px;padding:6px 8px}
#cuebar .names{flex:1 1 100%}
.cueline{font-size:17px}
#cuego{flex:2 1 0;min-width:0;min-height:64px;font-size:28px}
.cuesmall{flex:1 1 0;flex-direction:row}
.cuesmall button{flex:1 1 0;min-width:0;min-height:64px;padding:0 2px}}
</style></head>
<body>
<header><h1 id="name">VA_ZERIDIVE</h1><span id="status">connecting…</span></header>
<div id="message"></div>
<div id="cuebar"><div class="names">
 <div class="cueline"><b>NOW</b><span id="cuecurrent"></span></div>
 <div class="cueline"><b>NEXT</b><span id="cuenext"></span></div>
 <div id="cuestatus"></div></div>
 <button data-send="cue/go" id="cuego">GO</button>
 <div class="cuesmall"><button data-send="cue/skip" id="cueskip">Skip</button>
 <button data-send="cue/stop" id="cuestop">Stop</button></div></div>
<div class="row"><span class="label">PROGRAM</span><div class="group" id="pgm"></div></div>
<div class="row"><span class="label">PREVIEW</span><div class="group" id="pvw"></div></div>
<div class="row" id="controls"><span class="label"></span>
 <div class="group"><button data-send="cut" id="cut">CUT</button><button data-send="auto" id="auto">AUTO</button></div>
 <div class="group"><button data-send="ftb" id="ftb">FTB</button><button data-send="still" id="still">STILL</button>
 <button id="pip">PIP</button></div></div>
<div class="row"><span class="label">RATE</span><div class="group">
 <button data-send="rate/1" data-field="Rate" data-value="0">1</button>
 <button data-send="rate/2" data-field="Rate" data-value="1">2</button>
 <button data-send="rate/3" data-field="Rate" data-value="2">3</button></div></div>
<div class="row"><span class="label">TRANS</span><div class="group">
 <button data-send="transition/mix" data-field="TransType" data-value="1">MIX</button>
 <button data-send="transition/fade" data-field="TransType" data-value="2">FADE</button></div>
 <div class="group" id="wipes">
 <button data-send="wipe/l" data-wipe="0">WIPE ←</button><button data-send="wipe/u" data-wipe="2">WIPE ↑</button>
 <button data-send="wipe/r" data-wipe="4">WIPE →</button><button data-send="wipe/d" data-wipe="6">WIPE ↓</button></div></div>
<div class="row"><span class="label">AUDIO</span><div class="group">
 <button data-send="audio/afv" data-field="AudioType" data-value="0">AFV</button>
 <button data-send="audio/mix" data-field="AudioType" data-value="1">MIX</button></div>
 <div class="group volumes"><label>VOL 1 <input type="range" min="0" max="100" id="vol1"></label>
 <label>VOL 2 <input type="range" min="0" max="100" id="vol2"></label></div></div>
<!--PIN form-->
<script>
"use strict";
const sources = [["1", 1], ["2", 2], ["3", 3], ["4", 4], ["BAR", 9]];
for (const bus of ["pgm", "pvw"]) {
  for (const [word, code] of sources) {
    const key = document.createElement("button");
    key.textContent = word;
    key.dataset.send = bus + "/" + word.toLowerCase();
    key.dataset.bus = bus;
    key.dataset.code = code;
    document.getElementById(bus).appendChild(key);
  }
}
let socket = null;
let last = null;
let heldSlider = null;
function send(words) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(words);
}
document.querySelectorAll("button[data-send]").forEach((key) =>
  key.addEventListener("click", () => send(key.dataset.send)));
document.getElementById("pip").addEventListener("click", () =>
  send("pip/" + (last && last.state && last.state.PIP_State.value === 1 ? "off" : "on")));
for (const channel of [1, 2]) {
  const slider = document.getElementById("vol" + channel);
  slider.addEventListener("pointerdown", () => { heldSlider = slider; });
  slider.addEventListener("change", () => { heldSlider = null; send("volume/" + channel + "/" + slider.value); });
}
function lamp(key, kind, on) { key.classList.toggle(kind, on); }
// The names are the cue file's: text, never markup.
function showCue(cue) {
  const bar = document.getElementById("cuebar");
  const loaded = cue != null && cue.phase !== "empty";
  bar.classList.toggle("loaded", loaded);
  if (!loaded) return;
  bar.dataset.phase = cue.phase;
  document.getElementById("cuecurrent").textContent = cue.current ? cue.current.name : "\u2014";
  document.getElementById("cuenext").textContent = cue.next ? cue.next.name : "\u2014";
  const said = {ready: "ready: GO starts the next cue",
                running: "running" + (cue.step == null ? "" : ", step " + (cue.step + 1)),
                stopped: cue.reason || "stopped", done: "the cue list has ended"};
  document.getElementById("cuestatus").textContent = cue.list + ": " + (said[cue.phase] || cue.phase);
  document.getElementById("cuego").disabled = cue.phase === "running" || cue.phase === "done";
}
function show(message) {
  last = message;
  document.getElementById("name").textContent = message.name || "VA_ZERIDIVE";
  const status = document.getElementById("status");
  if (message.online) {
    status.textContent = "answering";
    status.classList.remove("silent");
  } else {
    const since = message.silent_ms == null ? null : new Date(Date.now() - message.silent_ms);
    status.textContent = since ? "no answer since " + since.toLocaleTimeString() : "no switcher yet";
    status.classList.add("silent");
  }
  document.getElementById("message").textContent =
    message.unconfirmed ? "not confirmed: " + message.unconfirmed : "";
  showCue(message.cue);
  const state = message.state;
  if (!state) return;
  document.querySelectorAll("button[data-bus]").forEach((key) => {
    const code = Number(key.dataset.code);
    lamp(key, "program", key.dataset.bus === "pgm" && state.pgmCh.value === code);
    lamp(key, "preview", key.dataset.bus === "pvw" && state.pvwCh.value === code);
  });
  document.querySelectorAll("button[data-field]").forEach((key) =>
    lamp(key, "on", state[key.dataset.field].value === Number(key.dataset.value)));
  document.querySelectorAll("button[data-wipe]").forEach((key) =>
    lamp(key, "on", state.TransType.value === 4 && state.WipeType.value === Number(key.dataset.wipe)));
  const ftb = document.getElementById("ftb");
  lamp(ftb, "on", state.FTB.value === 1);
  lamp(ftb, "blink", state.FTB.value === 1);
  lamp(document.getElementById("still"), "on", state.StillState.value === 1);
  lamp(document.getElementById("pip"), "on", state.PIP_State.value === 1);
  for (const channel of [1, 2]) {
    const slider = document.getElementById("vol" + channel);
    if (slider !== heldSlider) slider.value = state["AudioVol" + channel].value;
  }
}
function answer(message) {
  if (message.status >= 400) document.getElementById("message").textContent = message.body.error || "refused";
}
async function connect() {
  if (await pinNeeded()) {
    const status = document.getElementById("status");
    status.textContent = "PIN needed";
    status.classList.add("silent");
    askPin(connect);
    return;
  }
  socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
  socket.onmessage = (event) => {
    const message = JSON.parse(event.data);
    if (message.type === "state") show(message);
    else if (message.type === "answer") answer(message);
  };
  socket.onclose = () => {
    const status = document.getElementById("status");
    status.textContent = "lost the bridge: trying again";
    status.classList.add("silent");
    setTimeout(connect, 2000);
  };
}
connect();
</script></body></html>
)html";
// Checked while compiling, which is possible because the page is a constexpr view. An edit that
// loses a place the PIN form is put into thus stops the build, instead of leaving a panel whose
// connect has no form to ask with.
static_assert(HasPinFormPlaces(kPanelPage), "the panel asks for the PIN");

}  // namespace web
