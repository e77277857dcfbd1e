#pragma once
// Small sets and files for Skelby's tests.

#include <string>
#include <utility>
#include <vector>

#include "ktSeq/ktSeq.h"

// A set as LoadFasta would give it.
inline TSeqSet MakeSet(const std::vector<std::pair<std::string, std::string>>& records) {
  TSeqSet set;
  std::string text;
  for (const auto& [name, seq] : records) text += ">" + name + "\n" + seq + "\n";
  set.AddFastaText(text);
  return set;
}

// The three sequences of the worked report.
inline const char* const kWorkedFasta = ">s1\nACGTACGTAC\n>s2\nACGTTCG-AN\n>s3\nRCGTACGTAC\n";

// That report with the window lengths 4 and 10 and the step 4, cells by TAB, lines by CR LF.
inline std::string WorkedReport() {
  const std::string labels = "\ts1/s2\ts1/s2\ts1/s3\ts1/s3\ts2/s3\ts2/s3\tAvg\tAvg\r\n";
  const std::string titles = "StartPos\tS+Gaps\tS-Gaps\tS+Gaps\tS-Gaps\tS+Gaps\tS-Gaps\tS+Gaps\tS-Gaps\r\n";
  return "DNA. Windows= 4 SeqLength= 10.\r\n" + labels + titles +
         "1\t0.000000000\t0.000000000\t0.125000000\t0.125000000\t0.125000000\t0.125000000\t0.083333336\t0.083333336\r\n"
         "5\t0.500000000\t0.333333343\t0.000000000\t0.000000000\t0.500000000\t0.333333343\t0.333333343\t0.222222224\r\n"
         "9*[2]\t0.187500000\t0.375000000\t0.000000000\t0.000000000\t0.187500000\t0.375000000\t0.125000000\t0.250000000\r\n"
         "DNA. Windows= 10 SeqLength= 10.\r\n" +
         labels + titles +
         "1\t0.275000006\t0.194444448\t0.050000001\t0.050000001\t0.324999988\t0.250000000\t0.216666654\t0.164814815\r\n";
}
