#pragma once
// What the window tests share: their controls found by name, walking the tab order, checking
// that every caption fits and that a screen reader can name every control, dropping files.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QStyle>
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
