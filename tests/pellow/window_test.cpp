/*
 * Drives the real form through its widgets, with a queued host in place of the file, colour and
 * message dialogs. A test queues an answer, clicks or types, and then reads the questions and
 * messages the host recorded, the images the form's logic holds and the picture the view shows.
 * Answers have to be queued before the action that asks for them. Messages pile up during a test,
 * so ClearShown is called where only the later ones matter. The logic keeps the loaded image apart
 * from the displayed one: framing starts from the loaded image each time, while saving and the
 * palette view take the displayed one.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "BitmapView.h"
#include "ColourPanel.h"
#include "PellowFixtures.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "WindowHelpers.h"
#include "ktui/TQueuedUiHost.h"

namespace pellow {
namespace {

using pellow_test::Picture;
using pellow_test::Source43;
using TKind = TQueuedUiHost::TKind;

// The window's controls, found by their names.
struct TControls : TNamedControls {
  using TNamedControls::TNamedControls;
  // These initialisers run once the base has been constructed with the window, so Find can already
  // search it. The strings must match the object names set in the form.
  QPushButton* Button1 = Find<QPushButton>("Button1");
  QPushButton* Button2 = Find<QPushButton>("Button2");
  QPushButton* Button3 = Find<QPushButton>("Button3");
  QPushButton* Button4 = Find<QPushButton>("Button4");
  QPushButton* Button5 = Find<QPushButton>("Button5");
  QLineEdit* Edit1 = Find<QLineEdit>("Edit1");
  QLineEdit* Edit2 = Find<QLineEdit>("Edit2");
  QLineEdit* Edit3 = Find<QLineEdit>("Edit3");
  QLineEdit* Edit4 = Find<QLineEdit>("Edit4");
  QLineEdit* Edit5 = Find<QLineEdit>("Edit5");
  QLineEdit* Edit6 = Find<QLineEdit>("Edit6");
  QCheckBox* CheckBox1 = Find<QCheckBox>("CheckBox1");
  QCheckBox* CheckBox2 = Find<QCheckBox>("CheckBox2");
  TColourPanel* Panel1 = Find<TColourPanel>("Panel1");
  TColourPanel* Panel2 = Find<TColourPanel>("Panel2");
  TColourPanel* Panel3 = Find<TColourPanel>("Panel3");
  QLabel* Label1 = Find<QLabel>("Label1");
  QLabel* Label2 = Find<QLabel>("Label2");
  QLabel* Label3 = Find<QLabel>("Label3");
  QLabel* Label4 = Find<QLabel>("Label4");
  QLabel* Label5 = Find<QLabel>("Label5");
  QLabel* Label6 = Find<QLabel>("Label6");
  QLabel* Label7 = Find<QLabel>("Label7");
  QLabel* Label8 = Find<QLabel>("Label8");
  QLabel* Label9 = Find<QLabel>("Label9");
  TBitmapView* Image1 = Find<TBitmapView>("Image1");
};

class PellowWindow : public ::testing::Test {
 protected:
  // The form is shown before each test, so that its layout is in place and it can take key and
  // mouse events.
  void SetUp() override {
    Source43().SaveToFile(in_);
    form_.show();
  }

  // The logic has no displayed image until a load succeeds, so call this only after one. Tests of
  // the empty state compare the pointer itself with nullptr.
  const TBitmap& Displayed() { return *form_.Logic().Displayed(); }

  void Load(const std::string& file) {
    // The click asks for the file and uses the answer at once, so the name must already be in the
    // queue.
    host_.QueueFile(file);
    ui.Button1->click();
  }

  // Replaces an edit's text as typing would, one change.
  static void Type(QLineEdit* edit, const QString& text) {
    // The first key replaces the selection, so the edit never passes through an empty text, which
    // would give a warning of its own. Each further key is a separate change. An empty text types
    // nothing and leaves the old one, so use clear() for that.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  // Gives the recorded messages in order, so that one comparison checks their wording, number and
  // sequence.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& s : host_.Shown()) texts.push_back(s.text);
    return texts;
  }

  TTempDir dir_;
  const std::string in_ = dir_ / "in.bmp";
  TQueuedUiHost host_;
  // The order of these members matters: the form takes the host's address and ui searches the
  // finished form. On destruction the form goes before the host it points to.
  TForm1 form_{&host_};
  const TControls ui{form_};
};

TEST_F(PellowWindow, StartsAsDesigned) {
  EXPECT_EQ(form_.windowTitle(), "Pellow 0.01");
  EXPECT_EQ(form_.size(), QSize(681, 466));
  EXPECT_EQ(form_.pos(), QPoint(0, 0));
  // The edits, boxes and panels start as the command line does.
  const TFrameInputs kStart;
  // For the edits, text points into the strings of kStart, which is declared first and so outlives
  // the table. The three buttons that need an image start disabled.
  const struct {
    QWidget* widget;
    QRect place;
    const char* text;
    bool enabled;
  } controls[] = {
      {ui.Button1, {8, 16, 75, 25}, "Load BMP", true},
      {ui.Button2, {8, 344, 75, 25}, "Make Frame", false},
      {ui.Button3, {8, 433, 75, 25}, "Save BMP", false},
      {ui.Edit1, {8, 80, 75, 21}, kStart.frameSizeText.c_str(), true},
      {ui.Edit2, {8, 126, 83, 21}, kStart.firstMarkText.c_str(), true},
      {ui.Edit3, {8, 202, 73, 21}, kStart.majorEveryText.c_str(), true},
      {ui.Edit4, {110, 202, 73, 21}, kStart.minorEveryText.c_str(), true},
      {ui.CheckBox1, {8, 160, 97, 17}, "Use Major Marks", true},
      {ui.CheckBox2, {111, 160, 97, 17}, "Use Minor Marks", true},
      {ui.Edit5, {8, 248, 73, 21}, kStart.majorLengthText.c_str(), true},
      {ui.Edit6, {110, 248, 73, 21}, kStart.minorLengthText.c_str(), true},
      {ui.Button4, {111, 344, 72, 25}, "Check Pal", false},
      {ui.Button5, {160, 433, 23, 25}, "(c)", true},
      {ui.Panel1, {110, 80, 74, 21}, "", true},
      {ui.Panel2, {110, 294, 73, 21}, "", true},
      {ui.Panel3, {8, 294, 73, 21}, "", true},
      {ui.Label1, {8, 61, 95, 15}, "Frame Sz", true},
      {ui.Label4, {110, 61, 100, 15}, "Frame Col", true},
      {ui.Label3, {8, 107, 95, 15}, "1st Mark", true},
      {ui.Label2, {8, 183, 100, 15}, "Major Mark Every", true},
      {ui.Label6, {110, 183, 100, 15}, "Minor Mark Every", true},
      {ui.Label7, {8, 229, 100, 15}, "Major Mark Length", true},
      {ui.Label8, {110, 229, 100, 15}, "Minor Mark Length", true},
      {ui.Label9, {11, 275, 95, 15}, "Major Mark Col", true},
      {ui.Label5, {110, 275, 100, 15}, "Minor Mark Col", true},
      // The note line takes the foot of the image's column.
      {ui.Image1, {214, 17, 458, 441 - NoteLine(form_)->height()}, "", true},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.widget->objectName().toStdString());
    EXPECT_EQ(c.widget->geometry(), c.place);
    EXPECT_EQ(c.widget->isEnabled(), c.enabled);
    // Panels and the image view are none of the three kinds below, so their text stays empty, as
    // the table has it.
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(c.widget)) text = b->text();
    if (auto* e = qobject_cast<QLineEdit*>(c.widget)) text = e->text();
    if (auto* l = qobject_cast<QLabel*>(c.widget)) text = l->text();
    EXPECT_EQ(text.toStdString(), c.text);
  }
  // These helpers return the names of offending controls, so a failure prints which ones they are.
  EXPECT_EQ(ClippedCaptions(form_), std::vector<std::string>{});
  EXPECT_EQ(OverlappingControls(form_), std::vector<std::string>{});
  EXPECT_EQ(NamelessControls(form_), std::vector<std::string>{});
  EXPECT_EQ(ui.CheckBox1->isChecked(), kStart.useMajor);
  EXPECT_EQ(ui.CheckBox2->isChecked(), kStart.useMinor);
  EXPECT_EQ(ui.Panel1->ColourValue(), kStart.frameColour);
  // The numbers run against the places here: Panel2 on the right is the minor colour, Panel3 on
  // the left the major one.
  EXPECT_EQ(ui.Panel2->ColourValue(), kStart.minorColour);
  EXPECT_EQ(ui.Panel3->ColourValue(), kStart.majorColour);
  EXPECT_TRUE(host_.Shown().empty());
}

// Tab goes through the window as it reads, row by row, the colour panels among the rest.
TEST_F(PellowWindow, TabOrderFollowsTheScreen) {
  // Tab skips disabled buttons, so the three that wait for an image are enabled by hand.
  for (QPushButton* b : {ui.Button2, ui.Button3, ui.Button4}) b->setEnabled(true);
  // Panel3 comes before Panel2 because it stands to the left, and Button4 before Button3 because
  // Button3 is lower in the window.
  const std::vector<std::string> order = {"Button1", "Edit1",   "Panel1",  "Edit2",  "CheckBox1", "CheckBox2",
                                          "Edit3",   "Edit4",   "Edit5",   "Edit6",  "Panel3",    "Panel2",
                                          "Button2", "Button4", "Button3", "Button5"};
  EXPECT_EQ(TabStops(ui.Button1), order);
}

TEST_F(PellowWindow, LoadShowsTheImageAndEnablesTheButtons) {
  Load(in_);
  ASSERT_EQ(host_.FileQuestions().size(), 1u);
  const TFileQuestion& q = host_.FileQuestions()[0];
  EXPECT_EQ(q.filter, "Bitmap Files (*.bmp) [8-bit!] (*.bmp);;All files (*)");
  EXPECT_EQ(q.defaultExt, "bmp");
  EXPECT_TRUE(host_.Shown().empty());
  EXPECT_EQ(Displayed(), Source43());
  for (QPushButton* b : {ui.Button2, ui.Button3, ui.Button4}) EXPECT_TRUE(b->isEnabled());
  // The control shows the picture's colours.
  const QImage& image = ui.Image1->Image();
  ASSERT_EQ(image.size(), QSize(4, 3));
  // The top-left pixel has index 20. Entry i of the test palette is (i, 255 - i, i / 2), which
  // gives 20, 235, 10.
  EXPECT_EQ(image.pixel(0, 0), qRgb(20, 235, 10));
}

TEST_F(PellowWindow, ACancelledOrFailedLoadChangesNothing) {
  // An empty answer stands for a cancelled dialog. It must leave no message, so the list below
  // holds only the one for the bad file.
  host_.QueueFile(std::nullopt);
  ui.Button1->click();
  const std::string bad = dir_ / "bad.bmp";
  WriteText(bad, "BM not really");
  Load(bad);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot load " + bad + ": the file header is truncated"});
  EXPECT_EQ(form_.Logic().Displayed(), nullptr);
  EXPECT_FALSE(ui.Button2->isEnabled());
  // After a good load, a bad one keeps both images.
  Load(in_);
  Load(bad);
  // The file is read and checked before either image is replaced, so a failure leaves both the
  // displayed and the loaded one as they were.
  EXPECT_EQ(Displayed(), Source43());
  EXPECT_EQ(*form_.Logic().Loaded(), Source43());
}

// A file dropped on the window, on the picture or an edit too, loads as "Load BMP" loads it;
// the edits do not take it as text.
TEST_F(PellowWindow, AFileDroppedOnTheWindowLoads) {
  EXPECT_TRUE(DropFiles(ui.Image1, {10, 10}, {in_}));
  EXPECT_TRUE(host_.Shown().empty());
  EXPECT_EQ(Displayed(), Source43());
  for (QPushButton* b : {ui.Button2, ui.Button3, ui.Button4}) EXPECT_TRUE(b->isEnabled());
  const std::string bad = dir_ / "bad.bmp";
  WriteText(bad, "BM not really");
  EXPECT_TRUE(DropFiles(ui.Edit1, {3, 3}, {bad}));
  // The edit still has its starting text: the drop went to the window's loader and was not
  // inserted as a path.
  EXPECT_EQ(ui.Edit1->text(), "5");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot load " + bad + ": the file header is truncated"});
  EXPECT_EQ(Displayed(), Source43());
  // Two files at once are not accepted, as there is no telling which to load.
  EXPECT_FALSE(DropFiles(&form_, {100, 100}, {in_, in_}));
}

TEST_F(PellowWindow, AnImageThatIsNot8BitWarnsAndIsStillShown) {
  TBitmap rgb;
  rgb.SetWidth(3);
  rgb.SetHeight(2);
  const std::string file = dir_ / "rgb.bmp";
  rgb.SaveToFile(file);
  Load(file);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Not an 8-bit image!!!"});
  EXPECT_EQ(host_.Shown()[0].kind, TKind::Error);
  EXPECT_EQ(Displayed(), rgb);
  // The buttons are enabled for any image that loads, because it can still be saved. Only framing
  // checks for 8 bits.
  for (QPushButton* b : {ui.Button2, ui.Button3, ui.Button4}) EXPECT_TRUE(b->isEnabled());
  // Framing it is refused and the display keeps the loaded image.
  host_.ClearShown();
  ui.Button2->click();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Only an 8-bit image can be framed."});
  EXPECT_EQ(Displayed(), rgb);
}

TEST_F(PellowWindow, MakeFrameFramesTheLoadedImageFromTheControls) {
  Load(in_);
  Type(ui.Edit1, "2");
  Type(ui.Edit3, "2");
  Type(ui.Edit5, "1");
  // The frame size fell to 2 while the major length was still 4, and that gave no warning: a
  // length is checked when its own edit changes.
  EXPECT_TRUE(host_.Shown().empty());
  ui.Button2->click();
  const std::string& expected = pellow_test::kMajorEveryTwo;
  EXPECT_EQ(Picture(Displayed()), expected);
  // 4 + 2 * 2 by 3 + 2 * 2 pixels. A frame around the frame would make it 12 x 11.
  EXPECT_EQ(ui.Image1->Image().size(), QSize(8, 7));
  EXPECT_EQ(ui.Image1->Image().pixel(0, 0), qRgb(255, 255, 255));
  // Again: the same picture, not a frame around the frame.
  ui.Button2->click();
  EXPECT_EQ(Picture(Displayed()), expected);
  EXPECT_TRUE(host_.Shown().empty());
  // Minor marks and lengths from the check boxes and edits.
  ui.CheckBox1->click();
  ui.CheckBox2->click();
  Type(ui.Edit4, "2");
  ui.Button2->click();
  // Minor length 2 of frame 2: the marks reach the outer edge.
  EXPECT_EQ(Picture(Displayed()), "FFmFmFFF\nFFmFmFFF\nmmSSSSmm\nFFSSSSFF\nmmSSSSmm\nFFmFmFFF\nFFmFmFFF\n");
}

// The window differs from the command line here: unreadable values bring a message, and the frame
// is still made from the last parameters that were accepted. On the command line the same input
// ends the run.
TEST_F(PellowWindow, InvalidValuesStillMakeAFrameFromTheParametersAsTheyStand) {
  Load(in_);
  Type(ui.Edit1, "3");
  ui.Button2->click();
  const FrameParams first = form_.Logic().Params();
  EXPECT_EQ(first.FrameSize, 3);
  host_.ClearShown();
  Type(ui.Edit1, "x");
  Type(ui.Edit2, "0");
  // Drops the warnings given while typing, so that only the button's own message is left to
  // compare.
  host_.ClearShown();
  ui.Button2->click();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Invalid input values"});
  // The parameters are taken together or not at all. Although "0" in Edit2 can be read, it is not
  // taken while Edit1 is unreadable.
  EXPECT_EQ(form_.Logic().Params(), first);
  // 4 + 2 * 3 = 10, the width for the earlier frame size of 3.
  EXPECT_EQ(Displayed().Width(), 10);
}

TEST_F(PellowWindow, FirstMarkZeroWarnsAndStillDraws) {
  Load(in_);
  Type(ui.Edit2, "0");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Value cannot be larger smaller than 1!"});
  ui.Button2->click();
  // The offset is the first mark less one: 1 gives 0, the first image row, and 0 gives -1, one row
  // above the image.
  EXPECT_EQ(form_.Logic().Params().FirstOffset, -1);
  // With a frame of 5, offset -1 is row 5 - 1 = 4. A mark of length 4 covers columns 1 to 4 of the
  // frame, so column 1 holds slot 11, the major colour.
  EXPECT_EQ(Displayed().ScanLine(4)[1], 11);  // row F - 1 carries a major line
}

TEST_F(PellowWindow, EditsWarnOnEveryChange) {
  // Each key is checked by itself, so "-5" warns twice, at "-" and at "-5". "1a" warns only at its
  // second key. "$1F" warns only at "$", since "$1" and "$1F" are read as hex numbers. A length of
  // 5 equals the frame size and is allowed, 6 is not.
  const struct {
    QLineEdit* edit;
    QString typed;
    std::vector<std::string> warnings;
  } cases[] = {
      {ui.Edit1, "-", {"Not a valid input value!"}},
      {ui.Edit3, "-5", {"Not a valid input value!", "Not a valid input value!"}},
      {ui.Edit4, "1a", {"Not a valid input value!"}},
      {ui.Edit4, "$1F", {"Not a valid input value!"}},  // "$" alone is no number yet
      {ui.Edit2, "0", {"Value cannot be larger smaller than 1!"}},
      {ui.Edit2, "-1", {"Not a valid input value!", "Not a valid input value!"}},
      {ui.Edit5, "6", {"Value cannot be larger than Frame Size!"}},
      {ui.Edit6, "5", {}},
      {ui.Edit6, "x", {"Not a valid input value!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit->objectName().toStdString() + " " + c.typed.toStdString());
    // The first case leaves "-" in Edit1, and without a readable frame size the lengths are not
    // compared with it. Setting it back to 5 keeps the later cases independent.
    if (c.edit != ui.Edit1) ui.Edit1->setText("5");
    // Emptying the edit can warn too, so the messages are cleared after this and before the
    // typing.
    c.edit->clear();
    host_.ClearShown();
    QTest::keyClicks(c.edit, c.typed);
    EXPECT_EQ(Texts(), c.warnings);
    // A warning does not correct or reject the text: what was typed stays in the edit.
    EXPECT_EQ(c.edit->text(), c.typed);
  }
  // Clearing an edit warns; the warnings are errors; nothing is enabled by them.
  host_.ClearShown();
  ui.Edit1->clear();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Not a valid input value!"});
  EXPECT_EQ(host_.Shown()[0].kind, TKind::Error);
  EXPECT_FALSE(ui.Button2->isEnabled());
}

TEST_F(PellowWindow, LengthsAreCheckedAgainstTheFrameSizeOnlyWhenTheyChange) {
  Type(ui.Edit1, "8");
  Type(ui.Edit5, "6");
  host_.ClearShown();
  // The major length of 6 is now larger than the frame size of 5, yet only a change to the length
  // itself would bring the warning.
  Type(ui.Edit1, "5");
  EXPECT_TRUE(host_.Shown().empty());
  // While the frame size is no number, a length is only checked on its own.
  Type(ui.Edit1, "a");
  host_.ClearShown();
  Type(ui.Edit6, "9");
  EXPECT_TRUE(host_.Shown().empty());
}

TEST_F(PellowWindow, ColourPanelsUseTheColourDialog) {
  Load(in_);
  // The value has red in its lowest byte, so 0x302010 is red 0x10, green 0x20, blue 0x30.
  host_.QueueColour(0x302010);
  QTest::mouseClick(ui.Panel1, Qt::LeftButton);
  EXPECT_EQ(ui.Panel1->colour(), QColor(0x10, 0x20, 0x30));
  host_.QueueColour(std::nullopt);  // cancelled: the panel keeps its colour
  QTest::mouseClick(ui.Panel3, Qt::LeftButton);
  EXPECT_EQ(ui.Panel3->colour(), QColor(0, 0, 0));
  host_.QueueColour(0x0000FF);
  QTest::mouseClick(ui.Panel2, Qt::LeftButton);
  EXPECT_EQ(ui.Panel2->colour(), QColor(255, 0, 0));
  host_.QueueColour(std::nullopt);
  QTest::mouseClick(ui.Panel2, Qt::LeftButton);
  // The dialog opens at black first, then at the colour last confirmed.
  EXPECT_EQ(host_.ColourQuestions(), (std::vector<std::uint32_t>{0, 0x302010, 0x302010, 0x0000FF}));
  ui.Button2->click();
  // In memory the fourth byte of these entries is 1. Read back from a saved file it is 0, as the
  // save test below expects.
  EXPECT_EQ(Displayed().Palette()[10], (TPaletteEntry{0x10, 0x20, 0x30, 1}));
  // Panel3 feeds slot 11 and Panel2 slot 12, in keeping with the major and minor labels above
  // them.
  EXPECT_EQ(Displayed().Palette()[11], (TPaletteEntry{0, 0, 0, 1}));
  EXPECT_EQ(Displayed().Palette()[12], (TPaletteEntry{255, 0, 0, 1}));
}

// Without a mouse: Tab reaches a colour panel after the edit beside it, and Space or Return
// opens the colour dialog for it.
TEST_F(PellowWindow, ColourPanelsAreReachedAndPressedByKeyboard) {
  form_.show();
  ui.Edit1->setFocus();
  QTest::keyClick(ui.Edit1, Qt::Key_Tab);
  // focusWidget() is the form's own record of its focused child, so the test does not depend on
  // the window being the active one on the desktop.
  ASSERT_EQ(form_.focusWidget(), ui.Panel1);
  host_.QueueColour(0x302010);
  QTest::keyClick(ui.Panel1, Qt::Key_Space);
  EXPECT_EQ(ui.Panel1->colour(), QColor(0x10, 0x20, 0x30));
  host_.QueueColour(0x0000FF);
  // The key is sent to the panel directly, so Panel2 need not have the focus first.
  QTest::keyClick(ui.Panel2, Qt::Key_Return);
  EXPECT_EQ(ui.Panel2->colour(), QColor(255, 0, 0));
  EXPECT_EQ(host_.ColourQuestions().size(), 2u);
}

// A screen reader finds each colour panel as a button named by its label, hears its colour, and
// can press it; the image as a picture with its size.
TEST_F(PellowWindow, ColourPanelsAndImageSpeakToScreenReaders) {
  QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(ui.Panel3);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->role(), QAccessible::Button);
  // The name is the text of Label9, the label above this panel, so changing that caption changes
  // what is read out.
  EXPECT_EQ(panel->text(QAccessible::Name).toStdString(), "Major Mark Col");
  EXPECT_EQ(panel->text(QAccessible::Value).toStdString(), "#000000");
  ASSERT_NE(panel->actionInterface(), nullptr);
  host_.QueueColour(0x0000FF);
  // Pressing through the accessibility interface opens the same colour dialog as a click, which is
  // why a colour was queued first.
  panel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(panel->text(QAccessible::Value).toStdString(), "#FF0000");

  QAccessibleInterface* image = QAccessible::queryAccessibleInterface(ui.Image1);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->role(), QAccessible::Graphic);
  EXPECT_EQ(image->text(QAccessible::Description).toStdString(), "No image");
  Load(in_);
  // The interface fetched before the load is asked again, so the description has to be worked out
  // from the current image.
  EXPECT_EQ(image->text(QAccessible::Description).toStdString(), "4 x 3 pixels");
}

TEST_F(PellowWindow, CheckPalShowsThePaletteOfTheDisplayedImage) {
  Load(in_);
  ui.Button4->click();
  EXPECT_EQ(Displayed().Width(), 16);
  // Column 3 of row 2 is entry 2 * 16 + 3 = 35, coloured 35, 255 - 35, 35 / 2.
  EXPECT_EQ(ui.Image1->Image().pixel(3, 2), qRgb(35, 220, 17));  // entry 35
  // After "Make Frame", row 0 holds the frame and mark colours at columns 10 to 12.
  ui.Button2->click();
  ui.Button4->click();
  const QImage& image = ui.Image1->Image();
  EXPECT_EQ(image.pixel(10, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(11, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(12, 0), qRgb(128, 128, 128));
  EXPECT_EQ(*form_.Logic().Loaded(), Source43());
}

TEST_F(PellowWindow, SaveWritesWhatIsDisplayed) {
  Load(in_);
  ui.Button2->click();
  ui.Button4->click();
  // The name has no extension on purpose: the default "bmp" is passed to the dialog, and the
  // program must not add it afterwards.
  const std::string out = dir_ / "swatch";
  host_.QueueFile(out);
  ui.Button3->click();
  TBitmap saved;
  saved.LoadFromFile(out);  // under the name exactly as chosen
  // 16 columns show that the palette view was saved, not the framed image of 14.
  ASSERT_EQ(saved.Width(), 16);
  EXPECT_EQ(saved.ScanLine(0)[10], 10);
  EXPECT_EQ(saved.Palette()[12], (TPaletteEntry{128, 128, 128, 0}));
  host_.QueueFile(std::nullopt);
  ui.Button3->click();
  // Question 0 was the load. From 1 on they are saves, the cancelled one included, which makes
  // three in all.
  for (std::size_t i = 1; i < host_.FileQuestions().size(); ++i) {
    const TFileQuestion& q = host_.FileQuestions()[i];
    EXPECT_EQ(q.proposedName, "output.bmp");
    EXPECT_EQ(q.filter, "Bitmap Files (*.bmp) [8-bit!] (*.bmp);;All files (*)");
    EXPECT_EQ(q.defaultExt, "bmp");
    EXPECT_TRUE(q.askOverwrite);
  }
  EXPECT_EQ(host_.FileQuestions().size(), 3u);
  EXPECT_TRUE(host_.Shown().empty());
}

TEST_F(PellowWindow, AFileThatCannotBeWrittenIsReported) {
  Load(in_);
  // The directory "no" was never made, so opening the file fails. The message has the command
  // line's wording without the "pellow: " in front.
  const std::string out = dir_ / "no/out.bmp";
  host_.QueueFile(out);
  ui.Button3->click();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot write " + out + ": No such file or directory"});
}

TEST_F(PellowWindow, AboutShowsANotice) {
  ui.Button5->click();
  ASSERT_EQ(host_.Shown().size(), 1u);
  EXPECT_EQ(host_.Shown()[0].kind, TKind::Message);
  // rfind with position 0 looks only at the start, so this tests the prefix and leaves the rest of
  // the notice free.
  EXPECT_EQ(host_.Shown()[0].text.rfind("Pellow 0.01", 0), 0u);
}

TEST_F(PellowWindow, TheImageFillsTheControlAndFollowsTheWindow) {
  Load(in_);
  form_.resize(800, 600);
  // The right margin of 9 and the bottom margin of 8 are those of the design: 681 - 214 - 9 = 458
  // and 466 - 17 - 8 = 441.
  EXPECT_EQ(ui.Image1->geometry(), QRect(214, 17, 800 - 214 - 9, 600 - 17 - 8 - NoteLine(form_)->height()));
  // Scaled without keeping proportions: the top-left and bottom-right pixels reach the corners.
  const QImage shown = ui.Image1->grab().toImage();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(20, 235, 10));
  // The source's indexes run from 20 at the top left to 31 at the bottom right, with 23 at the end
  // of the first row. Blended or letterboxed corners would not give these exact colours.
  EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), qRgb(31, 224, 15));
  EXPECT_EQ(shown.pixel(shown.width() - 1, 0), qRgb(23, 232, 11));
}

TEST_F(PellowWindow, TheTitleNamesTheImageAndALineSaysWhatWasWritten) {
  Load(in_);
  EXPECT_EQ(form_.windowTitle(), "in.bmp - Pellow 0.01");
  const std::string out = dir_ / "out.bmp";
  host_.QueueFile(out);
  ui.Button3->click();
  // The headers, 256 palette entries and three rows of four bytes: 1090 bytes.
  ASSERT_EQ(std::filesystem::file_size(out), 1090u);
  EXPECT_EQ(NoteLine(form_)->accessibleName().toStdString(), "Wrote " + out + ": 4 x 3 pixels, 1.1 KB");
}

}  // namespace
}  // namespace pellow
