#pragma once
// Screen readers learn of a widget that draws itself through an accessibility interface of its
// own; this makes Qt build one for every widget of a class.

#include <QAccessible>
#include <QLatin1String>

// From now on every TWidget is presented to assistive tools as a TAccessible (a
// QAccessibleWidget built from the widget). Installing it again changes nothing.
template <typename TWidget, typename TAccessible>
void InstallAccessible() {
  QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
    if (className != QLatin1String(TWidget::staticMetaObject.className())) return nullptr;
    return new TAccessible(static_cast<TWidget*>(object));
  });
}
