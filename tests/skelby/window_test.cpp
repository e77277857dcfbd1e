// The real window, offscreen: its controls as designed, and "Work" through its buttons and
// edits with the scripted host answering the dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "Gzip.h"
#include "RandomAlignment.h"
#include "SkelbyFixtures.h"
#include "SkelbyHeadless.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "WindowHelpers.h"
#include "ktui/TQueuedUiHost.h"

namespace {

// Also records when the window reports itself busy.
class TBusyRecordingHost : public TQueuedUiHost {
 public:
  // Each call is appended, so the vector keeps the order of the reports as well as their values.
  void SetBusy(bool busy) override { busy_.push_back(busy); }
  std::vector<bool> busy_;
};

// The window's controls, found by their names.
struct TControls : TNamedControls {
  using TNamedControls::TNamedControls;
  QPushButton* Button1 = Find<QPushButton>("Button1");
  QPushButton* Button2 = Find<QPushButton>("Button2");
  QPushButton* Button3 = Find<QPushButton>("Button3");
  QPushButton* Button4 = Find<QPushButton>("Button4");
  QPushButton* Button5 = Find<QPushButton>("Button5");
  QLabel* Label1 = Find<QLabel>("Label1");
  QLabel* Label2 = Find<QLabel>("Label2");
  QLabel* Label3 = Find<QLabel>("Label3");
  QLineEdit* Edit1 = Find<QLineEdit>("Edit1");
  QLineEdit* Edit2 = Find<QLineEdit>("Edit2");
  QCheckBox* CheckBox1 = Find<QCheckBox>("CheckBox1");
  QCheckBox* CheckBox2 = Find<QCheckBox>("CheckBox2");
  QCheckBox* CheckBox3 = Find<QCheckBox>("CheckBox3");
  QCheckBox* CheckBox4 = Find<QCheckBox>("CheckBox4");
  QGroupBox* RadioGroup1 = Find<QGroupBox>("RadioGroup1");
  QRadioButton* RadioGroup1Item0 = Find<QRadioButton>("RadioGroup1Item0");
  QRadioButton* RadioGroup1Item1 = Find<QRadioButton>("RadioGroup1Item1");
};

class SkelbyWindow : public testing::Test {
 protected:
  // Clears first because key clicks insert into whatever text is there; an empty `text` just
  // leaves the edit empty. The characters arrive as key events, so the edit's own input handling
  // takes part.
  static void Type(QLineEdit* edit, const std::string& text) {
    edit->clear();
    QTest::keyClicks(edit, QString::fromStdString(text));
  }

  // Presses "Work" and gives the messages shown, or the titles of the report written.
  std::vector<std::string> PressWork() {
    // Old messages and the old report both go before the click, so what is returned stems from
    // this run alone. Removing a report that is not there yet is no error.
    host_.ClearShown();
    std::filesystem::remove(output_);
    ui.Button1->click();
    std::vector<std::string> seen;
    for (const auto& shown : host_.Shown()) seen.push_back(shown.text);
    // Messages win over the report, so titles come back only when nothing was shown.
    return seen.empty() ? Titles(ReadText(output_)) : seen;
  }

  // A run of some seconds over a large alignment, its report to replace an earlier one.
  void PrepareLongRun() {
    RandomAlignment(800, 50000, 7, kRealisticMix).SaveFasta(input_, false);
    host_.QueueFile(input_);
    ui.Button2->click();
    host_.QueueFile(output_);
    ui.Button3->click();
    WriteText(output_, "the report of an earlier run\n");
    Type(ui.Edit1, "1000");
    Type(ui.Edit2, "1000");
    host_.ClearShown();
  }

  // Chooses the input and output files through "Load FAS" and "Output File".
  void ChooseFiles() {
    // Each path is queued before the click that asks for it, as click() runs the button's handler
    // before it returns.
    WriteText(input_, Fasta100());
    host_.QueueFile(input_);
    ui.Button2->click();
    host_.QueueFile(output_);
    ui.Button3->click();
  }

  // The order of these members matters: the paths are built from dir_, the form is given the
  // host's address, and ui searches the finished form. Destruction runs in reverse, so the form
  // goes before the host.
  TTempDir dir_;
  std::string input_ = dir_ / "in.fas";
  std::string output_ = dir_ / "report.txt";
  TBusyRecordingHost host_;
  skelby::TForm1 form_{&host_};
  const TControls ui{form_};
};

}  // namespace

