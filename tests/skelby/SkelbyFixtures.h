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
         "9*[2]\t0.187500000\t0.375000000\t0.000000000\t0.000000000\t0.187500000\t0.375000000\t0.125000000\t0."
         "250000000\r\n"
         "DNA. Windows= 10 SeqLength= 10.\r\n" +
         labels + titles +
         "1\t0.275000006\t0.194444448\t0.050000001\t0.050000001\t0.324999988\t0.250000000\t0.216666654\t0."
         "164814815\r\n";
}

// Two sequences of 100 characters, the input of the tables below.
inline std::string Fasta100() { return ">a\n" + std::string(100, 'A') + "\n>b\n" + std::string(100, 'C') + "\n"; }

// The title line of a block of that input.
inline std::string Title100(std::uint32_t length) {
  return "DNA. Windows= " + std::to_string(length) + " SeqLength= 100.";
}

// A text of "Length of sliding window in nt" and what "Work" makes of it: the titles of the
// blocks written, or the message shown.
struct TLengthCase {
  std::string text;
  std::vector<std::string> result;
};

inline std::vector<TLengthCase> WindowLengthCases() {
  const std::string notAcceptable = "Window Length is not an acceptable value";
  const std::string unacceptable = "Window Length contains unacceptable value(s)";
  return {
      {"25", {Title100(25)}},
      {" 25", {Title100(25)}},
      {"25 ", {notAcceptable}},
      {"$19", {Title100(25)}},
      {"0x19", {Title100(25)}},
      {"25, 50,100", {Title100(25), Title100(50), Title100(100)}},
      {"10,20,10", {Title100(10), Title100(20), Title100(10)}},
      {"25,,50", {Title100(25), Title100(50)}},
      {"25 ,50", {Title100(25), Title100(50)}},
      {"25,0", {unacceptable}},
      {",25", {unacceptable}},
      {"25,", {unacceptable}},
      {"25,x", {unacceptable}},
      {"", {notAcceptable}},
      {"2.5", {notAcceptable}},
      // Refused before the run instead of dividing by zero or reaching past the sequences, each
      // value named as typed rather than by its low 32 bits.
      {"0", {"Window Length must be at least 1"}},
      {"-5", {"Window Length must be at least 1"}},
      {"4294967296", {"Window Length 4294967296 exceeds the sequence length 100"}},
      {"101", {"Window Length 101 exceeds the sequence length 100"}},
      {"25,-5", {"Window Length -5 must be at least 1"}},
      {"25,4294967296", {"Window Length 4294967296 exceeds the sequence length 100"}},
      {"100", {Title100(100)}},
  };
}

// The titles of the blocks of a report text.
inline std::vector<std::string> Titles(const std::string& report) {
  std::vector<std::string> titles;
  for (std::size_t at = 0; (at = report.find("DNA. ", at)) != std::string::npos; ++at) {
    titles.push_back(report.substr(at, report.find('\r', at) - at));
  }
  return titles;
}
