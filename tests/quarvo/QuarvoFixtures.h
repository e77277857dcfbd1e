#pragma once
// The two small files of the NEXUS example: a holds ACGT, b holds AC.

#include <string>

inline const std::string kFileA = ">a\r\nACGT\r\n";
inline const std::string kFileB = ">b\nAC\n";
inline const std::string kNexusAB =
    "#NEXUS\r\nBEGIN TAXA;\r\nDIMENSIONS NTAX=2;\r\nTAXLABELS\r\na\r\nb\r\n;\r\nEND;\r\n\r\n"
    "BEGIN CHARACTERS;\r\nDIMENSIONS NCHAR=4;\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\n"
    "a\tACGT\r\nb\tAC--\r\n;\r\nEND;\r\n";
// Column 2 holds only gaps ("-" and "~"), column 4 only gaps or nothing.
inline const std::string kGappy = ">s1\nA-C-\n>s2\nA~G\n";
