// The page around the game: the command line from the page's address, the loading bar, the
// portrait letterbox at the device's pixel ratio, audio unlocked by the first tap, the store kept
// in the browser's persistent storage, and (in test mode) the log posted back to the test server.
"use strict";

(function () {
  const query = new URLSearchParams(window.location.search);
  window.addEventListener("error", (event) => console.error("[web] " + event.message));
  const testMode = query.has("test");
  const canvas = document.getElementById("canvas");
  const ASPECT = 9 / 16;

  // Only these keys of the address become flags, each value one argument: the address can choose
  // what to play, never what the program runs or opens outside its own folders.
  const FLAGS = { scene: "--scene", seed: "--seed", frames: "--frames", seconds: "--seconds",
                  dt: "--dt", log: "--log" };
  const args = [];
  for (const [key, flag] of Object.entries(FLAGS)) {
    if (query.has(key)) args.push(flag, query.get(key));
  }
  if (query.has("autoplay")) args.push("--autoplay");
  if (query.has("screenshot")) args.push("--screenshot", "/tmp/screenshot.png");
  if (query.has("headless")) args.push("--headless");
  const inputName = query.get("input");
  if (inputName !== null && !/^[A-Za-z0-9_.-]+$/.test(inputName)) {
    console.error("the input script must be a file name beside the page");
  } else if (inputName !== null) {
    args.push("--input", "/tmp/input.json");
  }
  args.push("--prefs", query.get("prefs") === "memory" ? ":memory:" : "/persistent/progress.db");

  // Test mode: every log line goes to the console and, in order, to the server that served the page.
  const pending = [];
  let posting = false;
  function flushLog() {
    if (!testMode || posting || pending.length === 0) return;
    posting = true;
    const body = pending.splice(0).join("\n") + "\n";
    fetch("/log", { method: "POST", body }).catch(() => {}).finally(() => { posting = false; flushLog(); });
  }
  function logLine(line, isError) {
    (isError ? console.error : console.log)(line);
    if (testMode) { pending.push(line); flushLog(); }
  }

  function fitCanvas() {
    const width = window.innerWidth, height = window.innerHeight;
    const cssWidth = Math.min(width, height * ASPECT), cssHeight = cssWidth / ASPECT;
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = Math.round(cssWidth) + "px";
    canvas.style.height = Math.round(cssHeight) + "px";
    canvas.width = Math.round(cssWidth * ratio);
    canvas.height = Math.round(cssHeight * ratio);
  }
  window.addEventListener("resize", fitCanvas);
  fitCanvas();

  // Browsers start audio only after a user gesture.
  function unlockAudio() {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended") context.resume();
  }
  ["pointerdown", "touchstart", "keydown"].forEach((name) =>
    window.addEventListener(name, unlockAudio, { capture: true, passive: true }));
  document.addEventListener("visibilitychange", () => {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (document.hidden) context.suspend(); else if (context.state === "suspended") context.resume();
  });

  const fill = document.getElementById("fill"), status = document.getElementById("status");
  window.Module = {
    canvas,
    arguments: args,
    print: (text) => logLine(text, false),
    printErr: (text) => logLine(text, true),
    setStatus: (text) => {
      const match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (match) fill.style.width = (100 * Number(match[1]) / Number(match[2])).toFixed(1) + "%";
      status.textContent = text ? "Loading…" : "";
    },
    preRun: [function () {
      console.log("[web] preparing the file system");
      FS.mkdir("/persistent");
      FS.mount(IDBFS, {}, "/persistent");
      addRunDependency("persistent-store");
      FS.syncfs(true, (error) => {
        if (error) console.error("the saved progress could not be read: " + error);
        removeRunDependency("persistent-store");
      });
      if (inputName !== null && /^[A-Za-z0-9_.-]+$/.test(inputName)) {
        addRunDependency("input-script");
        fetch(inputName).then((response) => {
          if (!response.ok) throw new Error(response.status + " " + response.statusText);
          return response.text();
        }).then((text) => { FS.writeFile("/tmp/input.json", text); })
          .catch((error) => console.error("the input script " + inputName + " could not be fetched: " + error))
          .finally(() => removeRunDependency("input-script"));
      }
    }],
    onRuntimeInitialized: () => {
      console.log("[web] the game starts");
      document.getElementById("loading").classList.add("done");
    },
    onExit: (code) => { logLine("[web] exit " + code, false); },
  };
  // Test mode: the last frame's picture goes to the server too.
  window.throngwayScreenshotSaved = function (path) {
    if (!testMode) return;
    fetch("/screenshot", { method: "POST", body: FS.readFile(path) }).catch(() => {});
  };
  // The game calls this after each write to the store, so progress survives a reload.
  window.throngwayFlushStore = function () {
    FS.syncfs(false, (error) => { if (error) console.error("the progress could not be saved: " + error); });
  };
})();
