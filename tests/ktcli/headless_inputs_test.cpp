// Every tool that reads FASTA takes it as pipelines and archives hand it over: gzip-compressed
// (whatever the name, in one member or several) and on standard input as "-", with the bytes
// out that the plain file gives; a damaged gzip input (Veltra's score and site files too) is
// refused alike, and nothing is written. The same alignment in another format gives the same
// bytes out, told by its content or forced with --in-format.
#include <gtest/gtest.h>

#include <filesystem>

#include "Gzip.h"
#include "TestFiles.h"
#include "kttf/kttf.h"

namespace {

struct TReader {
  std::string tool;
  std::string out;      // the output's name in the test folder
  std::string command;  // IN stands for the alignment as given
};

class HeadlessInputs : public testing::Test {
 protected:
  HeadlessInputs() {
    const std::string examples = std::string(KT_SOURCE_DIR) + "/examples/veltra/";
    plain = ReadText(examples + "promoters.fas");
    for (const char* name : {"scores.txt", "sites.txt"}) std::filesystem::copy_file(examples + name, dir / name);
    WriteText(dir / "in.fas", plain);
  }

  // Runs `reader` with the alignment given as `in` (a shell word or more), in the test folder.
  TRunResult Run(const TReader& reader, const std::string& in, const std::string& before = "") {
    std::string command = reader.command;
    command.replace(command.find("IN"), 2, in);
    return RunCommand(dir, "cd " + ShellQuoted(dir.Path().string()) + " && " + before + ToolPath(reader.tool) + " " +
                               command + " -o " + reader.out);
  }

  TTempDir dir;
  std::string plain;
  const std::vector<TReader> readers = {
      {"quarvo", "out.nex", "IN"},
      {"skelby", "out.txt", "-s 3 -w 10,20 IN"},
      {"tindra", "out.fas", "-l 40 -n 3 --seed 7 IN"},
      {"veltra", "out.rtf", "IN scores.txt sites.txt"},
  };
};

TEST_F(HeadlessInputs, GzipAndStandardInputGiveThePlainFilesBytes) {
  // Three members, cut inside a line, as bgzip cuts a file into blocks.
  WriteText(dir / "members.gz",
            Gzipped(plain.substr(0, 50)) + Gzipped(plain.substr(50, 200)) + Gzipped(plain.substr(250)) + Gzipped(""));
  WriteText(dir / "in.fas.gz", Gzipped(plain, 6));
  WriteText(dir / "packed.fas", Gzipped(plain, 9));
  const struct {
    std::string before;  // the shell's part in front of the tool
    std::string in;
  } cases[] = {
      {"", "in.fas.gz"},      {"", "packed.fas"},         {"", "members.gz"},
      {"cat in.fas | ", "-"}, {"cat members.gz | ", "-"}, {"", "- <in.fas.gz"},
  };
  for (const TReader& reader : readers) {
    const TRunResult expected = Run(reader, "in.fas");
    ASSERT_EQ(expected.exitCode, 0) << reader.tool << expected.err;
    const std::string bytes = ReadText(dir / reader.out);
    ASSERT_FALSE(bytes.empty());
    for (const auto& c : cases) {
      SCOPED_TRACE(reader.tool + ": " + c.before + c.in);
      std::filesystem::remove(dir / reader.out);
      const TRunResult r = Run(reader, c.in, c.before);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(ReadText(dir / reader.out) == bytes);
    }
  }
}

TEST_F(HeadlessInputs, DamagedGzipIsRefusedAndNothingWritten) {
  const std::string packed = Gzipped(plain);
  std::string flipped = packed;
  flipped[packed.size() / 2] = static_cast<char>(flipped[packed.size() / 2] ^ 0x55);
  WriteText(dir / "flipped.fas.gz", flipped);
  WriteText(dir / "cut.fas.gz", packed.substr(0, packed.size() - 20));
  const struct {
    std::string before;
    std::string in;
    std::string name;  // as the message names it
  } cases[] = {
      {"", "flipped.fas.gz", "flipped.fas.gz"},
      {"", "cut.fas.gz", "cut.fas.gz"},
      {"cat cut.fas.gz | ", "-", "standard input"},
  };
  for (const TReader& reader : readers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(reader.tool + ": " + c.before + c.in);
      const TRunResult r = Run(reader, c.in, c.before);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err, reader.tool + ": Cannot read " + c.name + ": not a valid gzip file\n");
      EXPECT_FALSE(std::filesystem::exists(dir / reader.out));
    }
  }
  // Veltra's score and site files are read the same way.
  for (const char* name : {"scores.txt", "sites.txt"}) {
    SCOPED_TRACE(name);
    const std::string cut = Gzipped(ReadText(dir / name));
    WriteText(dir / "cut.txt.gz", cut.substr(0, cut.size() - 20));
    std::string command = "in.fas scores.txt sites.txt";
    command.replace(command.find(name), std::string(name).size(), "cut.txt.gz");
    const TRunResult r = RunCommand(
        dir, "cd " + ShellQuoted(dir.Path().string()) + " && " + ToolPath("veltra") + " -o out.rtf " + command);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "veltra: Cannot read cut.txt.gz: not a valid gzip file\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.rtf"));
  }
}

