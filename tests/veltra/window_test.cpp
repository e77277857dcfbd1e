// Veltra's window on the offscreen platform, through its real controls and a host whose answers
// are queued.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "Gzip.h"
#include "REView.h"
#include "ShownTexts.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "WindowHelpers.h"
#include "ktRE/RtfWriter.h"
#include "ktSeq/AlignFormat.h"
#include "ktui/TQueuedUiHost.h"

namespace veltra {
namespace {

const std::string kExamples = std::string(KT_SOURCE_DIR) + "/examples/veltra/";

// The window's controls, found by their names.
struct TControls : TNamedControls {
  using TNamedControls::TNamedControls;
  QTabWidget* PageControl1 = Find<QTabWidget>("PageControl1");
  QWidget* TabSheet1 = Find<QWidget>("TabSheet1");
  QWidget* TabSheet2 = Find<QWidget>("TabSheet2");
  QPushButton* Button1 = Find<QPushButton>("Button1");
  QPushButton* Button2 = Find<QPushButton>("Button2");
  QPushButton* Button3 = Find<QPushButton>("Button3");
  QPushButton* Button4 = Find<QPushButton>("Button4");
  QPushButton* Button5 = Find<QPushButton>("Button5");
  QPushButton* Button6 = Find<QPushButton>("Button6");
  QPushButton* Button7 = Find<QPushButton>("Button7");
  QPushButton* Button8 = Find<QPushButton>("Button8");
  QLabel* Label1 = Find<QLabel>("Label1");
  QLabel* Label2 = Find<QLabel>("Label2");
  QLabel* Label3 = Find<QLabel>("Label3");
  QLabel* Label4 = Find<QLabel>("Label4");
  QLabel* Label5 = Find<QLabel>("Label5");
  QLabel* Label6 = Find<QLabel>("Label6");
  QLabel* Label7 = Find<QLabel>("Label7");
  QLabel* Label8 = Find<QLabel>("Label8");
  QLabel* Label9 = Find<QLabel>("Label9");
  QListWidget* CheckListBox1 = Find<QListWidget>("CheckListBox1");
  QComboBox* ComboBox1 = Find<QComboBox>("ComboBox1");
  QLineEdit* Edit1 = Find<QLineEdit>("Edit1");
  TREView* RE1 = Find<TREView>("RE1");
};

class VeltraWindow : public ::testing::Test {
 protected:
  void SetUp() override { form_.show(); }

  const TRichDocument& View() const { return form_.Logic().View(); }

  void Choose(QPushButton* set, const std::string& file) {
    host_.QueueFile(file);
    set->click();
  }
  void ReadIn(const std::string& fas, const std::string& scores, const std::string& sites) {
    Choose(ui.Button4, fas);
    Choose(ui.Button5, scores);
    Choose(ui.Button6, sites);
    ui.Button1->click();
  }
  void ReadInExamples() { ReadIn(kExamples + "promoters.fas", kExamples + "scores.txt", kExamples + "sites.txt"); }

  static void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  // The view line whose text starts with `prefix`.
  std::size_t LineStarting(const std::string& prefix) const {
    for (std::size_t line = 0; line < View().LineCount(); ++line) {
      if (View().LineText(line).starts_with(prefix)) return line;
    }
    ADD_FAILURE() << prefix;
    return 0;
  }
  // The character index of alignment column `column` (from 1) of a sequence's line.
  std::size_t SeqIndex(const std::string& name, std::size_t column) const {
    const std::string prefix = name + "> \t";
    return View().LineIndex(LineStarting(prefix)) + prefix.size() + column - 1;
  }

  // Where the view draws a character, in its viewport; scrolled into sight first.
  QPoint At(std::size_t index) const {
    ui.RE1->EnsureVisible(index);
    return ui.RE1->CharacterRect(index).topLeft() + QPoint(1, 1);
  }
  // Drags the mouse over the characters from `from` up to `to` (indexes).
  void Drag(std::size_t from, std::size_t to) {
    QWidget* viewport = ui.RE1->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, At(from));
    QTest::mouseMove(viewport, At(to));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, At(to));
  }

  std::string Status() const { return ui.Label7->text().toStdString(); }

  TTempDir dir_;
  TQueuedUiHost host_;
  TForm1 form_{&host_};
  const TControls ui{form_};
};

