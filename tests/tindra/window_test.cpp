// The real window, driven through its buttons and its edit on the offscreen platform.
#include "TForm1.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Gzip.h"
#include "TestFiles.h"
#include "WindowHelpers.h"
#include "ktio/FileNames.h"
#include "ktui/TQueuedUiHost.h"

namespace tindra {
namespace {

using TKind = TQueuedUiHost::TKind;

// The window's controls, found by their names.
struct TControls : TNamedControls {
  using TNamedControls::TNamedControls;
  QPushButton* Button1 = Find<QPushButton>("Button1");
  QPushButton* Button2 = Find<QPushButton>("Button2");
  QPushButton* Button3 = Find<QPushButton>("Button3");
  QLineEdit* Edit1 = Find<QLineEdit>("Edit1");
  QLabel* Label1 = Find<QLabel>("Label1");
};

struct TWindow {
  TTempDir dir;
  TQueuedUiHost host;
  TForm1 form{&host};
  const TControls ui{form};
  std::string input = dir / "ab.fas";

  TWindow() { WriteText(input, ">a\nACGTACGTAC\n>b\nacg\n"); }
  void Choose(const std::optional<std::string>& file) {
    host.QueueFile(file);
    QTest::mouseClick(ui.Button2, Qt::LeftButton);
  }
  void TypeLength(const QString& text) {
    ui.Edit1->clear();
    QTest::keyClicks(ui.Edit1, text);
  }
  void Resample(const std::optional<std::string>& out) {
    host.QueueFile(out);
    QTest::mouseClick(ui.Button1, Qt::LeftButton);
  }
};

TEST(TindraWindow, StartsAsDesigned) {
  TWindow w;
  const auto& ui = w.ui;
  EXPECT_EQ(w.form.windowTitle(), "Tindra");
  EXPECT_EQ(w.form.size(), QSize(164, 176));
  EXPECT_EQ(ui.Button1->text(), "Resample");
  EXPECT_FALSE(ui.Button1->isEnabled());
  EXPECT_EQ(ui.Button2->text(), "Choose Input File");
  EXPECT_EQ(ui.Edit1->text(), "100");
  EXPECT_EQ(ui.Label1->text(), "Length of resampled seq");
  EXPECT_EQ(ui.Button3->text(), "About");
  EXPECT_EQ(ClippedCaptions(w.form), std::vector<std::string>{});
  EXPECT_EQ(NamelessControls(w.form), std::vector<std::string>{});
  // Tab order: Resample, Choose Input File, the length, About.
  EXPECT_EQ(TabStops(ui.Button1), (std::vector<std::string>{"Button1", "Button2", "Edit1", "Button3"}));
}

TEST(TindraWindow, ChoosingEnablesResampleAndAMissingFileChangesNothing) {
  TWindow w;
  const std::string missing = w.dir / "missing.fas";
  w.Choose(missing);
  EXPECT_FALSE(w.ui.Button1->isEnabled());
  w.Choose(std::nullopt);
  EXPECT_FALSE(w.ui.Button1->isEnabled());
  w.Choose(w.input);
  EXPECT_TRUE(w.ui.Button1->isEnabled());
  w.Choose(missing);
  EXPECT_TRUE(w.ui.Button1->isEnabled());
  EXPECT_EQ(w.form.Logic().InputFile(), w.input);
  ASSERT_EQ(w.host.Shown().size(), 2u);
  EXPECT_EQ(w.host.Shown()[1].kind, TKind::Message);
  EXPECT_EQ(w.host.Shown()[1].text, "Specified file " + missing + " does not exist");
  EXPECT_EQ(w.host.FileQuestions()[0].startDir, ProgramDir());
}

TEST(TindraWindow, TwoPressesWriteTheExampleAndItsSecondRun) {
  TWindow w;
  w.Choose(w.input);
  w.TypeLength("5");
  w.Resample(w.dir / "first.fas");
  w.Resample(w.dir / "second.fas");
  EXPECT_TRUE(w.host.Shown().empty());
  EXPECT_EQ(ReadText(w.dir / "first.fas"), ">a\r\nAAAGG\r\n>b\r\nAA-GG\r\n");
  EXPECT_EQ(ReadText(w.dir / "second.fas"), ">a\r\nGTCTA\r\n>b\r\n--C--\r\n");
  ASSERT_EQ(w.host.FileQuestions().size(), 3u);
  EXPECT_EQ(w.host.FileQuestions()[2].proposedName, "resampled.fas");
}

TEST(TindraWindow, ABadLengthIsAnErrorBeforeAnyDialog) {
  TWindow w;
  w.Choose(w.input);
  w.TypeLength("7 ");
  w.Resample(w.dir / "out.fas");
  w.TypeLength("0");
  w.Resample(w.dir / "out.fas");
  ASSERT_EQ(w.host.Shown().size(), 2u);
  EXPECT_EQ(w.host.Shown()[0].kind, TKind::Error);
  EXPECT_EQ(w.host.Shown()[0].text, "Not a valid number: 7 ");
  EXPECT_EQ(w.host.Shown()[1].text, "Resampled sequence must have a length >0!");
  EXPECT_EQ(w.host.FileQuestions().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(w.dir / "out.fas"));
  EXPECT_TRUE(w.ui.Button1->isEnabled());
  EXPECT_EQ(w.ui.Edit1->text(), "0");
}

TEST(TindraWindow, AboutShowsANotice) {
  TWindow w;
  QTest::mouseClick(w.ui.Button3, Qt::LeftButton);
  ASSERT_EQ(w.host.Shown().size(), 1u);
  EXPECT_EQ(w.host.Shown()[0].kind, TKind::Message);
}

// A file dropped on the window is the input as if chosen with "Choose Input File", a gzip file
// too, and "Resample" writes what the plain file gives.
TEST(TindraWindow, AFileDroppedOnTheWindowIsTheInput) {
  TWindow chosen, dropped;
  chosen.Choose(chosen.input);
  chosen.Resample(chosen.dir / "out.fas");
  const std::string packed = dropped.dir / "ab.fas.gz";
  WriteText(packed, Gzipped(ReadText(dropped.input)));
  EXPECT_FALSE(dropped.ui.Button1->isEnabled());
  EXPECT_TRUE(DropFiles(dropped.ui.Edit1, {4, 4}, {packed}));
  EXPECT_EQ(dropped.ui.Edit1->text(), "100");
  EXPECT_TRUE(dropped.ui.Button1->isEnabled());
  EXPECT_EQ(dropped.form.Logic().InputFile(), packed);
  dropped.Resample(dropped.dir / "out.fas");
  EXPECT_EQ(ReadText(dropped.dir / "out.fas"), ReadText(chosen.dir / "out.fas"));
  EXPECT_TRUE(dropped.host.Shown().empty());
}

}  // namespace
}  // namespace tindra