TEST_F(SkelbyWindow, ControlsAsDesigned) {
  EXPECT_EQ(form_.windowTitle(), "Skelby 0.03");
  EXPECT_EQ(form_.size(), WithNoteLine(form_, QSize(282, 217)));
  struct TPlace {
    QWidget* widget;
    QRect rect;
    QString text;
  };
  const TPlace places[] = {
      {ui.Button2, {8, 16, 75, 25}, "Load FAS"},
      {ui.Button3, {8, 56, 75, 25}, "Output File"},
      {ui.Button1, {8, 95, 75, 25}, "Work"},
      {ui.Label1, {126, 8, 148, 13}, "Slide window by x nt per round"},
      {ui.Edit1, {126, 27, 148, 21}, skelby::kDefaultStep},
      {ui.Label2, {126, 49, 141, 13}, "Length of sliding window in nt"},
      {ui.Edit2, {126, 68, 148, 21}, skelby::kDefaultWindowLengths},
      // One under the other, none over another.
      {ui.CheckBox1, {126, 91, 148, 16}, "Disregard N/- comparisons"},
      {ui.CheckBox2, {126, 107, 148, 16}, "Count N/- comparisons"},
      {ui.CheckBox3, {126, 123, 148, 16}, "Display results on screen"},
      {ui.RadioGroup1, {8, 141, 116, 67}, "Sequence type"},
      {ui.CheckBox4, {126, 141, 131, 16}, "Overwrite Output"},
      {ui.Button5, {126, 164, 75, 25}, "Chart"},
      {ui.Label3, {179, 196, 78, 13}, ""},
      {ui.Button4, {263, 193, 19, 21}, "(c)"},
  };
  for (const TPlace& p : places) {
    QWidget* w = p.widget;
    ASSERT_NE(w, nullptr);
    const std::string name = w->objectName().toStdString();
    EXPECT_EQ(w->geometry(), p.rect) << name;
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) text = p.text.isEmpty() ? "" : l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
    EXPECT_EQ(text, p.text) << name;
  }
  EXPECT_FALSE(ui.Label3->text().isEmpty());
  EXPECT_EQ(ClippedCaptions(form_), std::vector<std::string>{});
  EXPECT_EQ(OverlappingControls(form_), std::vector<std::string>{});
  EXPECT_EQ(NamelessControls(form_), std::vector<std::string>{});
  // The four check boxes are fixed: checked but for "Display results on screen", all disabled.
  for (QCheckBox* box : {ui.CheckBox1, ui.CheckBox2, ui.CheckBox3, ui.CheckBox4}) {
    EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_EQ(box->isChecked(), box != ui.CheckBox3) << box->objectName().toStdString();
  }
  // "Chart" waits for a report.
  EXPECT_FALSE(ui.Button5->isEnabled());
  EXPECT_TRUE(ui.RadioGroup1Item0->isChecked());
  EXPECT_EQ(ui.RadioGroup1Item0->text(), "DNA (degenerate)");
  EXPECT_EQ(ui.RadioGroup1Item1->text(), "Protein");
}

// Tab goes through the window as it reads, row by row across both columns.
TEST_F(SkelbyWindow, TabOrderFollowsTheScreen) {
  const std::vector<std::string> expected = {"Button2",     "Edit1",     "Button3",   "Edit2",
                                             "CheckBox1",   "Button1",   "CheckBox2", "CheckBox3",
                                             "RadioGroup1", "CheckBox4", "Button5",   "Button4"};
  // The buttons of the radio group are one stop.
  EXPECT_EQ(TabStops(ui.Button2), expected);
}

TEST_F(SkelbyWindow, WindowLengthTextsThroughTheButtons) {
  // The files stay chosen for all the cases and the step keeps its designed value of 1, so the
  // length text is the one thing that varies.
  ChooseFiles();
  for (const TLengthCase& c : WindowLengthCases()) {
    Type(ui.Edit2, c.text);
    EXPECT_EQ(PressWork(), c.result) << "'" << c.text << "'";
  }
}

TEST_F(SkelbyWindow, StepTextsAndTheFirstChecks) {
  // No file is chosen yet, so the name in the message is empty and two blanks meet. This has to
  // run before ChooseFiles.
  EXPECT_EQ(PressWork(), std::vector<std::string>{"Input file  does not exist"});
  ChooseFiles();
  // A fraction, a letter and an empty edit share one message, while zero and too large a number
  // below have their own.
  for (const std::string text : {"1.5", "a", ""}) {
    Type(ui.Edit1, text);
    EXPECT_EQ(PressWork(), std::vector<std::string>{"Window Step Size is not an acceptable value"}) << text;
  }
  Type(ui.Edit1, "0");
  EXPECT_EQ(PressWork(), std::vector<std::string>{"Window Step Size must be at least 1"});
  // This is 2^32, one more than 32 unsigned bits can hold, and so the first step past the limit
  // that the message names.
  Type(ui.Edit1, "4294967296");
  EXPECT_EQ(PressWork(), std::vector<std::string>{"Window Step Size 4294967296 exceeds the largest step 4294967295"});
  // Edit2 is never typed into in this test, so the title is the one for the designed length of 25.
  Type(ui.Edit1, "10");
  EXPECT_EQ(PressWork(), std::vector<std::string>{Title100(25)});
  // The input was there when it was chosen and is gone now, so this shows that pressing "Work"
  // checks it again.
  std::filesystem::remove(input_);
  EXPECT_EQ(PressWork(), std::vector<std::string>{"Input file " + input_ + " does not exist"});
}

