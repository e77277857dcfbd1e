/*
 * Checks HasDisplay against a table of platform, DISPLAY and Wayland values, passed as plain
 * arguments so that the test never touches the process environment.
 */
#include "ktstart/ProgramStart.h"

#include <gtest/gtest.h>

// Whether the window has a display to open on, from the environment Qt reads; null is unset.
TEST(HasDisplay, FromThePlatformAndTheDisplayVariables) {
  // A single named platform looks only at its own variable: xcb with just wayland-0 is false, and
  // wayland with just :0 is false. In the list wayland;xcb one match is enough, so :0 alone makes
  // it true.
  const struct {
    const char* platform;
    const char* display;
    const char* wayland;
    bool has;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},
      {"", "", "", false},
      {nullptr, ":0", nullptr, true},
      {nullptr, nullptr, "wayland-0", true},
      {"xcb", nullptr, "wayland-0", false},
      {"xcb", ":1", nullptr, true},
      {"xcb:nograb", ":1", nullptr, true},
      {"wayland", ":0", nullptr, false},
      {"wayland-egl", nullptr, "wayland-1", true},
      {"wayland;xcb", ":0", nullptr, true},
      {"wayland;xcb", nullptr, nullptr, false},
      {"offscreen", nullptr, nullptr, true},
      {"minimal", nullptr, nullptr, true},
      {"eglfs", nullptr, nullptr, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasDisplay(c.platform, c.display, c.wayland), c.has)
        << (c.platform ? c.platform : "(unset)") << " " << (c.display ? c.display : "(unset)") << " "
        << (c.wayland ? c.wayland : "(unset)");
  }
}
