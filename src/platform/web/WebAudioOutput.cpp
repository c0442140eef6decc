/*
 * Renders mixed sound in C++ on demand from JavaScript audio nodes. Open publishes the new object
 * through gOutput and installs the page's gesture listeners. The first accepted gesture creates
 * the context and its node; from then on each request runs through render, sf_audio_render and
 * Render into the mixer, and the samples come back as floats. The JavaScript side keeps its state
 * in the SF object, where the hidden flag set by SetHidden also holds back the gesture handler.
 */
#include "platform/web/WebAudioOutput.h"

#include <emscripten.h>

#include "platform/services/ProgramNames.h"

namespace platform::web {

namespace {
// Not an owner: Open sets it and the destructor clears it, so the exported C function can find the
// object.
WebAudioOutput* gOutput = nullptr;

EM_JS(int, sf_audio_available, (), {
    return (typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext)) ? 1 : 0;
});

// The context is made at the player's first touch, click or key (and resumed at any later one while
// the browser holds it suspended). An audio worklet plays the mixer's blocks, which the page renders
// when the worklet asks; where there is no worklet (an older browser, a page not served securely) a
// ScriptProcessorNode pulls them. `mark` begins each of its lines on the console (MessageMark).
EM_JS(void, sf_audio_listen, (int rate, int blockFrames, int lowFrames, const char* mark), {
    var said = UTF8ToString(mark);
    SF.audioPath = "none";
    SF.audioRendered = 0;
    function render(frames) {
        SF.audioRendered += frames;
        // The returned address counts bytes while HEAP16 is indexed by 16-bit samples, hence the
        // halving.
        var at = _sf_audio_render(frames) >> 1;
        // A fresh array for each request, because the C++ block is overwritten by the next one and
        // the worklet path gives this buffer away.
        var samples = new Float32Array(frames * 2);
        // Scales 16-bit samples to Web Audio's float range: -32768 becomes -1 and 16384 becomes
        // 0.5.
        for (var i = 0; i < frames * 2; i++) samples[i] = HEAP16[at + i] / 32768;
        return samples;
    }
    function processorNode(context) {
        var node = context.createScriptProcessor(blockFrames * 2, 0, 2);
        node.onaudioprocess = function (event) {
            var out = event.outputBuffer;
            var samples = render(out.length);
            var left = out.getChannelData(0);
            var right = out.getChannelData(1);
            for (var i = 0; i < out.length; i++) {
                // Web Audio wants one array per channel, so the interleaved pairs are split: frame
                // 3 comes from samples 6 and 7.
                left[i] = samples[2 * i];
                right[i] = samples[2 * i + 1];
            }
        };
        node.connect(context.destination);
        SF.audioPath = "processor";
    }
    function workletNode(context) {
        if (!context.audioWorklet || typeof AudioWorkletNode === "undefined") {
            processorNode(context);
            return;
        }
        // The worklet's source is text held in SF, so a blob URL lets addModule load it without a
        // separate file.
        var url = URL.createObjectURL(new Blob([SF.mixerWorklet], {type: "application/javascript"}));
        context.audioWorklet.addModule(url).then(function () {
            var node = new AudioWorkletNode(context, "stackfall-mixer", {
                numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
                processorOptions: {block: blockFrames, low: lowFrames}});
            node.port.onmessage = function (event) {
                var samples = render(event.data);
                // Listing the buffer transfers it instead of copying it; the array can't be used
                // here afterwards.
                node.port.postMessage(samples, [samples.buffer]);
            };
            node.connect(context.destination);
            SF.audioPath = "worklet";
        }, function () {
            processorNode(context);
        });
    }
    function unlock() {
        // A gesture that arrives while the page is hidden must not start sound.
        if (SF.hidden) return;
        if (!SF.audio) {
            var Context = window.AudioContext || window.webkitAudioContext;
            try {
                SF.audio = new Context({sampleRate: rate});
            } catch (e) {
                // A browser may refuse the requested rate, so a second attempt accepts the
                // device's own.
                try {
                    SF.audio = new Context();
                } catch (e2) {
                    SF.audio = null;
                }
            }
            if (!SF.audio) {
                console.warn(said + "the browser gives no audio; the game is silent");
                // Removal needs the same function and capture flag as the registration below.
                kinds.forEach(function (kind) { window.removeEventListener(kind, unlock, true); });
                return;
            }
            if (SF.audio.sampleRate != rate) {
                console.warn(said + "the audio plays at " + SF.audio.sampleRate + " Hz, not " + rate + " Hz");
            }
            workletNode(SF.audio);
        }
        if (SF.audio.state !== "running") SF.audio.resume();
    }
    var kinds = ["touchstart", "touchend", "mousedown", "keydown"];
    kinds.forEach(function (kind) { window.addEventListener(kind, unlock, true); });
});

EM_JS(void, sf_audio_hidden, (int hidden), {
    SF.hidden = !!hidden;
    if (!SF.audio) return;
    if (hidden) {
        SF.audio.suspend();
    } else {
        SF.audio.resume();
    }
});
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const std::int16_t* sf_audio_render(int frames) {
    return gOutput != nullptr ? gOutput->Render(frames) : nullptr;
}

std::unique_ptr<WebAudioOutput> WebAudioOutput::Open() {
    if (sf_audio_available() == 0) return nullptr;
    std::unique_ptr<WebAudioOutput> output(new WebAudioOutput());
    gOutput = output.get();
    // The temporary mark string lives until this call returns, which is enough because the script
    // copies it first.
    sf_audio_listen(kRate, kBlockFrames, kLowFrames, MessageMark().c_str());
    return output;
}

WebAudioOutput::WebAudioOutput() : mixer_(kRate, 2) {}

WebAudioOutput::~WebAudioOutput() {
    // An output opened later may already have taken the pointer, and it must keep it.
    if (gOutput == this) gOutput = nullptr;
}

void WebAudioOutput::Play(int voice, const AudioClip& clip) { mixer_.Play(voice, clip.Open(kRate)); }

void WebAudioOutput::SetHidden(bool hidden) { sf_audio_hidden(hidden ? 1 : 0); }

const std::int16_t* WebAudioOutput::Render(int frames) {
    // Two samples per frame: 1024 frames need 2048. The returned pointer holds only until the next
    // call, which may move or overwrite the block.
    block_.resize(static_cast<std::size_t>(frames) * 2);
    mixer_.Mix(block_.data(), frames);
    return block_.data();
}

}  // namespace platform::web