TEST_F(SkelbyWindow, WorkIsBusyWhileItRunsAndProteinIsChosenByItsButton) {
  ChooseFiles();
  ui.RadioGroup1Item1->click();
  Type(ui.Edit2, "50");
  host_.ClearShown();
  ui.Button1->click();
  EXPECT_TRUE(host_.Shown().empty());
  // The expected beginning is 36 characters long; the number and the literal must change together.
  // What follows in the report is not compared.
  EXPECT_EQ(ReadText(output_).substr(0, 36), "Protein. Windows= 50 SeqLength= 100.");
  // The list is never cleared, so this also shows that choosing the files reported nothing, and
  // that the run ended by taking the busy state back.
  EXPECT_EQ(host_.busy_, (std::vector<bool>{true, false}));
}

TEST_F(SkelbyWindow, NoticeButton) {
  ui.Button4->click();
  ASSERT_EQ(host_.Shown().size(), 1u);
  EXPECT_EQ(host_.Shown()[0].kind, TQueuedUiHost::TKind::Message);
  // Searching backwards from position 0 can match only at 0, so this tests for a prefix and leaves
  // the rest of the notice free.
  EXPECT_EQ(host_.Shown()[0].text.rfind("Skelby 0.03", 0), 0u);
}

// A file dropped on the window, anywhere, is the input as if chosen with "Load FAS", a gzip file
// too; the edits do not take it as text. Only one file at a time.
TEST_F(SkelbyWindow, AFileDroppedOnTheWindowIsTheInput) {
  ChooseFiles();
  // The result for the uncompressed file, to be matched by the gzip file with the same content.
  const auto plain = PressWork();
  WriteText(dir_ / "in.fas.gz", Gzipped(Fasta100()));

  // Two files at once are turned down as a whole: the input stays as it was and neither file is
  // taken.
  EXPECT_FALSE(DropFiles(&form_, {300, 20}, {dir_ / "in.fas.gz", input_}));
  EXPECT_EQ(form_.Logic().InputFile(), input_);
  QLineEdit* edit = ui.Edit1;
  const QString typed = edit->text();
  EXPECT_TRUE(DropFiles(edit, {5, 5}, {dir_ / "in.fas.gz"}));
  EXPECT_EQ(form_.Logic().InputFile(), dir_ / "in.fas.gz");
  EXPECT_EQ(edit->text(), typed);
  // PressWork removed the earlier report, so equal results mean that the gzip file was really
  // read.
  EXPECT_EQ(PressWork(), plain);

  host_.ClearShown();
  // The drop of a missing file is accepted, yet it ends in a message and the former input stays.
  EXPECT_TRUE(DropFiles(&form_, {300, 20}, {dir_ / "gone.fas"}));
  ASSERT_EQ(host_.Shown().size(), 1u);
  EXPECT_EQ(host_.Shown()[0].text, "Specified file " + (dir_ / "gone.fas") + " does not exist");
  EXPECT_EQ(form_.Logic().InputFile(), dir_ / "in.fas.gz");
}

// A run of some seconds goes on beside the window, which shows its progress and takes no other
// input; Cancel stops it, and the report written before stays as it was, with nothing beside it.
TEST_F(SkelbyWindow, ALongRunShowsItsProgressAndCancelLeavesTheOldReport) {
  PrepareLongRun();

  const TWorkSeen seen = PressDuringWork(form_, ui.Button1, TWorkWait::HowFar);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.enabled, std::vector<std::string>{});
  EXPECT_EQ(seen.barMaximum, 1000);
  EXPECT_GT(seen.barValue, 0);
  EXPECT_LT(seen.barValue, 1000);
  EXPECT_TRUE(host_.Shown().empty());
  EXPECT_EQ(ReadText(output_), "the report of an earlier run\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 2);
  // The window is as before the run, ready for the next one.
  EXPECT_TRUE(ui.Button1->isEnabled());
  EXPECT_FALSE(form_.findChild<QWidget*>("WorkStrip")->isVisibleTo(&form_));
  EXPECT_EQ(host_.busy_, (std::vector<bool>{true, false}));
}