TEST_F(VeltraWindow, StartsAsDesigned) {
  EXPECT_EQ(form_.windowTitle(), "Veltra 0.01");
  EXPECT_EQ(form_.size(), QSize(540, 382));
  EXPECT_EQ(ui.PageControl1->geometry(), QRect(0, 0, 540, 121));
  EXPECT_EQ(ui.PageControl1->currentWidget(), ui.TabSheet1);
  EXPECT_EQ(ui.PageControl1->tabText(0), "Files");
  EXPECT_EQ(ui.PageControl1->tabText(1), "Seq Annotation");
  EXPECT_EQ(ui.RE1->geometry(), QRect(0, 121, 540, 245));
  const struct {
    QWidget* widget;
    const char* text;
  } captions[] = {
      {ui.Button4, "SET"},
      {ui.Button5, "SET"},
      {ui.Button6, "SET"},
      {ui.Button8, "SET"},
      {ui.Button1, "Read in Files"},
      {ui.Button7, "Save RTF"},
      {ui.Button3, "Annotate"},
      {ui.Button2, "About"},
      {ui.Label1, "Input FAS File:"},
      {ui.Label2, "Input Conservation File:"},
      {ui.Label3, "Input TF File: "},
      {ui.Label4, "..."},
      {ui.Label5, "..."},
      {ui.Label6, "..."},
      {ui.Label7, "."},
      {ui.Label8, "Conservation Criteria"},
      {ui.Label9, "Threshold value"},
      {ui.Edit1, ""},
  };
  for (const auto& c : captions) {
    SCOPED_TRACE(c.widget->objectName().toStdString());
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(c.widget)) text = b->text();
    if (auto* e = qobject_cast<QLineEdit*>(c.widget)) text = e->text();
    if (auto* l = qobject_cast<QLabel*>(c.widget)) text = l->text();
    EXPECT_EQ(text.toStdString(), c.text);
  }
  for (QPushButton* b : {ui.Button1, ui.Button7, ui.Button3}) EXPECT_TRUE(b->font().bold());
  EXPECT_LT(ui.Button2->font().pointSize(), form_.font().pointSize());
  EXPECT_EQ(ui.RE1->font().family(), "Courier New");
  EXPECT_EQ(ui.RE1->font().pixelSize(), 15);
  EXPECT_EQ(ui.RE1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(ui.RE1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(ui.ComboBox1->isEditable());
  EXPECT_EQ(View().LineCount(), 0u);
  // No control is ever disabled.
  for (const QWidget* w : form_.findChildren<QWidget*>(QRegularExpression("^[A-Z][A-Za-z]+[0-9]$"))) {
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  }

  EXPECT_EQ(ClippedCaptions(form_), std::vector<std::string>{});
  EXPECT_EQ(OverlappingControls(form_), std::vector<std::string>{});
  EXPECT_EQ(NamelessControls(form_), std::vector<std::string>{});
  // Every label names the control beside or under it.
  EXPECT_EQ(ui.Label1->buddy(), ui.Label4);
  EXPECT_EQ(ui.Label2->buddy(), ui.Label5);
  EXPECT_EQ(ui.Label3->buddy(), ui.Label6);
  EXPECT_EQ(ui.Label8->buddy(), ui.CheckListBox1);
  EXPECT_EQ(ui.Label9->buddy(), ui.Edit1);
  for (QWidget* w : {static_cast<QWidget*>(ui.CheckListBox1), static_cast<QWidget*>(ui.ComboBox1),
                     static_cast<QWidget*>(ui.Edit1), static_cast<QWidget*>(ui.RE1)}) {
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
        << w->objectName().toStdString();
  }
  const std::vector<std::string> order = {"PageControl1", "Button4",       "Button5",   "Button6", "Button1", "Button7",
                                          "Button3",      "CheckListBox1", "ComboBox1", "Edit1",   "Button8", "Button2",
                                          "RE1"};
  std::vector<std::string> stops = TabStops(ui.PageControl1);
  // The tab widget hands its focus to its tab bar, and the combo to its edit: one stop each. The
  // tab bar's scroll buttons never show at this width.
  std::erase_if(stops,
                [](const std::string& s) { return s.empty() || s.starts_with("qt_") || s.starts_with("Scroll"); });
  EXPECT_EQ(stops, order);
  EXPECT_TRUE(host_.Shown().empty());
  ui.Button2->click();
  ASSERT_EQ(Texts(host_).size(), 1u);
  EXPECT_TRUE(host_.Shown()[0].text.starts_with("Veltra 0.01\n")) << host_.Shown()[0].text;
}

TEST_F(VeltraWindow, TheViewGrowsWithTheWindow) {
  form_.resize(800, 600);
  EXPECT_EQ(ui.PageControl1->width(), 800);
  EXPECT_EQ(ui.RE1->geometry(), QRect(0, 121, 800, 463));
  EXPECT_EQ(ui.Label7->geometry(), QRect(4, 586, 792, 13));
  EXPECT_EQ(ui.Button2->geometry().right(), 798);
}

TEST_F(VeltraWindow, NothingHappensBeforeAllThreeFilesAreRead) {
  ui.Button3->click();
  EXPECT_EQ(Texts(host_), std::vector<std::string>{"No data loaded!"});
  host_.ClearShown();

  // A file that does not exist is refused; the label keeps what it showed.
  Choose(ui.Button4, dir_ / "none.fas");
  EXPECT_EQ(ui.Label4->text(), "...");
  // Two files of three.
  Choose(ui.Button4, kExamples + "promoters.fas");
  Choose(ui.Button5, kExamples + "scores.txt");
  ui.Button1->click();
  EXPECT_EQ(Texts(host_), (std::vector<std::string>{"No such file: " + (dir_ / "none.fas"), "Missing file(s)!"}));
  EXPECT_EQ(ui.PageControl1->currentWidget(), ui.TabSheet1);
  EXPECT_EQ(View().LineCount(), 0u);
  EXPECT_EQ(ui.CheckListBox1->count(), 0);
  EXPECT_EQ(ui.ComboBox1->count(), 0);
  EXPECT_EQ(ui.Label6->text(), "...");
  host_.ClearShown();
  ui.Button3->click();
  EXPECT_EQ(Texts(host_), std::vector<std::string>{"No data loaded!"});
}

TEST_F(VeltraWindow, PathLabelsShowTheFullName) {
  WriteText(dir_ / "a.fas", ">a\nAC\n");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_.Path());
  Choose(ui.Button4, "a.fas");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ui.Label4->text().toStdString(), std::filesystem::canonical(dir_ / "a.fas").string());
  EXPECT_EQ(ClippedCaptions(form_), std::vector<std::string>{});
}

