// Which renderer the window takes when none is named: software where OpenGL is surely drawn in
// software, SDL's accelerated one where a GPU may draw it.
#include <gtest/gtest.h>

#include "platform/sdl/RendererChoice.h"

namespace {

using platform::sdl::GraphicsFacts;

// Checks by tables the decisions behind the renderer choice: whether facts about the machine
// already tell that OpenGL would be drawn in software, whether a renderer string names a software
// rasteriser, and whether a setting's value asks for software. The tests open no window and hand
// in the facts themselves.
TEST(RendererChoice, SoftwareWhereOpenGlCannotReachAGpu) {
    struct Case {
        const char* what;
        GraphicsFacts facts;
        bool software;
    };
    // The four facts are, in order: software asked for, X11, direct rendering, a device in sight.
    // The first settles it alone; otherwise direct rendering decides on X11 and the device
    // elsewhere.
    const Case cases[] = {
        {"X11 with direct rendering", {false, true, true, true}, false},
        {"X11 with direct rendering, the device out of sight (a sandbox)", {false, true, true, false}, false},
        {"X11 without direct rendering (a virtual or remote X server), a GPU in the machine", {false, true, false, true},
         true},
        {"X11 without direct rendering, no device", {false, true, false, false}, true},
        {"Wayland or another display, a device", {false, false, false, true}, false},
        {"another display, no device", {false, false, false, false}, true},
        {"software asked for, with a GPU and direct rendering", {true, true, true, true}, true},
        {"software asked for, off X11", {true, false, false, true}, true},
    };
    for (const Case& c : cases) {
        // SoftwareGlReason answers with a text, and an empty one means no reason for software.
        EXPECT_EQ(!platform::sdl::SoftwareGlReason(c.facts).empty(), c.software) << c.what;
    }
}

TEST(RendererChoice, KnowsTheSoftwareRasterisersByTheirRendererString) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // LLVM in the string is no sign by itself: the AMD row holds it too and still counts as a GPU.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"SWRAST", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"virgl (Mesa Intel(R) Xe Graphics)", false},
        {"", false},  // no OpenGL context: SDL's renderer is not an OpenGL one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::sdl::IsSoftwareGlRenderer(c.renderer), c.software) << '"' << c.renderer << '"';
    }
}

TEST(RendererChoice, ReadsLibglAlwaysSoftwareAsMesaDoes) {
    for (const char* yes : {"1", "true", "TRUE", "y", "yes"}) EXPECT_TRUE(platform::sdl::AsksForSoftware(yes)) << yes;
    for (const char* no : {"0", "false", "no", "", "2", "on"}) EXPECT_FALSE(platform::sdl::AsksForSoftware(no)) << no;
    // Null is what getenv gives for a variable that is not set.
    EXPECT_FALSE(platform::sdl::AsksForSoftware(nullptr));
}

}  // namespace
