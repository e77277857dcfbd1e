#pragma once
// What the window tests share: their controls found by name, walking the tab order, checking
// that every caption fits and that a screen reader can name every control, dropping files,
// watching long work and pressing its Cancel.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <string>
#include <vector>

// The controls of `form` whose caption does not fit inside them, by object name.
inline std::vector<std::string> ClippedCaptions(const QWidget& form) {
  std::vector<std::string> clipped;
  for (const QWidget* w : form.findChildren<QWidget*>()) {
    int needed = 0;
    if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
      needed = box->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
               box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) +
               box->fontMetrics().horizontalAdvance(box->text());
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
      needed = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
               radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) +
               radio->fontMetrics().horizontalAdvance(radio->text());
    } else if (const auto* push = qobject_cast<const QPushButton*>(w)) {
      // Inside the frame that the style draws round the caption, in height too.
      QStyleOptionButton option;
      option.initFrom(push);
      const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
      needed = push->fontMetrics().horizontalAdvance(push->text()) + push->width() - room.width();
      if (push->fontMetrics().tightBoundingRect(push->text()).height() > room.height()) needed = push->width() + 1;
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      needed = button->fontMetrics().horizontalAdvance(button->text()) + 4;
    } else if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->wordWrap()) {
      needed = label->fontMetrics().horizontalAdvance(label->text());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
      needed = group->fontMetrics().horizontalAdvance(group->title()) + 8;
    }
    if (needed > w->width()) clipped.push_back(w->objectName().toStdString());
  }
  return clipped;
}

// The controls of `form` that lie over one another, as "A/B" by object name: buttons, check
// boxes, edits and groups side by side in one parent.
inline std::vector<std::string> OverlappingControls(const QWidget& form) {
  const auto isControl = [](const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QGroupBox*>(w);
  };
  std::vector<std::string> overlapping;
  const QList<QWidget*> all = form.findChildren<QWidget*>();
  for (qsizetype i = 0; i < all.size(); ++i) {
    for (qsizetype j = i + 1; j < all.size(); ++j) {
      const QWidget* a = all[i];
      const QWidget* b = all[j];
      if (a->parentWidget() != b->parentWidget() || !isControl(a) || !isControl(b) || a->isHidden() || b->isHidden())
        continue;
      if (a->geometry().intersects(b->geometry()))
        overlapping.push_back(a->objectName().toStdString() + "/" + b->objectName().toStdString());
    }
  }
  return overlapping;
}

// What a window test's controls derive from: each control the test uses is a member found by its
// object name when the controls are made after the window, and the test reaches it as
// `ui.Button1`. A name the window lacks is a failed expectation.
//   struct TControls : TNamedControls {
//     using TNamedControls::TNamedControls;
//     QPushButton* Button1 = Find<QPushButton>("Button1");
//   };
//   const TControls ui{form};
class TNamedControls {
 public:
  explicit TNamedControls(const QWidget& form) : form_(form) {}

 protected:
  template <typename T>
  T* Find(const char* name) const {
    T* control = form_.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

 private:
  const QWidget& form_;
};

// The line that a window adds below its designed controls to say what it made last.
inline QLabel* NoteLine(const QWidget& form) { return form.findChild<QLabel*>("NoteLine"); }

// The designed size of `form` with the note line added below.
inline QSize WithNoteLine(const QWidget& form, QSize designed) {
  const QLabel* line = NoteLine(form);
  EXPECT_NE(line, nullptr);
  return line != nullptr ? designed + QSize(0, line->height()) : designed;
}

// The stops that the Tab key reaches, by object name, starting at `first` and going once round.
// The buttons of a radio group, named "<group>Item<n>", stand next to each other in the chain
// and are the group's one stop, named "<group>".
inline std::vector<std::string> TabStops(QWidget* first) {
  std::vector<std::string> stops;
  QWidget* w = first;
  do {
    std::string name = w->objectName().toStdString();
    if (const auto item = name.find("Item"); item != std::string::npos) name.erase(item);
    if ((w->focusPolicy() & Qt::TabFocus) != 0 && (stops.empty() || stops.back() != name)) stops.push_back(name);
    w = w->nextInFocusChain();
  } while (w != first && w != nullptr);
  return stops;
}

// The controls of `form` that a screen reader would announce without a name, by object name:
// an edit or a panel needs a label whose buddy it is, a button its caption.
inline std::vector<std::string> NamelessControls(const QWidget& form) {
  std::vector<std::string> nameless;
  for (QWidget* w : form.findChildren<QWidget*>()) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (a == nullptr) continue;
    switch (a->role()) {
      case QAccessible::EditableText:
      case QAccessible::Button:
      case QAccessible::CheckBox:
      case QAccessible::RadioButton:
      case QAccessible::Graphic:
        if (a->text(QAccessible::Name).isEmpty()) nameless.push_back(w->objectName().toStdString());
        break;
      default:
        break;
    }
  }
  return nameless;
}

// Drags `files` from a file manager onto `on` and drops them at `at` (in `on`'s coordinates),
// with the events that Qt sends; whether the drop was taken.
inline bool DropFiles(QWidget* on, QPoint at, const std::vector<std::string>& files) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
  data.setUrls(urls);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(on, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(on, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(on, &drop);
  return drop.isAccepted();
}

// What a window showed while a long run went on, seen once it showed the run's progress.
struct TWorkSeen {
  bool shown = false;                // the progress bar and Cancel came up while the run went on
  std::vector<std::string> enabled;  // the other controls that still took input meanwhile
  double barValue = -1;              // the bar as a screen reader reads it
  double barMaximum = -1;
};

// How far PressDuringWork lets a run go before it looks and presses Cancel.
enum class TWorkWait {
  Shown,   // the progress bar is shown
  HowFar,  // the bar says how far the run has come
  TheEnd,  // to its end: Cancel is never pressed
};

// Clicks `button` of `form`; once the run it starts shows its progress (as `wait` says), notes
// what the window shows and presses Cancel there. Returns when the click's handler has ended.
inline TWorkSeen PressDuringWork(QWidget& form, QAbstractButton* button, TWorkWait wait = TWorkWait::Shown) {
  TWorkSeen seen;
  auto* strip = form.findChild<QWidget*>("WorkStrip");
  auto* bar = form.findChild<QProgressBar*>("WorkProgress");
  auto* cancelButton = form.findChild<QPushButton*>("WorkCancel");
  EXPECT_TRUE(strip != nullptr && bar != nullptr && cancelButton != nullptr);
  if (strip == nullptr || bar == nullptr || cancelButton == nullptr) return seen;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (seen.shown || !strip->isVisibleTo(&form)) return;
    if (wait == TWorkWait::HowFar && bar->maximum() == 0) return;
    seen.shown = true;
    for (QWidget* w : form.findChildren<QWidget*>()) {
      if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w != cancelButton) {
        seen.enabled.push_back(w->objectName().toStdString());
      }
    }
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar); a && a->valueInterface()) {
      seen.barValue = a->valueInterface()->currentValue().toDouble();
      seen.barMaximum = a->valueInterface()->maximumValue().toDouble();
    }
    if (wait != TWorkWait::TheEnd) cancelButton->click();
  });
  watch.start(20);
  button->click();
  return seen;
}