TEST_F(VeltraWindow, ReadingInTicksEveryCriterionAndShowsThePlainAlignment) {
  ReadInExamples();
  EXPECT_EQ(Texts(host_), std::vector<std::string>{});
  EXPECT_EQ(ui.Label4->text().toStdString(), kExamples + "promoters.fas");
  EXPECT_EQ(ui.PageControl1->currentWidget(), ui.TabSheet2);
  ASSERT_EQ(ui.CheckListBox1->count(), 2);
  EXPECT_EQ(ui.CheckListBox1->item(0)->text(), "ML");
  EXPECT_EQ(ui.CheckListBox1->item(1)->text(), "Cons");
  for (int k = 0; k < 2; ++k) EXPECT_EQ(ui.CheckListBox1->item(k)->checkState(), Qt::Checked);
  ASSERT_EQ(ui.ComboBox1->count(), 2);
  EXPECT_EQ(ui.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(ui.ComboBox1->currentText(), "ML");
  EXPECT_EQ(ui.Edit1->text(), "0.050");

  ASSERT_EQ(View().LineCount(), 5u);
  EXPECT_EQ(View().LineText(0), "human> \tGCTAAAGATATAAACATAACATACACGTCAGGGCGGAACTTGTTGGCCCACACGTGATCGCTTAAGGGTTAA");
  for (std::size_t line = 0; line < View().LineCount(); ++line) EXPECT_EQ(View().LineRuns(line).size(), 1u);
  EXPECT_EQ(View().FormatAt(0, 10), TCharFormat{});
  // Every sequence starts in the same column, whatever the length of its name.
  for (const char* name : {"chimp", "mouse", "rat", "chicken"}) {
    EXPECT_EQ(ui.RE1->CharacterRect(SeqIndex(name, 1)).left(), ui.RE1->CharacterRect(SeqIndex("human", 1)).left())
        << name;
  }
  // The read-out stays off until "Annotate".
  Drag(SeqIndex("human", 9), SeqIndex("human", 15));
  EXPECT_EQ(View().SelLength(), 6u);
  EXPECT_EQ(Status(), ".");

  // Reading in again ticks every criterion again.
  ui.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(form_.Logic().CriteriaOn(), (AByte{0, 1}));
  ui.PageControl1->setCurrentWidget(ui.TabSheet1);
  ui.Button1->click();
  EXPECT_EQ(ui.CheckListBox1->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(form_.Logic().CriteriaOn(), (AByte{1, 1}));
  EXPECT_EQ(ui.PageControl1->currentWidget(), ui.TabSheet2);
}

TEST_F(VeltraWindow, ThresholdsAreShownAndSetThroughTheEditAndTheList) {
  ReadInExamples();
  ui.ComboBox1->setCurrentIndex(1);
  EXPECT_EQ(ui.Edit1->text(), "3.000");
  Type(ui.Edit1, "0,5");
  ui.Button8->click();
  EXPECT_EQ(Texts(host_), std::vector<std::string>{"Not a number"});
  EXPECT_EQ(ui.Edit1->text(), "0,5");
  Type(ui.Edit1, "2.5");
  ui.Button8->click();
  EXPECT_EQ(ui.Edit1->text(), "2.500");
  EXPECT_EQ(form_.Logic().Conserved().Thresholds[1], 2.5L);
  ui.ComboBox1->setCurrentIndex(0);
  EXPECT_EQ(ui.Edit1->text(), "0.050");
  // Text typed into the list chooses no item: the edit stays and "SET" stores nothing.
  ui.ComboBox1->lineEdit()->selectAll();
  QTest::keyClicks(ui.ComboBox1->lineEdit(), "Co");
  EXPECT_EQ(ui.Edit1->text(), "0.050");
  Type(ui.Edit1, "9");
  ui.Button8->click();
  EXPECT_EQ(ui.Edit1->text(), "9");
  EXPECT_EQ(form_.Logic().Conserved().Thresholds[0], 0.05L);
  EXPECT_EQ(form_.Logic().Conserved().Thresholds[1], 2.5L);
  EXPECT_EQ(Texts(host_), std::vector<std::string>{"Not a number"});
}

TEST_F(VeltraWindow, UntickingEveryCriterionLeavesTheSitesButNoWindow) {
  ReadInExamples();
  const auto yellowCharacters = [this] {
    std::size_t yellow = 0, underlined = 0;
    for (std::size_t line = 0; line < View().LineCount(); ++line) {
      for (std::size_t c = 0; c < View().LineText(line).size(); ++c) {
        if (View().FormatAt(line, c).BackColor == 0x00FFFFu) ++yellow;
        if ((View().FormatAt(line, c).Style & kREUnderline) != 0) ++underlined;
      }
    }
    EXPECT_GT(underlined, 0u);
    return yellow;
  };
  ui.Button3->click();
  EXPECT_GT(yellowCharacters(), 0u);
  for (int k = 0; k < ui.CheckListBox1->count(); ++k) ui.CheckListBox1->item(k)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(form_.Logic().CriteriaOn(), (AByte{0, 0}));
  ui.Button3->click();
  EXPECT_EQ(yellowCharacters(), 0u);
  EXPECT_EQ(Status(), "Conservation plotting completed.");
  EXPECT_EQ(Texts(host_), std::vector<std::string>{});
}

TEST_F(VeltraWindow, SelectionsAreReadOutOnlyInSequences) {
  ReadInExamples();
  ui.Button3->click();
  ASSERT_EQ(Status(), "Conservation plotting completed.");

  // Dragged over the site in human, and over a gap in mouse, from either end.
  Drag(SeqIndex("human", 9), SeqIndex("human", 15));
  EXPECT_EQ(Status(), "human: +Gaps: Pos=9 L=6 -Gaps: Pos=9 L=6 >TATAAA");
  Drag(SeqIndex("mouse", 45), SeqIndex("mouse", 38));
  EXPECT_EQ(Status(), "mouse: +Gaps: Pos=38 L=7 -Gaps: Pos=38 L=4 >ACTT");
  EXPECT_EQ(View().SelStart(), SeqIndex("mouse", 38));
  EXPECT_EQ(View().SelLength(), 7u);
  // Shift and a click: from a gap on.
  QTest::mouseClick(ui.RE1->viewport(), Qt::LeftButton, {}, At(SeqIndex("mouse", 41)));
  QTest::mouseClick(ui.RE1->viewport(), Qt::LeftButton, Qt::ShiftModifier, At(SeqIndex("mouse", 44)));
  EXPECT_EQ(Status(), "mouse: +Gaps: Pos=41 L=3 -Gaps: Pos=39 L=1 >T");

  // A drag from a sequence on into its name, then with the keyboard up into the label line above:
  // the read-out stays as the sequence gave it.
  QWidget* viewport = ui.RE1->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, At(SeqIndex("chimp", 12)));
  QTest::mouseMove(viewport, At(SeqIndex("chimp", 9)));
  const std::string chimp = "chimp: +Gaps: Pos=9 L=3 -Gaps: Pos=9 L=3 >TAT";
  EXPECT_EQ(Status(), chimp);
  const std::size_t chimpLine = LineStarting("chimp> \t");
  QTest::mouseMove(viewport, At(View().LineIndex(chimpLine) + 2));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, At(View().LineIndex(chimpLine) + 2));
  EXPECT_EQ(View().SelStart(), View().LineIndex(chimpLine) + 2);
  EXPECT_EQ(Status(), chimp);
  QTest::keyClick(ui.RE1, Qt::Key_Up, Qt::ShiftModifier);
  const std::size_t above = View().LineFromChar(View().SelStart());
  EXPECT_EQ(above, chimpLine - 1);
  EXPECT_TRUE(View().LineText(above).starts_with("human> \t....")) << View().LineText(above);
  EXPECT_EQ(Status(), chimp);
  // A click selects nothing and empties it.
  QTest::mouseClick(ui.RE1->viewport(), Qt::LeftButton, {}, At(SeqIndex("human", 3)));
  EXPECT_EQ(View().SelLength(), 0u);
  EXPECT_EQ(Status(), "");
}