// The title names the input; after "Work" a line says what the report holds and where it went.
TEST_F(SkelbyWindow, TheTitleNamesTheInputAndALineSaysWhatWasWritten) {
  ChooseFiles();
  EXPECT_EQ(form_.windowTitle(), "in.fas - Skelby 0.03");
  Type(ui.Edit1, "10");
  Type(ui.Edit2, "25,50");
  ui.Button1->click();
  const auto size = std::filesystem::file_size(output_);
  ASSERT_LT(size, 1024u);
  // 25 columns every 10 of 100: 9 windows, the last one short; 50 columns: 6.
  EXPECT_EQ(NoteLine(form_)->accessibleName().toStdString(),
            "Wrote " + output_ + ": 15 windows, 1 pair, " + std::to_string(size) + " bytes");
}

// Both dialogs start in the folder the program was started in, then where a file was last
// chosen or dropped, in either of them; a cancelled dialog changes nothing.
TEST_F(SkelbyWindow, DialogsStartInTheFolderLastUsed) {
  const std::string startedIn = std::filesystem::current_path().string() + "/";
  const std::string folder = dir_.Path().string() + "/";
  std::filesystem::create_directory(dir_ / "other");
  WriteText(dir_ / "other/b.fas", Fasta100());
  host_.QueueFile(std::nullopt);
  ui.Button2->click();
  host_.QueueFile(input_);
  WriteText(input_, Fasta100());
  ui.Button2->click();
  host_.QueueFile(std::nullopt);
  ui.Button3->click();
  EXPECT_TRUE(DropFiles(&form_, {300, 20}, {dir_ / "other/b.fas"}));
  host_.QueueFile(std::nullopt);
  ui.Button3->click();
  std::vector<std::string> starts;
  for (const TFileQuestion& q : host_.FileQuestions()) starts.push_back(q.startDir);
  EXPECT_EQ(starts, (std::vector<std::string>{startedIn, startedIn, folder, folder + "other/"}));
}

// While it works the window takes no dropped file, which would start a second run. Closing it
// stops the work first, as Cancel does; then it closes.
TEST_F(SkelbyWindow, ClosingDuringARunStopsItAndThenCloses) {
  PrepareLongRun();
  form_.show();
  std::optional<bool> dropTaken;
  QTimer close;
  QObject::connect(&close, &QTimer::timeout, [&] {
    if (!form_.findChild<QWidget*>("WorkStrip")->isVisibleTo(&form_)) return;
    if (!dropTaken) dropTaken = DropFiles(&form_, {100, 20}, {input_});
    form_.close();
  });
  close.start(20);
  ui.Button1->click();
  EXPECT_TRUE(form_.isVisible());  // closed only once the work has ended
  QApplication::processEvents();
  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(ReadText(output_), "the report of an earlier run\n");
  EXPECT_TRUE(host_.Shown().empty());
  EXPECT_EQ(dropTaken, false);
}

namespace {

// The chart window's controls, found by their names.
struct TChartControls : TNamedControls {
  using TNamedControls::TNamedControls;
  QLabel* PairsLabel = Find<QLabel>("PairsLabel");
  QListWidget* PairList = Find<QListWidget>("PairList");
  QLabel* MeasureLabel = Find<QLabel>("MeasureLabel");
  QComboBox* MeasureBox = Find<QComboBox>("MeasureBox");
  QPushButton* SaveButton = Find<QPushButton>("SaveButton");
  QLabel* SaveNote = Find<QLabel>("SaveNote");
  QLabel* ChartPicture = Find<QLabel>("ChartPicture");
};

// The chart that the command line draws of `input` with these settings, as --plot writes it.
std::string PlotOf(const TTempDir& dir, const std::string& input, const std::vector<std::string>& settings) {
  std::vector<std::string> args = {"skelby", "-o", dir / "plotted.txt", "--plot", dir / "plotted.svg"};
  args.insert(args.end(), settings.begin(), settings.end());
  args.push_back(input);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  EXPECT_EQ(skelby::RunHeadless(static_cast<int>(argv.size()), argv.data()), 0);
  return ReadText(dir / "plotted.svg");
}

// The pairs ticked in the list, as --plot-pairs names them.
std::string TickedPairs(const QListWidget& list) {
  std::string pairs;
  for (int i = 0; i < list.count(); ++i) {
    if (list.item(i)->checkState() != Qt::Checked) continue;
    if (!pairs.empty()) pairs += ',';
    pairs += list.item(i)->text().replace(u'/', u':').toStdString();
  }
  return pairs;
}

// How many pixels of `image` have `colour`.
int PixelsOf(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
  }
  return count;
}

}  // namespace

