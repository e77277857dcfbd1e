// The real window, driven through its buttons and its edit on the offscreen platform.
#include "TForm1.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
  // The lookups run while the struct is being built, so the form must already exist, and the
  // pointers are usable only as long as it lives.
  QPushButton* Button1 = Find<QPushButton>("Button1");
  QPushButton* Button2 = Find<QPushButton>("Button2");
  QPushButton* Button3 = Find<QPushButton>("Button3");
  QLineEdit* Edit1 = Find<QLineEdit>("Edit1");
  QLabel* Label1 = Find<QLabel>("Label1");
};

// A form with its own queued host and temporary directory. The member order matters: form takes
// the address of host, ui searches form, and input is built from dir. Destruction runs the other
// way, so the form goes before the host it points to.
struct TWindow {
  TTempDir dir;
  TQueuedUiHost host;
  TForm1 form{&host};
  const TControls ui{form};
  std::string input = dir / "ab.fas";

  TWindow() { WriteText(input, ">a\nACGTACGTAC\n>b\nacg\n"); }
  void Choose(const std::optional<std::string>& file) {
    // The answer must be queued before the click, because mouseClick returns only after the
    // button's handler has run and asked for the file.
    host.QueueFile(file);
    QTest::mouseClick(ui.Button2, Qt::LeftButton);
  }
  void TypeLength(const QString& text) {
    // The edit starts with 100 and typed keys are added to what is there, so without clearing, "5"
    // would give 1005.
    ui.Edit1->clear();
    QTest::keyClicks(ui.Edit1, text);
  }
  void Resample(const std::optional<std::string>& out) {
    // A press that fails before the file dialog asks no question, so this answer is then not used.
    host.QueueFile(out);
    QTest::mouseClick(ui.Button1, Qt::LeftButton);
  }
};

TEST(TindraWindow, StartsAsDesigned) {
  TWindow w;
  const auto& ui = w.ui;
  EXPECT_EQ(w.form.windowTitle(), "Tindra");
  EXPECT_EQ(w.form.size(), WithNoteLine(w.form, QSize(164, 176)));
  EXPECT_EQ(ui.Button1->text(), "Resample");
  EXPECT_FALSE(ui.Button1->isEnabled());
  EXPECT_EQ(ui.Button2->text(), "Choose Input File");
  EXPECT_EQ(ui.Edit1->text(), "100");
  EXPECT_EQ(ui.Label1->text(), "Length of resampled seq");
  EXPECT_EQ(ui.Button3->text(), "About");
  EXPECT_EQ(ClippedCaptions(w.form), std::vector<std::string>{});
  EXPECT_EQ(OverlappingControls(w.form), std::vector<std::string>{});
  EXPECT_EQ(NamelessControls(w.form), std::vector<std::string>{});
  // Tab order from top to bottom: Choose Input File, the length, Resample, About.
  EXPECT_EQ(TabStops(ui.Button2), (std::vector<std::string>{"Button2", "Edit1", "Button1", "Button3"}));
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
}

TEST(TindraWindow, TwoPressesWriteTheExampleAndItsSecondRun) {
  TWindow w;
  w.Choose(w.input);
  w.TypeLength("5");
  w.Resample(w.dir / "first.fas");
  w.Resample(w.dir / "second.fas");
  EXPECT_TRUE(w.host.Shown().empty());
  EXPECT_EQ(ReadText(w.dir / "first.fas"), ">a\r\nAAAGG\r\n>b\r\nAA-GG\r\n");
  // The second press goes on from the random state the first one left, so it gives the second
  // replicate of the command line's -n 2 run and not the first again.
  EXPECT_EQ(ReadText(w.dir / "second.fas"), ">a\r\nGTCTA\r\n>b\r\n--C--\r\n");
  // One question for the input and one for each press; index 2 is the second press.
  ASSERT_EQ(w.host.FileQuestions().size(), 3u);
  EXPECT_EQ(w.host.FileQuestions()[2].proposedName, "resampled.fas");
}

TEST(TindraWindow, ABadLengthIsAnErrorBeforeAnyDialog) {
  TWindow w;
  w.Choose(w.input);
  w.TypeLength("7 ");
  w.Resample(w.dir / "out.fas");
  // Unlike "7 ", this is a valid number, so it gets past the parsing and fails the check for a
  // length above zero.
  w.TypeLength("0");
  w.Resample(w.dir / "out.fas");
  ASSERT_EQ(w.host.Shown().size(), 2u);
  EXPECT_EQ(w.host.Shown()[0].kind, TKind::Error);
  EXPECT_EQ(w.host.Shown()[0].text, "Not a valid number: 7 ");
  EXPECT_EQ(w.host.Shown()[1].text, "Resampled sequence must have a length >0!");
  // Only Choose asked for a file: both presses stopped at the length, and their queued answers
  // were never requested.
  EXPECT_EQ(w.host.FileQuestions().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(w.dir / "out.fas"));
  EXPECT_TRUE(w.ui.Button1->isEnabled());
  // The refused text stays in the edit, and the button stays enabled, so the user can correct it
  // and press again.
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
  // Two windows with separate hosts and directories, so the dropped run cannot pick up the random
  // state or files of the chosen one.
  TWindow chosen, dropped;
  chosen.Choose(chosen.input);
  chosen.Resample(chosen.dir / "out.fas");
  const std::string packed = dropped.dir / "ab.fas.gz";
  WriteText(packed, Gzipped(ReadText(dropped.input)));
  EXPECT_FALSE(dropped.ui.Button1->isEnabled());
  // The drop lands on the edit and not on bare window, because a line edit accepts dropped text
  // itself. The length must still read 100 afterwards, with no path inserted.
  EXPECT_TRUE(DropFiles(dropped.ui.Edit1, {4, 4}, {packed}));
  EXPECT_EQ(dropped.ui.Edit1->text(), "100");
  EXPECT_TRUE(dropped.ui.Button1->isEnabled());
  EXPECT_EQ(dropped.form.Logic().InputFile(), packed);
  dropped.Resample(dropped.dir / "out.fas");
  // Both windows make their first press with length 100, so equal output shows that the gzip file
  // was read as the same sequences.
  EXPECT_EQ(ReadText(dropped.dir / "out.fas"), ReadText(chosen.dir / "out.fas"));
  EXPECT_TRUE(dropped.host.Shown().empty());
}