TEST_F(HeadlessInputs, EveryAlignmentFormatGivesTheFastaFilesBytes) {
  // The example's records (each sequence on one line), written by hand in each format.
  std::vector<std::pair<std::string, std::string>> records;
  ForEachTextLine(plain, [&](std::string_view line) {
    if (line.starts_with('>')) {
      records.emplace_back(line.substr(1), "");
    } else {
      records.back().second += line;
    }
  });
  const std::size_t n = records.size(), length = records[0].second.size();
  std::string clustal = "CLUSTAL W (1.83) multiple sequence alignment\n", stockholm = "# STOCKHOLM 1.0\n";
  std::string phylip = " " + std::to_string(n) + " " + std::to_string(length) + "\n";
  std::string nexus = "#NEXUS\nBEGIN DATA; DIMENSIONS NTAX=" + std::to_string(n) + " NCHAR=" + std::to_string(length) +
                      "; FORMAT INTERLEAVE;\nMATRIX\n";
  for (std::size_t from = 0; from < length; from += 50) {
    clustal += "\n";
    nexus += "\n";
    for (const auto& [name, seq] : records) {
      const std::string piece = seq.substr(from, 50);
      clustal += name + "    " + piece + "\n";
      stockholm += name + " " + piece + "\n";
      nexus += name + " " + piece + "\n";
      phylip += (from == 0 ? name + "  " : "") + piece + "\n";
    }
    clustal += "          ***\n";
  }
  stockholm += "//\n";
  nexus += ";\nEND;\n";
  WriteText(dir / "in.aln", clustal);
  WriteText(dir / "in.sto.gz", Gzipped(stockholm));
  WriteText(dir / "in.phy", phylip);
  WriteText(dir / "in.nex", nexus);
  WriteText(dir / "in.txt", clustal);
  WriteText(dir / "bad.aln", clustal.substr(0, clustal.rfind('\n', clustal.size() - 20)));
  // Read as FASTA, the Clustal file holds no sequence, which each tool says in its words (and
  // veltra still writes its empty view); a malformed file is refused and nothing is written.
  const struct {
    std::string in;
    bool read;
  } cases[] = {
      {"in.aln", true},
      {"in.sto.gz", true},
      {"in.phy", true},
      {"in.nex", true},
      {"--in-format clustal in.txt", true},
      {"--in-format fasta in.aln", false},
      {"bad.aln", false},
  };
  for (const TReader& reader : readers) {
    ASSERT_EQ(Run(reader, "in.fas").exitCode, 0) << reader.tool;
    const std::string bytes = ReadText(dir / reader.out);
    for (const auto& c : cases) {
      SCOPED_TRACE(reader.tool + ": " + c.in);
      std::filesystem::remove(dir / reader.out);
      const TRunResult r = Run(reader, c.in);
      EXPECT_EQ(r.exitCode, c.read ? 0 : 1) << r.err;
      if (c.read) {
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(ReadText(dir / reader.out) == bytes);
      } else {
        EXPECT_NE(r.err, "");
      }
    }
    const TRunResult r = Run(reader, "bad.aln");
    const std::string refusal = reader.tool + ": Cannot read bad.aln: line ";
    EXPECT_EQ(r.err.substr(0, refusal.size()), refusal) << reader.tool;
    EXPECT_FALSE(std::filesystem::exists(dir / reader.out)) << reader.tool;
  }
}

// Standard input is read once: naming it as two inputs is a mistake of the command line.
TEST_F(HeadlessInputs, StandardInputAsOneInputOnly) {
  const struct {
    std::string tool;
    std::string args;
  } cases[] = {
      {"quarvo", "-o out.nex - in.fas -"},
      {"veltra", "-o out.rtf - - sites.txt"},
  };
  for (const auto& c : cases) {
    const TRunResult r = RunCommand(
        dir, "cd " + ShellQuoted(dir.Path().string()) + " && cat in.fas | " + ToolPath(c.tool) + " " + c.args);
    const std::string reason = c.tool + ": - (standard input) can be given as one input only: it is read once\n";
    EXPECT_EQ(r.exitCode, 2) << c.tool;
    EXPECT_EQ(r.err.substr(0, reason.size()), reason) << c.tool;
  }
  // One "-" among other files loads in its place.
  const TRunResult r = RunCommand(dir, "cd " + ShellQuoted(dir.Path().string()) + " && cat in.fas | " +
                                           ToolPath("quarvo") + " -f fasta -o - in.fas - in.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const TRunResult once = RunCommand(dir, ToolPath("quarvo") + " -f fasta -o - " + ShellQuoted(dir / "in.fas"));
  EXPECT_EQ(r.out, once.out + once.out + once.out);
}

}  // namespace