// After "Work" the chart of the report opens in a window of its own, every pair ticked and both
// measures drawn; a pair unticked or a measure chosen changes the picture, and "Save" writes it
// as the command line draws those pairs and measures, or as a PNG of that drawing. A new report
// replaces the chart shown.
TEST_F(SkelbyWindow, TheChartOfTheReportShowsAndSavesThePairsTicked) {
  RandomAlignment(4, 300, 3, kRealisticMix).SaveFasta(input_, false);
  host_.QueueFile(input_);
  ui.Button2->click();
  host_.QueueFile(output_);
  ui.Button3->click();
  Type(ui.Edit1, "10");
  Type(ui.Edit2, "50,100");
  ui.Button1->click();
  ASSERT_TRUE(host_.Shown().empty());
  ASSERT_TRUE(ui.Button5->isEnabled());
  ui.Button5->click();
  auto* window = form_.findChild<QWidget*>("ChartWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isWindow());
  const TChartControls chart{*window};
  EXPECT_EQ(chart.PairsLabel->buddy(), chart.PairList);
  EXPECT_EQ(chart.MeasureLabel->buddy(), chart.MeasureBox);
  EXPECT_EQ(NamelessControls(*window), std::vector<std::string>{});
  EXPECT_EQ(ClippedCaptions(*window), std::vector<std::string>{});

  ASSERT_EQ(chart.PairList->count(), 6);
  EXPECT_EQ(chart.PairList->item(0)->text(), "seq1/seq2");
  EXPECT_EQ(TickedPairs(*chart.PairList), "seq1:seq2,seq1:seq3,seq2:seq3,seq1:seq4,seq2:seq4,seq3:seq4");
  const QImage allPairs = chart.ChartPicture->pixmap().toImage();
  EXPECT_FALSE(allPairs.isNull());
  // The second pair unticked from the keyboard.
  chart.PairList->setFocus();
  chart.PairList->setCurrentRow(1);
  QTest::keyClick(chart.PairList, Qt::Key_Space);
  EXPECT_EQ(chart.PairList->item(1)->checkState(), Qt::Unchecked);
  EXPECT_NE(chart.ChartPicture->pixmap().toImage(), allPairs);

  host_.QueueFile(dir_ / "chart.svg");
  chart.SaveButton->click();
  ASSERT_EQ(host_.FileQuestions().size(), 3u);
  EXPECT_EQ(host_.FileQuestions().back().proposedName, dir_ / "report.svg");
  const std::string pairs = TickedPairs(*chart.PairList);
  EXPECT_EQ(ReadText(dir_ / "chart.svg"),
            PlotOf(dir_, input_, {"-s", "10", "-w", "50,100", "--plot-measure", "both", "--plot-pairs", pairs}));

  chart.MeasureBox->setFocus();
  QTest::keyClick(chart.MeasureBox, Qt::Key_End);
  EXPECT_EQ(chart.MeasureBox->currentText(), "S-Gaps (without gaps)");
  host_.QueueFile(dir_ / "chart.png");
  chart.SaveButton->click();
  EXPECT_TRUE(host_.Shown().empty());
  EXPECT_EQ(chart.SaveNote->text().toStdString().rfind("Wrote " + (dir_ / "chart.png") + ": 2 charts, ", 0), 0u);
  const QImage png(QString::fromStdString(dir_ / "chart.png"));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(960, 2 * 380));
  const std::string svg =
      PlotOf(dir_, input_, {"-s", "10", "-w", "50,100", "--plot-measure", "nogaps", "--plot-pairs", pairs});
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), skelby::DrawnSvg(svg).convertToFormat(QImage::Format_RGB32));
  // The lines are there: the first pair's colour and the averages' black.
  EXPECT_GT(PixelsOf(png, qRgb(0x1f, 0x77, 0xb4)), 100);
  EXPECT_GT(PixelsOf(png, qRgb(0, 0, 0)), 2000);

  Type(ui.Edit2, "100");
  ui.Button1->click();
  EXPECT_EQ(TickedPairs(*chart.PairList), "seq1:seq2,seq1:seq3,seq2:seq3,seq1:seq4,seq2:seq4,seq3:seq4");
  EXPECT_EQ(chart.MeasureBox->currentIndex(), 0);
  EXPECT_LT(chart.ChartPicture->height(), allPairs.deviceIndependentSize().height() * 0.6);
}
