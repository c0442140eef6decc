// The floor the browser game is compared with (bench/browser/measure.mjs): an emscripten program that
// clears its canvas once a frame and tells the page it is ready after the first frame, as the game does;
// with ?fps=N in the page's address, only N times a second (the idle menu's floor, bench/browser/idle.mjs);
// with ?canvas=page, its canvas's backing store sized as the game sizes its own (the CSS size times
// devicePixelRatio: the same canvas), else the element's default 300 x 150.
#include <emscripten.h>

EM_JS(void, frame_drawn, (int frames), {
    var canvas = Module.canvas;
    if (new URLSearchParams(location.search).get('canvas') === 'page') {
        var ratio = window.devicePixelRatio || 1;
        var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
        var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
    }
    var gl = canvas.getContext('webgl');
    if (gl) {
        gl.clearColor(0.11, 0.13, 0.31, 1.0);
        gl.clear(gl.COLOR_BUFFER_BIT);
    }
    if (frames == 1) {
        window.stackfall = { script: function() { return ""; }, firstFrameMs: performance.now(), frames: 1 };
        document.body.dataset.stackfall = 'ready';
    } else {
        window.stackfall.frames = frames;
    }
});

// Whether this animation frame clears: every one, or with ?fps=N once 1/N s has (all but) passed.
EM_JS(int, frame_due, (void), {
    var fps = Number(new URLSearchParams(location.search).get('fps')) || 0;
    var now = performance.now();
    if (fps > 0 && Module.lastClear !== undefined && now - Module.lastClear < 900 / fps) return 0;
    Module.lastClear = now;
    return 1;
});

static int frames = 0;

static void Frame(void) {
    if (frame_due()) frame_drawn(++frames);
}

int main(void) {
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