TEST_F(VeltraWindow, KeysMoveAndExtendTheSelectionAndCopyIt) {
  ReadInExamples();
  ui.Button3->click();
  TREView* view = ui.RE1;
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view->Caret(), 0u);
  // Right over the name, the tab and the first eight residues, then six residues extended.
  for (int k = 0; k < 16; ++k) QTest::keyClick(view, Qt::Key_Right);
  for (int k = 0; k < 6; ++k) QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(Status(), "human: +Gaps: Pos=9 L=6 -Gaps: Pos=9 L=6 >TATAAA");
  // Shift+Left shrinks it from the caret's end; Left alone collapses it to its start.
  QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Status(), "human: +Gaps: Pos=9 L=5 -Gaps: Pos=9 L=5 >TATAA");
  QTest::keyClick(view, Qt::Key_Left);
  EXPECT_EQ(View().SelLength(), 0u);
  EXPECT_EQ(view->Caret(), SeqIndex("human", 9));
  // Down keeps the column: from human's column 9 into its label line, then End and Home.
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(view->Caret(), View().LineIndex(1) + 16);
  QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(View().SelStart(), View().LineIndex(1) + 16);
  EXPECT_EQ(View().SelLength(), View().LineText(1).size() - 16);
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(view->Caret(), View().LineIndex(1));
  // From the end of a line, Shift+Right takes its break, so the selection reaches the next one.
  QTest::keyClick(view, Qt::Key_End);
  QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
  view->Copy();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), std::string(1, '\n').append(View().LineText(2), 0, 1));

  QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(View().SelStart(), 0u);
  EXPECT_EQ(View().SelLength(), View().CharCount());
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  std::string plain = View().PlainText();
  plain.pop_back();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), plain);
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(view->Caret(), View().CharCount());
  EXPECT_EQ(Status(), "");
}

