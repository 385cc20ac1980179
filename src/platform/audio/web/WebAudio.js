// The page's sound output (linked in with --pre-js by the audio module). The game hands over the mix of each
// frame as it makes it; this queues it to a small player in the browser's audio thread (an AudioWorklet) or,
// where the page is not served over https or from localhost and has no worklets, to a ScriptProcessorNode
// on the page's own thread. Browsers let a page make sound only after the player has touched it or pressed
// a key, so the output is made on the first such touch and resumed on later ones after an interruption (a
// phone call, a locked screen). Until then, and whenever it cannot play, the mix goes unheard.
Module.quillAudio = (function () {
  // Reads the queued 48 kHz stereo mix at the output's own rate, straight lines between samples, and
  // counts what it has played. Shared as source by the worklet and the fallback.
  var READER =
    "function QuillReader(step) { this.step = step; this.chunks = []; this.offset = 0; this.played = 0; this.peak = 0;" +
    "  this.frac = 0; this.pl = 0; this.pr = 0; this.cl = 0; this.cr = 0; }" +
    "QuillReader.prototype.next = function () {" +
    "  while (this.chunks.length && this.offset * 2 >= this.chunks[0].length) {" +
    "    this.offset -= this.chunks[0].length / 2; this.chunks.shift(); }" +
    "  if (!this.chunks.length) { this.cl = 0; this.cr = 0; return; }" +
    "  var c = this.chunks[0]; this.cl = c[2 * this.offset]; this.cr = c[2 * this.offset + 1];" +
    "  this.peak = Math.max(this.peak, Math.abs(this.cl), Math.abs(this.cr));" +
    "  this.offset++; this.played++; };" +
    "QuillReader.prototype.fill = function (left, right) {" +
    "  for (var i = 0; i < left.length; i++) {" +
    "    this.frac += this.step;" +
    "    while (this.frac >= 1) { this.frac -= 1; this.pl = this.cl; this.pr = this.cr; this.next(); }" +
    "    left[i] = this.pl + (this.cl - this.pl) * this.frac;" +
    "    right[i] = this.pr + (this.cr - this.pr) * this.frac; } };";
  var WORKLET = READER +
    "class QuillMix extends AudioWorkletProcessor {" +
    "  constructor(options) { super(); this.reader = new QuillReader(options.processorOptions.step);" +
    "    this.count = 0; var self = this; this.port.onmessage = function (e) { self.reader.chunks.push(e.data); }; }" +
    "  process(inputs, outputs) { var out = outputs[0]; this.reader.fill(out[0], out[1] || out[0]);" +
    "    if ((++this.count & 7) == 0) this.port.postMessage([this.reader.played, this.reader.peak]); return true; } }" +
    "registerProcessor('quill-mix', QuillMix);";

  var audio = { ctx: null, send: null, sent: 0, played: 0, peak: 0, ready: false, failed: false, listening: false };

  function make() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) { audio.failed = true; console.log("audio: this browser has no Web Audio; the game plays silently"); return; }
    try {
      audio.ctx = new Context({ sampleRate: 48000, latencyHint: "interactive" });
    } catch (e) {
      audio.ctx = new Context(); // the output's own rate; the reader converts
    }
    var step = 48000 / audio.ctx.sampleRate;
    if (audio.ctx.audioWorklet && window.AudioWorkletNode) {
      var url = URL.createObjectURL(new Blob([WORKLET], { type: "application/javascript" }));
      audio.ctx.audioWorklet.addModule(url).then(function () {
        var node = new AudioWorkletNode(audio.ctx, "quill-mix",
          { numberOfInputs: 0, outputChannelCount: [2], processorOptions: { step: step } });
        node.port.onmessage = function (e) { audio.played = e.data[0]; audio.peak = e.data[1]; };
        node.connect(audio.ctx.destination);
        audio.send = function (chunk) { node.port.postMessage(chunk, [chunk.buffer]); };
        audio.ready = true;
      }, function (e) {
        audio.failed = true;
        console.log("audio: the page's sound player did not start (" + e + "); the game plays silently");
      });
    } else {
      var reader = new (new Function(READER + "; return QuillReader;")())(step);
      var node = audio.ctx.createScriptProcessor(1024, 0, 2);
      node.onaudioprocess = function (e) {
        reader.fill(e.outputBuffer.getChannelData(0), e.outputBuffer.getChannelData(1));
        audio.played = reader.played;
        audio.peak = reader.peak;
      };
      node.connect(audio.ctx.destination);
      audio.send = function (chunk) { reader.chunks.push(chunk); };
      audio.ready = true;
    }
  }

  function touched() {
    if (audio.failed) return;
    if (!audio.ctx) make();
    if (audio.ctx && audio.ctx.state != "running") audio.ctx.resume();
  }

  return {
    // Waits for the first touch or key; called once when the game makes its output.
    start: function () {
      if (audio.listening) return;
      audio.listening = true;
      ["pointerdown", "pointerup", "touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
        document.addEventListener(type, touched, { capture: true, passive: true });
      });
    },
    // Frames handed over and not yet played; -1 while nothing can be heard.
    queued: function () {
      if (!audio.ready || audio.ctx.state != "running") return -1;
      return audio.sent - audio.played;
    },
    // `frames` frames of interleaved stereo floats at `ptr` in the game's memory, after `silence` frames of silence.
    push: function (ptr, frames, silence) {
      var chunk = new Float32Array(2 * (silence + frames));
      chunk.set(HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 2 * frames), 2 * silence);
      audio.send(chunk);
      audio.sent += silence + frames;
    },
    // For the browser test: "none" before the first touch, else the output's state; the frames played and
    // the loudest sample among them.
    state: function () {
      return { state: audio.ctx ? audio.ctx.state : (audio.failed ? "failed" : "none"), played: audio.played,
               peak: audio.peak, rate: audio.ctx ? audio.ctx.sampleRate : 0 };
    },
  };
})();
