// The main() of every test binary: headless drivers for SDL and Mesa unless the caller chose
// others, then GoogleTest.

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef TRAILSHOT_TEST_GL
// Mesa's software driver keeps a few hundred bytes it never frees; AddressSanitizer's other
// checks stay on in binaries that open an OpenGL context.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