// The title names the alignment read in; after "Save RTF" the status line says what was written
// where.
TEST_F(VeltraWindow, TheTitleNamesTheAlignmentAndTheStatusLineWhatWasWritten) {
  EXPECT_EQ(form_.windowTitle(), "Veltra 0.01");
  ReadInExamples();
  EXPECT_EQ(form_.windowTitle(), "promoters.fas - Veltra 0.01");
  const std::string out = dir_ / "view.rtf";
  host_.QueueFile(out);
  ui.Button7->click();
  const auto size = std::filesystem::file_size(out);
  ASSERT_LT(size, 1024u);
  EXPECT_EQ(Status(),
            "Wrote " + out + ": " + std::to_string(View().LineCount()) + " lines, " + std::to_string(size) + " bytes");
}

// Each dialog offers its file type first, FASTA with its usual extensions and gzip, then any
// file; a name typed without an extension takes the type's.
TEST_F(VeltraWindow, EveryDialogOffersItsTypeAndAllFiles) {
  for (QPushButton* button : {ui.Button4, ui.Button5, ui.Button6, ui.Button7}) {
    host_.QueueFile(std::nullopt);
    button->click();
  }
  std::vector<std::pair<std::string, std::string>> asked;
  for (const TFileQuestion& q : host_.FileQuestions()) asked.emplace_back(q.filter, q.defaultExt);
  const std::string text = "Text files (*.txt);;All files (*)";
  EXPECT_EQ(asked,
            (std::vector<std::pair<std::string, std::string>>{
                {kAlignmentFileFilter, ""}, {text, ""}, {text, ""}, {"RTF files (*.rtf);;All files (*)", "rtf"}}));
  // The alignment's list: every format read, FASTA also gzipped, and any file.
  EXPECT_NE(std::string(kAlignmentFileFilter).find("FASTA files (*.fas *.fasta *.fa *.fas.gz *.fasta.gz *.fa.gz)"),
            std::string::npos);
  EXPECT_TRUE(std::string(kAlignmentFileFilter).ends_with(";;All files (*)"));
}

