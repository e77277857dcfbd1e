/*
 * Checks only that these headers compile together; the empty test asserts nothing at run time.
 */
#include <gtest/gtest.h>

#include "ScoreFile.h"
#include "TFFile.h"
#include "TestFiles.h"
#include "ktui/TQueuedUiHost.h"

namespace veltra {
namespace {

TEST(Smoke, Builds) {}

}  // namespace
}  // namespace veltra
