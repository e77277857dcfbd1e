/*
 * Estimates from font metrics and style measures how wide each child control must be for its
 * caption, and collects the names of those that are narrower.
 */
#pragma once
// Checks shared by the window tests.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>
#include <string>
#include <vector>

// The controls of `form` whose caption does not fit inside them, by object name.
inline std::vector<std::string> ClippedCaptions(const QWidget& form) {
  std::vector<std::string> clipped;
  for (const QWidget* w : form.findChildren<QWidget*>()) {
    int needed = 0;
    // Check boxes and radio buttons are QAbstractButtons too, so they must be tested before the
    // general button branch, which leaves out the indicator's width.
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
    // Widgets of other kinds, and labels that wrap their text, keep needed at 0 and so are not
    // reported.
    if (needed > w->width()) clipped.push_back(w->objectName().toStdString());
  }
  return clipped;
}