// In a dark style the view stays the page its colours were chosen for: a residue on the
// conserved windows' yellow, in the window text colour, reads dark on light, as in the RTF.
TEST_F(VeltraWindow, TheViewReadsInADarkStyle) {
  const QPalette before = QApplication::palette();
  QPalette dark;
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Window, QColor(45, 45, 45));
  dark.setColor(QPalette::WindowText, Qt::white);
  QApplication::setPalette(dark);
  ReadInExamples();
  ui.Button3->click();
  // The first character of a sequence line with a background and no colour of its own.
  std::optional<std::size_t> found;
  const std::size_t line = LineStarting("human> ");
  View().ForEachRun(line, [&](std::size_t start, std::size_t end, const TCharFormat& format) {
    if (!found && format.BackColor && !format.Color && start + 1 < end && start > 8) found = start;
  });
  ASSERT_TRUE(found.has_value());
  const std::size_t index = View().LineIndex(line) + *found;
  const QRect cell = ui.RE1->CharacterRect((ui.RE1->EnsureVisible(index), index));
  const QImage shown = ui.RE1->viewport()->grab(cell).toImage();
  int lightest = 0;
  int darkest = 255;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const int grey = qGray(shown.pixel(x, y));
      lightest = std::max(lightest, grey);
      darkest = std::min(darkest, grey);
    }
  }
  QApplication::setPalette(before);
  EXPECT_GT(lightest, 180);  // the yellow
  EXPECT_LT(darkest, 90);    // the letter on it
}

TEST_F(VeltraWindow, SaveRtfWritesTheViewAsItIs) {
  struct TCase {
    const char* name;
    bool readIn;
  };
  for (const TCase c : {TCase{"empty.rtf", false}, TCase{"plain.rtf", true}}) {
    SCOPED_TRACE(c.name);
    if (c.readIn) ReadInExamples();
    host_.QueueFile(dir_ / c.name);
    ui.Button7->click();
    std::string expected;
    WriteRtf(View(), [&expected](std::string_view piece) { expected += piece; });
    EXPECT_EQ(ReadText(dir_ / c.name), expected);
    EXPECT_EQ(expected.find("\\ul"), std::string::npos);
    EXPECT_EQ(expected.find("human> \\tab GCTAAAG") != std::string::npos, c.readIn);
  }
  EXPECT_EQ(Texts(host_), std::vector<std::string>{});
  // A file that cannot be written is named with the reason, in an error box.
  host_.QueueFile(dir_ / "none/view.rtf");
  ui.Button7->click();
  ASSERT_EQ(host_.Shown().size(), 1u);
  EXPECT_EQ(host_.Shown()[0].kind, TQueuedUiHost::TKind::Error);
  EXPECT_EQ(host_.Shown()[0].text, "Cannot write " + (dir_ / "none/view.rtf") + ": No such file or directory");
}

// One byte, 0xE9, in a sequence name, a score name and a site file's match type shows as one
// character wherever the window shows it (the view as a screen reader reads it, the status line,
// the check list, a message) and in the saved RTF, which declares code page 1252.
TEST_F(VeltraWindow, OneByteShowsAsOneCharacterEverywhere) {
  const std::string name = "caf\xE9";
  const QString shown = QString::fromUtf8("café");
  const auto renamed = [&name](std::string text, const std::string& from, bool all = true) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = all ? text.find(from, at) : text.npos) {
      text.replace(at, from.size(), name);
    }
    return text;
  };
  WriteText(dir_ / "a.fas", renamed(ReadText(kExamples + "promoters.fas"), "human"));
  WriteText(dir_ / "scores.txt", renamed(ReadText(kExamples + "scores.txt"), "Cons"));
  WriteText(dir_ / "sites.txt", renamed(ReadText(kExamples + "sites.txt"), "human"));
  ReadIn(dir_ / "a.fas", dir_ / "scores.txt", dir_ / "sites.txt");
  ui.Button3->click();
  ASSERT_EQ(Texts(host_), std::vector<std::string>{});

  QAccessibleTextInterface* view = QAccessible::queryAccessibleInterface(ui.RE1)->textInterface();
  EXPECT_TRUE(view->text(0, view->characterCount()).contains(shown + "> \t"));
  EXPECT_EQ(ui.CheckListBox1->item(1)->text(), shown);
  EXPECT_EQ(ui.ComboBox1->itemText(1), shown);
  Drag(SeqIndex(name, 9), SeqIndex(name, 15));
  EXPECT_EQ(ui.Label7->text(), shown + ": +Gaps: Pos=9 L=6 -Gaps: Pos=9 L=6 >TATAAA");

  host_.QueueFile(dir_ / "view.rtf");
  ui.Button7->click();
  const std::string rtf = ReadText(dir_ / "view.rtf");
  EXPECT_NE(rtf.find("\\ansicpg1252"), std::string::npos);
  EXPECT_NE(rtf.find("caf\\'e9> \\tab "), std::string::npos);

  WriteText(dir_ / "mode.txt", renamed(ReadText(kExamples + "sites.txt"), "direct", false));
  Choose(ui.Button6, dir_ / "mode.txt");
  ui.Button1->click();
  ASSERT_EQ(host_.Shown().size(), 1u);
  EXPECT_EQ(MessageToQt(host_.Shown()[0].text), "Unknown TF interpretation mode: " + shown);
}

