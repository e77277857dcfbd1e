#pragma once
// What the veltra tests read out of a set's columns.
#include <string>

#include "TFFile.h"

namespace veltra {

inline AString ColumnTexts(const TTextColumn& column) {
  AString texts;
  for (std::size_t i = 0; i < column.size(); ++i) texts.emplace_back(column[i]);
  return texts;
}

inline ADWord Values(const TNumberColumn& column) {
  ADWord values;
  for (std::size_t i = 0; i < column.size(); ++i) values.push_back(column[i]);
  return values;
}

}  // namespace veltra
