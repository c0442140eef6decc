// The browser backend's own JavaScript, at the start of the module (stackfall.js): what the C++
// side's EM_JS functions share (SF), the font loaded before the game starts, and the options of the
// page's address (?seed=N, ?lang=English, ?board=WxH, ?record) as the game's command line.
var SF = {
  family: '"Stackfall Sans", sans-serif',
  textCanvas: typeof document !== 'undefined' ? document.createElement('canvas') : null,

  // A texture from pixels (the atlas) or a canvas (a text): linear filtering, edges clamped.
  texture: function (source, width, height) {
    var gl = SF.gl;
    var texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    if (source instanceof Uint8Array) {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, source);
    } else {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
    }
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return texture;
  },

  // A text's lines: broken at line breaks, and at spaces where a line would pass `wrapWidth` (> 0);
  // each line's width, the line height and the baseline, in pixels, as the desktop's font library
  // lays a text out (a line is the font's ascent plus its descent high).
  layOut: function (text, pixels, bold, wrapWidth) {
    var context = SF.textCanvas.getContext('2d');
    var font = (bold ? 'bold ' : '') + pixels + 'px ' + SF.family;
    context.font = font;
    var metrics = context.measureText('Hg');
    var ascent = metrics.fontBoundingBoxAscent || pixels * 0.928;
    var descent = metrics.fontBoundingBoxDescent || pixels * 0.236;
    var texts = [];
    var paragraphs = text.split('\n');
    for (var p = 0; p < paragraphs.length; p++) {
      if (wrapWidth <= 0) {
        texts.push(paragraphs[p]);
        continue;
      }
      var words = paragraphs[p].split(' ');
      var line = '';
      for (var w = 0; w < words.length; w++) {
        var longer = line === '' ? words[w] : line + ' ' + words[w];
        if (line !== '' && context.measureText(longer).width > wrapWidth) {
          texts.push(line);
          line = words[w];
        } else {
          line = longer;
        }
      }
      texts.push(line);
    }
    var widths = [];
    for (var i = 0; i < texts.length; i++) widths.push(context.measureText(texts[i]).width);
    return {texts: texts, widths: widths, font: font, ascent: Math.ceil(ascent),
            lineHeight: Math.ceil(ascent) + Math.ceil(descent)};
  }
};

// The audio worklet that plays the mixer's blocks: it keeps a few blocks queued and asks the page for
// the next one (a number of frames) whenever fewer than `low` frames are left; a block that has not
// come in time is silence, never an old block again.
SF.mixerWorklet = [
  'class StackfallMixer extends AudioWorkletProcessor {',
  '  constructor(options) {',
  '    super();',
  '    this.block = options.processorOptions.block; this.low = options.processorOptions.low;',
  '    this.queue = []; this.at = 0; this.queued = 0; this.asked = false;',
  '    this.port.onmessage = (event) => { this.queue.push(event.data); this.queued += event.data.length / 2; this.asked = false; };',
  '  }',
  '  process(inputs, outputs) {',
  '    const left = outputs[0][0], right = outputs[0][1] || left;',
  '    for (let i = 0; i < left.length; i++) {',
  '      if (this.queue.length === 0) { left[i] = 0; right[i] = 0; continue; }',
  '      const samples = this.queue[0];',
  '      left[i] = samples[this.at]; right[i] = samples[this.at + 1]; this.at += 2; this.queued--;',
  '      if (this.at >= samples.length) { this.queue.shift(); this.at = 0; }',
  '    }',
  '    if (!this.asked && this.queued < this.low) { this.asked = true; this.port.postMessage(this.block); }',
  '    return true;',
  '  }',
  '}',
  'registerProcessor("stackfall-mixer", StackfallMixer);'
].join('\n');

if (!Module['arguments'] && typeof location !== 'undefined') {
  var sfQuery = new URLSearchParams(location.search);
  var sfArguments = [];
  if (sfQuery.get('seed')) sfArguments.push('--seed', sfQuery.get('seed'));
  if (sfQuery.get('lang')) sfArguments.push('--system-language', sfQuery.get('lang'));
  if (sfQuery.get('board')) sfArguments.push('--board', sfQuery.get('board'));
  if (sfQuery.has('record')) sfArguments.push('--record', 'page');
  Module['arguments'] = sfArguments;
}

// The texts are drawn in our subset of DejaVu Sans (and Bold), shipped beside the module; the game
// starts once both are loaded, or have failed, when the browser's sans-serif draws them instead.
Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  if (typeof FontFace === 'undefined' || typeof document === 'undefined' || !document.fonts) {
    SF.family = 'sans-serif';
    console.warn('stackfall: this browser cannot load fonts; the texts are drawn in its sans-serif');
    return;
  }
  addRunDependency('stackfall-fonts');
  var faces = [['stackfall-sans.woff2', 'normal'], ['stackfall-sans-bold.woff2', 'bold']].map(function (face) {
    return new FontFace('Stackfall Sans', 'url(' + locateFile(face[0]) + ')', {weight: face[1]}).load()
      .then(function (loaded) { document.fonts.add(loaded); });
  });
  Promise.all(faces).then(function () {
    removeRunDependency('stackfall-fonts');
  }, function (error) {
    SF.family = 'sans-serif';
    console.warn('stackfall: the font did not load (' + (error && error.message || error) +
                 '); the texts are drawn in the browser\'s sans-serif');
    removeRunDependency('stackfall-fonts');
  });
}]);