// The example files with the criterion "Cons" only, at 2.5: what the window shows and saves
// is what the headless program writes for the same choices.
TEST_F(VeltraWindow, AnnotatesTheExamplesAsTheHeadlessProgramDoes) {
  ReadInExamples();
  ui.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
  ui.ComboBox1->setCurrentIndex(1);
  Type(ui.Edit1, "2.5");
  ui.Button8->click();
  ui.Button3->click();
  host_.QueueFile(dir_ / "window.rtf");
  ui.Button7->click();
  EXPECT_EQ(Texts(host_), std::vector<std::string>{});

  const TRunResult headless =
      RunCommand(dir_, ShellQuoted(ToolPath("veltra")) + " -c Cons --threshold Cons=2.5 -o " +
                           ShellQuoted(dir_ / "headless.rtf") + " " + ShellQuoted(kExamples + "promoters.fas") + " " +
                           ShellQuoted(kExamples + "scores.txt") + " " + ShellQuoted(kExamples + "sites.txt"));
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  const std::string saved = ReadText(dir_ / "window.rtf");
  EXPECT_FALSE(saved.empty());
  EXPECT_EQ(saved, ReadText(dir_ / "headless.rtf"));

  // Drawn: Cons is below 2.5 in the windows 1-12, 7-18 and 25-36 only.
  const auto background = [&](std::size_t index) {
    const QPoint at = At(index);
    return QColor(ui.RE1->viewport()->grab().toImage().pixel(at));
  };
  EXPECT_EQ(background(SeqIndex("human", 1)), QColor(255, 255, 0));
  EXPECT_EQ(background(SeqIndex("rat", 18)), QColor(255, 255, 0));
  EXPECT_EQ(background(SeqIndex("rat", 20)), QColor(Qt::white));
  EXPECT_EQ(background(SeqIndex("chicken", 36)), QColor(255, 255, 0));
  EXPECT_EQ(background(SeqIndex("chicken", 37)), QColor(Qt::white));
  // A selection shows in the highlight colour over the yellow.
  Drag(SeqIndex("rat", 2), SeqIndex("rat", 4));
  EXPECT_EQ(background(SeqIndex("rat", 3)), ui.RE1->palette().color(QPalette::Highlight));
  EXPECT_EQ(background(SeqIndex("rat", 4)), QColor(255, 255, 0));

  // As a screen reader learns them: the TATA box of human is blue, underlined and bold where it
  // matches; chimp's differs in its last residue, which is struck out.
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(ui.RE1)->textInterface();
  ASSERT_NE(text, nullptr);
  int start = 0, end = 0;
  EXPECT_EQ(text->attributes(static_cast<int>(SeqIndex("human", 9)), &start, &end).toStdString(),
            "background-color:rgb(255,255,0);color:rgb(0,0,255);font-family:\"Courier New\";font-size:11pt;"
            "font-style:normal;font-weight:bold;text-position:baseline;text-underline-style:solid;"
            "text-underline-type:single;");
  EXPECT_EQ(start, static_cast<int>(SeqIndex("human", 9)));
  EXPECT_EQ(end, static_cast<int>(SeqIndex("human", 12)));
  EXPECT_EQ(text->attributes(static_cast<int>(SeqIndex("chimp", 14)), &start, &end).toStdString(),
            "background-color:rgb(255,255,0);color:rgb(0,0,255);font-family:\"Courier New\";font-size:11pt;"
            "font-style:normal;font-weight:normal;text-line-through-style:solid;text-line-through-type:single;"
            "text-position:baseline;text-underline-style:solid;text-underline-type:single;");
  EXPECT_EQ(text->attributes(static_cast<int>(SeqIndex("rat", 20)), &start, &end).toStdString(),
            "font-family:\"Courier New\";font-size:11pt;font-style:normal;font-weight:normal;"
            "text-position:baseline;");
}

