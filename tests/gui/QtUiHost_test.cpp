// The rules between the logic's byte strings and Qt's texts: 8-bit text in code page 1252,
// both ways; messages as UTF-8 where they are valid UTF-8 (file names), else as 8-bit text.
#include <gtest/gtest.h>

#include "QtUiHost.h"

TEST(QtText, EightBitTextIsCodePage1252) {
  const struct {
    std::string bytes;
    QString shown;
  } cases[] = {
      {"caf\xE9", QString::fromUtf8("café")},
      {"\x80 \x8A \x9F", QString::fromUtf8("€ Š Ÿ")},
      {"\x81\x8D\x8F\x90\x9D", QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")},  // undefined: themselves
      {"\xC3\xA9", QString::fromUtf8("Ã©")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToQt(c.bytes), c.shown) << c.bytes;
    EXPECT_EQ(TextFromQt(c.shown), c.bytes) << c.bytes;
  }
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(TextFromQt(TextToQt(all)), all);
  // What the code page lacks is typed in as "?".
  EXPECT_EQ(TextFromQt(QString::fromUtf8("1日2")), "1?2");
}

TEST(QtText, MessagesReadFileNamesAsTheSystemWritesThem) {
  EXPECT_EQ(MessageToQt("Cannot read /d/Donn\xC3\xA9"
                        "es/a.fas: Is a directory"),
            QString::fromUtf8("Cannot read /d/Données/a.fas: Is a directory"));
  EXPECT_EQ(MessageToQt("Unknown TF interpretation mode: caf\xE9"),
            QString::fromUtf8("Unknown TF interpretation mode: café"));
  EXPECT_EQ(MessageToQt("plain"), QString("plain"));
}