// A long resampling goes on beside the window, which says how far it has come and takes no
// other input. Cancel stops it and leaves the old file as it was, with nothing beside it; the
// run has used up its draws all the same, so the next one writes what it would have written.
TEST(TindraWindow, ALongRunShowsHowFarItIsAndCancelLeavesTheOldFile) {
  TWindow w;
  w.Choose(w.input);
  const std::string out = w.dir / "boot.fas";
  WriteText(out, "an earlier resampling\n");
  w.TypeLength("400000000");
  w.host.QueueFile(out);
  const TWorkSeen seen = PressDuringWork(w.form, w.ui.Button1, TWorkWait::HowFar);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.enabled, std::vector<std::string>{});
  EXPECT_EQ(seen.barMaximum, 1000);
  EXPECT_GT(seen.barValue, 0);
  EXPECT_LT(seen.barValue, 1000);
  EXPECT_TRUE(w.host.Shown().empty());
  EXPECT_EQ(ReadText(out), "an earlier resampling\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.dir.Path()), {}), 2);
  EXPECT_TRUE(w.ui.Button1->isEnabled());

  TWindow fresh;
  fresh.Choose(fresh.input);
  fresh.TypeLength("400000000");
  fresh.Resample("/dev/null");
  fresh.TypeLength("20");
  fresh.Resample(fresh.dir / "second.fas");
  w.TypeLength("20");
  w.Resample(out);
  EXPECT_EQ(ReadText(out), ReadText(fresh.dir / "second.fas"));
}

TEST(TindraWindow, TheTitleNamesTheInputAndALineSaysWhatWasWritten) {
  TWindow w;
  w.Choose(w.input);
  EXPECT_EQ(w.form.windowTitle(), "ab.fas - Tindra");
  w.TypeLength("20");
  w.Resample(w.dir / "out.fas");
  // ">a" CR LF, 20 characters, CR LF; the same for "b".
  EXPECT_EQ(NoteLine(w.form)->accessibleName().toStdString(),
            "Wrote " + (w.dir / "out.fas") + ": 2 sequences of 20 columns, 52 bytes");
}

// The real dialogs: a name typed without an extension takes the chosen type's, and the overwrite
// question is asked for that final name.
TEST(TindraWindow, TheRealSaveDialogAddsTheExtensionAndAsksForTheFinalName) {
  TTempDir dir;
  const std::string input = dir / "ab.fas";
  WriteText(input, ">a\nACGTACGTAC\n>b\nacg\n");
  TForm1 form;  // its own dialogs
  const TControls ui{form};
  std::vector<std::string> typed = {input, dir / "boot", dir / "boot"};
  std::vector<QString> asked;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      asked.push_back(box->text());
      box->button(QMessageBox::Yes)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !typed.empty()) {
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(typed.front()));
      typed.erase(typed.begin());
      // Later, so that this timer can answer the question that accepting may ask.
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
  });
  answer.start(10);
  ui.Button2->click();
  ASSERT_TRUE(ui.Button1->isEnabled());
  ui.Edit1->setText("5");
  ui.Button1->click();
  EXPECT_TRUE(std::filesystem::exists(dir / "boot.fas"));
  EXPECT_FALSE(std::filesystem::exists(dir / "boot"));
  EXPECT_TRUE(asked.empty());
  ui.Button1->click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].contains("boot.fas")) << asked[0].toStdString();
  EXPECT_TRUE(typed.empty());
}

// Return presses the button that has the focus, as Space does.
TEST(TindraWindow, ReturnPressesTheFocusedButton) {
  TWindow w;
  w.form.show();
  w.host.QueueFile(w.input);
  w.ui.Button2->setFocus();
  QTest::keyClick(w.ui.Button2, Qt::Key_Return);
  EXPECT_EQ(w.form.Logic().InputFile(), w.input);
  QTest::keyClick(w.ui.Button3, Qt::Key_Enter);
  ASSERT_EQ(w.host.Shown().size(), 1u);
  EXPECT_EQ(w.host.Shown()[0].kind, TKind::Message);
}

}  // namespace
}  // namespace tindra