TEST_F(VeltraWindow, AScreenReaderReadsTheViewAndMovesItsSelection) {
  ReadInExamples();
  ui.Button3->click();
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(ui.RE1);
  EXPECT_EQ(view->role(), QAccessible::EditableText);
  EXPECT_TRUE(view->state().readOnly);
  EXPECT_EQ(view->text(QAccessible::Name), "Annotated alignment");
  QAccessibleTextInterface* text = view->textInterface();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(view->editableTextInterface(), nullptr);
  std::string plain = View().PlainText();
  plain.pop_back();
  EXPECT_EQ(text->characterCount(), static_cast<int>(plain.size()));
  EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), plain);

  // Lines come with their break; the one after the first is the label line.
  int start = 0, end = 0;
  EXPECT_EQ(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end).toStdString(),
            std::string(View().LineText(0)) + "\n");
  EXPECT_EQ(start, 0);
  EXPECT_EQ(text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end).toStdString(),
            std::string(View().LineText(1)) + "\n");
  EXPECT_EQ(start, static_cast<int>(View().LineIndex(1)));
  EXPECT_EQ(text->textBeforeOffset(end, QAccessible::LineBoundary, &start, &end).toStdString(),
            std::string(View().LineText(1)) + "\n");
  EXPECT_EQ(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end).toStdString(), "human");
  EXPECT_EQ(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end).toStdString(), "m");

  // The reader's selection is the user's, and read out like any other.
  const int from = static_cast<int>(SeqIndex("human", 9));
  text->setSelection(0, from, from + 6);
  EXPECT_EQ(Status(), "human: +Gaps: Pos=9 L=6 -Gaps: Pos=9 L=6 >TATAAA");
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(from, from + 6));
  EXPECT_EQ(text->selectionCount(), 1);
  EXPECT_EQ(text->cursorPosition(), from + 6);
  // It cannot edit.
  view->editableTextInterface()->deleteText(0, 5);
  view->editableTextInterface()->insertText(0, QStringLiteral("x"));
  EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), plain);
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);
  EXPECT_EQ(Status(), "");
}

// A file dropped on a row of the "Files" tab is that row's file, as if chosen with its "SET",
// a gzip alignment too; elsewhere, or while the tab is not shown, a drop is not taken.
TEST_F(VeltraWindow, AFileDroppedOnARowIsThatRowsFile) {
  const std::string packed = dir_ / "promoters.fas.gz";
  WriteText(packed, Gzipped(ReadText(kExamples + "promoters.fas")));
  auto onRow = [this](QWidget* control) { return control->mapTo(&form_, control->rect().center()); };
  EXPECT_FALSE(DropFiles(&form_, onRow(ui.RE1), {packed}));
  EXPECT_FALSE(DropFiles(&form_, onRow(ui.Label4), {packed, kExamples + "sites.txt"}));
  EXPECT_TRUE(DropFiles(&form_, onRow(ui.Label6), {kExamples + "sites.txt"}));
  EXPECT_TRUE(DropFiles(&form_, onRow(ui.Button4), {packed}));
  EXPECT_TRUE(DropFiles(&form_, onRow(ui.Label2), {kExamples + "scores.txt"}));
  EXPECT_EQ(form_.Logic().FasFileName(), packed);
  EXPECT_EQ(form_.Logic().ConsFileName(), kExamples + "scores.txt");
  EXPECT_EQ(form_.Logic().TFFileName(), kExamples + "sites.txt");
  EXPECT_EQ(ui.Label4->text().toStdString(), packed);
  ui.Button1->click();
  EXPECT_EQ(Texts(host_), std::vector<std::string>{});
  ASSERT_EQ(View().LineCount(), 5u);
  EXPECT_EQ(View().LineText(0), "human> \tGCTAAAGATATAAACATAACATACACGTCAGGGCGGAACTTGTTGGCCCACACGTGATCGCTTAAGGGTTAA");

  ASSERT_EQ(ui.PageControl1->currentWidget(), ui.TabSheet2);
  const QPoint hidden = onRow(ui.Label4);
  ui.PageControl1->setCurrentWidget(ui.TabSheet1);
  EXPECT_EQ(onRow(ui.Label4), hidden);
  ui.PageControl1->setCurrentWidget(ui.TabSheet2);
  EXPECT_FALSE(DropFiles(&form_, hidden, {kExamples + "promoters.fas"}));
  EXPECT_EQ(form_.Logic().FasFileName(), packed);
}

}  // namespace
}  // namespace veltra
