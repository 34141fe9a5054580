"use strict";
// Touches drawn and counted; the count of all visits kept in IndexedDB.
const canvas = document.getElementById("c");
const ctx = canvas.getContext("2d");
const state = { ready: false, touches: [], mouse: 0, visits: 0, controlled: !!navigator.serviceWorker.controller };

function fit() {
  canvas.width = Math.round(innerWidth * devicePixelRatio);
  canvas.height = Math.round(innerHeight * devicePixelRatio);
  ctx.fillStyle = "#2a6";
  ctx.fillRect(0, 0, canvas.width, canvas.height);
}
addEventListener("resize", fit);
fit();

for (const kind of ["touchstart", "touchmove", "touchend"]) {
  canvas.addEventListener(kind, (e) => {
    e.preventDefault();
    const t = e.changedTouches[0];
    state.touches.push([kind, Math.round(t.clientX), Math.round(t.clientY)]);
    ctx.fillStyle = "#fc0";
    ctx.beginPath();
    ctx.arc(t.clientX * devicePixelRatio, t.clientY * devicePixelRatio, 12 * devicePixelRatio, 0, 7);
    ctx.fill();
  }, { passive: false });
}
canvas.addEventListener("mousedown", () => state.mouse++);

function store(update) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open("harness", 1);
    open.onupgradeneeded = () => open.result.createObjectStore("kv");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction("kv", "readwrite");
      const kv = tx.objectStore("kv");
      const get = kv.get("visits");
      get.onsuccess = () => { const v = update(get.result || 0); kv.put(v, "visits"); tx.oncomplete = () => resolve(v); };
    };
  });
}

window.harness = state;
window.harnessError = (text) => console.error(text);
store((v) => v + 1).then((v) => { state.visits = v; state.ready = true; });
navigator.serviceWorker.register("sw.js");
