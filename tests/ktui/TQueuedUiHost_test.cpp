/*
 * Checks a user interface host that needs no screen: answers are queued beforehand, and questions
 * and boxes are recorded for reading afterwards. RunGuarded runs work against such a host and
 * turns an exception into an error box.
 */
#include "ktui/TQueuedUiHost.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Open and save questions draw on one file queue, colours on their own, so the colour is still
// answered after the files have run out. A queued nullopt is a cancel, and cancelled questions are
// recorded too.
TEST(TQueuedUiHost, AnswersInOrderThenCancels) {
  TQueuedUiHost host;
  host.QueueFile("a.fas");
  host.QueueFile(std::nullopt);
  host.QueueColour(0x123456u);
  EXPECT_EQ(host.AskOpenFile({}), "a.fas");
  TFileQuestion save;
  save.proposedName = "out.txt";
  EXPECT_EQ(host.AskSaveFile(save), std::nullopt);
  EXPECT_EQ(host.AskOpenFile({}), std::nullopt);  // nothing queued: cancel
  EXPECT_EQ(host.AskColour(7), 0x123456u);
  EXPECT_EQ(host.AskColour(8), std::nullopt);
  ASSERT_EQ(host.FileQuestions().size(), 3u);
  EXPECT_EQ(host.FileQuestions()[1].proposedName, "out.txt");
  EXPECT_EQ(host.ColourQuestions(), (std::vector<std::uint32_t>{7, 8}));
}

TEST(RunGuarded, TurnsAnEscapingErrorIntoAnErrorBox) {
  TQueuedUiHost host;
  RunGuarded(host, [] { throw std::runtime_error("disk on fire"); });
  // A run without an exception adds no box of its own: the second entry is the work's own message.
  RunGuarded(host, [&] { host.ShowMessage("fine"); });
  ASSERT_EQ(host.Shown().size(), 2u);
  EXPECT_EQ(host.Shown()[0].kind, TQueuedUiHost::TKind::Error);
  EXPECT_EQ(host.Shown()[0].text, "disk on fire");
  EXPECT_EQ(host.Shown()[1].kind, TQueuedUiHost::TKind::Message);
}

// The busy cursor goes however the work ends, and before the error box shows.
TEST(RunGuarded, TheBusyCursorEndsBeforeTheErrorBox) {
  TQueuedUiHost host;
  RunGuarded(host, [&] {
    // The guard is destroyed while the exception unwinds the work, thus before a handler in
    // RunGuarded can show anything.
    const TBusy busy(host);
    EXPECT_TRUE(host.Busy());
    throw std::runtime_error("disk on fire");
  });
  EXPECT_FALSE(host.Busy());
  ASSERT_EQ(host.Shown().size(), 1u);
  // Each shown box records whether the host was busy at that moment.
  EXPECT_FALSE(host.Shown()[0].busy);
}

// The text of std::bad_alloc varies between libraries, so a fixed sentence replaces it.
TEST(RunGuarded, MemoryThatRunsOutIsSaidPlainly) {
  TQueuedUiHost host;
  RunGuarded(host, [] { throw std::bad_alloc(); });
  ASSERT_EQ(host.Shown().size(), 1u);
  EXPECT_EQ(host.Shown()[0].text, "Not enough memory to build the output");
}
