#pragma once
// Quarvo's small inputs: the two files of the NEXUS example (a holds ACGT, b holds AC), a file with
// gap-only columns, one with a name that is no plain NEXUS word; and the NEXUS written from the
// example and from the named file.

#include <string>

inline const std::string kFileA = ">a\r\nACGT\r\n";
inline const std::string kFileB = ">b\nAC\n";
inline const std::string kNexusAB =
    "#NEXUS\r\nBEGIN TAXA;\r\nDIMENSIONS NTAX=2;\r\nTAXLABELS\r\na\r\nb\r\n;\r\nEND;\r\n\r\n"
    "BEGIN CHARACTERS;\r\nDIMENSIONS NCHAR=4;\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\n"
    "a\tACGT\r\nb\tAC--\r\n;\r\nEND;\r\n";
// Column 2 holds only gaps ("-" and "~"), column 4 only gaps or nothing.
inline const std::string kGappy = ">s1\nA-C-\n>s2\nA~G\n";
// A name with blanks, written in quotes where asked (-q).
inline const std::string kNamedFasta = ">Homo_sapiens COI partial\nACGT\n>b\nAC\n";
inline const std::string kNexusQuoted =
    "#NEXUS\r\nBEGIN TAXA;\r\nDIMENSIONS NTAX=2;\r\nTAXLABELS\r\n'Homo_sapiens COI partial'\r\nb\r\n;\r\n"
    "END;\r\n\r\nBEGIN CHARACTERS;\r\nDIMENSIONS NCHAR=4;\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\n"
    "MATRIX\r\n'Homo_sapiens COI partial'\tACGT\r\nb\tAC--\r\n;\r\nEND;\r\n";
