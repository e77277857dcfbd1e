// Renders every tool's window after a representative action into OUT_DIR/<tool>.png, the
// files and answers taken from EXAMPLES_DIR/<tool>/. Run on the offscreen platform.
// Usage: screenshots EXAMPLES_DIR OUT_DIR
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "WindowMain.h"
#include "ktui/TQueuedUiHost.h"
#include "pellow/TForm1.h"
#include "quarvo/TForm1.h"
#include "skelby/TForm1.h"
#include "tindra/TForm1.h"
#include "veltra/REView.h"
#include "veltra/TForm1.h"

namespace {

template <typename T>
T* Control(const QWidget& form, const char* name) {
  T* control = form.findChild<T*>(name);
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return control;
}

void Press(const QWidget& form, const char* button) { Control<QPushButton>(form, button)->click(); }

void Type(const QWidget& form, const char* edit, const char* text) {
  Control<QLineEdit>(form, edit)->setText(QString::fromUtf8(text));
}

// What a scene is given: the host that answers the window's questions, the tool's examples
// and a scratch folder for files the window asks to write.
struct TStage {
  TQueuedUiHost& host;
  std::string examples;
  std::string scratch;
  QImage shot;  // taken by the scene itself; else the window as the scene leaves it

  // Presses a button whose file question is answered with `file`.
  void Choose(const QWidget& form, const char* button, const std::string& file) {
    host.QueueFile(file);
    Press(form, button);
  }
};

struct TScene {
  const char* tool;
  std::function<std::unique_ptr<QWidget>(TStage&)> play;
};

// Skelby with the example alignment and its settings, as the README's command has them.
std::unique_ptr<QWidget> SkelbyFilled(TStage& s) {
  auto form = std::make_unique<skelby::TForm1>(&s.host);
  s.Choose(*form, "Button2", s.examples + "alignment.fas");
  s.Choose(*form, "Button3", s.scratch + "alignment.txt");
  Type(*form, "Edit1", "10");
  Type(*form, "Edit2", "50,100");
  return form;
}

const TScene kScenes[] = {
    {"quarvo",
     [](TStage& s) -> std::unique_ptr<QWidget> {
       auto form = std::make_unique<quarvo::TForm1>(&s.host);
       for (const char* file : {"great_apes.fas", "monkeys.fas"}) s.Choose(*form, "Button2", s.examples + file);
       return form;
     }},
    {"skelby", SkelbyFilled},
    {"skelby-working",
     [](TStage& s) -> std::unique_ptr<QWidget> {
       // An alignment large enough for a run of some seconds: 400 sequences of 50,000 columns,
       // each a copy of one random sequence with every 50th column changed.
       std::string ancestor(50000, 'A');
       std::uint32_t state = 1;
       const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
       for (char& c : ancestor) c = "ACGT"[next() >> 30];
       std::ofstream fasta(s.scratch + "large.fas");
       for (int i = 0; i < 400; ++i) {
         std::string seq = ancestor;
         for (std::size_t k = static_cast<std::size_t>(i) % 50; k < seq.size(); k += 50) seq[k] = "ACGT"[next() >> 30];
         fasta << ">seq" << i << '\n' << seq << '\n';
       }
       fasta.close();
       auto form = std::make_unique<skelby::TForm1>(&s.host);
       s.Choose(*form, "Button2", s.scratch + "large.fas");
       s.Choose(*form, "Button3", s.scratch + "large.txt");
       Type(*form, "Edit2", "100");
       form->show();
       // Once the bar says how far the run has come, the window is taken and the run stopped.
       QTimer watch;
       QObject::connect(&watch, &QTimer::timeout, [&] {
         const auto* bar = form->findChild<QProgressBar*>("WorkProgress");
         if (!s.shot.isNull() || bar == nullptr || !bar->isVisible() || bar->value() < 50) return;
         s.shot = form->grab().toImage();
         Press(*form, "WorkCancel");
       });
       watch.start(20);
       Press(*form, "Button1");
       return form;
     }},
    {"skelby-chart",
     [](TStage& s) -> std::unique_ptr<QWidget> {
       std::unique_ptr<QWidget> form = SkelbyFilled(s);
       Press(*form, "Button1");
       Press(*form, "Button5");
       // The pairs with seq1 shown, the others hidden.
       auto* pairs = Control<QListWidget>(*form, "PairList");
       for (int i = 0; i < pairs->count(); ++i) {
         if (!pairs->item(i)->text().startsWith(QStringLiteral("seq1/"))) pairs->item(i)->setCheckState(Qt::Unchecked);
       }
       auto* chart = Control<QWidget>(*form, "ChartWindow");
       chart->resize(1180, 640);
       QApplication::processEvents();
       s.shot = chart->grab().toImage();
       return form;
     }},
    {"tindra",
     [](TStage& s) -> std::unique_ptr<QWidget> {
       auto form = std::make_unique<tindra::TForm1>(&s.host);
       s.Choose(*form, "Button2", s.examples + "primates.fas");
       Type(*form, "Edit1", "117");
       return form;
     }},
    {"veltra",
     [](TStage& s) -> std::unique_ptr<QWidget> {
       auto form = std::make_unique<veltra::TForm1>(&s.host);
       s.Choose(*form, "Button4", s.examples + "promoters.fas");
       s.Choose(*form, "Button5", s.examples + "scores.txt");
       s.Choose(*form, "Button6", s.examples + "sites.txt");
       Press(*form, "Button1");
       Press(*form, "Button3");
       // human's TATA-box selected: the status line reads out its positions.
       Control<veltra::TREView>(*form, "RE1")->SetSelection(16, 22);
       return form;
     }},
    {"pellow",
     [](TStage& s) -> std::unique_ptr<QWidget> {
       auto form = std::make_unique<pellow::TForm1>(&s.host);
       s.Choose(*form, "Button1", s.examples + "gel.bmp");
       Type(*form, "Edit1", "12");
       Type(*form, "Edit3", "25");
       Type(*form, "Edit5", "8");
       Control<QCheckBox>(*form, "CheckBox2")->setChecked(true);
       Type(*form, "Edit4", "5");
       Type(*form, "Edit6", "4");
       Press(*form, "Button2");
       return form;
     }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: screenshots EXAMPLES_DIR OUT_DIR\n";
    return 2;
  }
  QApplication app(argc, argv);
  InstallFontStandIns();
  const std::string examples = argv[1];
  const QString out = QString::fromLocal8Bit(argv[2]);
  QTemporaryDir scratch;
  int failures = 0;
  for (const TScene& scene : kScenes) {
    TQueuedUiHost host;
    // A tool's further scenes, "<tool>-<what>", take its examples too.
    const std::string tool(scene.tool, std::strcspn(scene.tool, "-"));
    TStage stage{host, examples + "/" + tool + "/", scratch.path().toStdString() + "/", {}};
    try {
      const std::unique_ptr<QWidget> form = scene.play(stage);
      form->show();
      QApplication::processEvents();
      // A message box would mean the action did not go as planned.
      if (!host.Shown().empty()) throw std::runtime_error("it showed \"" + host.Shown().front().text + "\"");
      const QString file = out + "/" + scene.tool + ".png";
      if (!(stage.shot.isNull() ? form->grab().toImage() : stage.shot).save(file))
        throw std::runtime_error("cannot write " + file.toStdString());
      std::cout << file.toStdString() << '\n';
    } catch (const std::exception& e) {
      std::cerr << "screenshots: " << scene.tool << ": " << e.what() << '\n';
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
