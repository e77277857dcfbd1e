# Each tool's row: the title shown in menus, the version (also in the window's caption where
# VERSION_IN_CAPTION says so), a generic name, the summary (the man page's NAME line, the menu's
# tooltip, the first line of --help and the window's notice) and search keywords for the menu.
# The build writes the program's ToolInfo.h from it. Its icon is <tool>.svg beside this file.
kt_tool_info(quarvo TITLE Quarvo VERSION 1.0 GENERIC "Sequence Format Converter"
             SUMMARY "load alignment files into one set and write it as NEXUS, FASTA, Clustal or Stockholm"
             KEYWORDS FASTA NEXUS Clustal Stockholm PHYLIP sequence alignment convert)
kt_tool_info(skelby TITLE Skelby VERSION 0.03 VERSION_IN_CAPTION GENERIC "Sliding-Window Mismatch"
             SUMMARY "report the mismatch of every pair of aligned sequences in sliding windows"
             KEYWORDS FASTA alignment mismatch distance "sliding window")
kt_tool_info(tindra TITLE Tindra VERSION 1.0 GENERIC "Alignment Bootstrap"
             SUMMARY "resample the columns of a FASTA alignment with replacement"
             KEYWORDS FASTA alignment bootstrap resample replicate)
kt_tool_info(veltra TITLE Veltra VERSION 0.01 VERSION_IN_CAPTION GENERIC "Alignment Annotator"
             SUMMARY "annotate an alignment with binding sites and conserved windows and save it as RTF, HTML, SVG or text"
             KEYWORDS FASTA alignment "binding site" conservation annotate RTF)
kt_tool_info(pellow TITLE Pellow VERSION 0.01 VERSION_IN_CAPTION GENERIC "Bitmap Framer"
             SUMMARY "frame an 8-bit BMP image with a band carrying ruler tick marks"
             KEYWORDS BMP bitmap gel frame ruler)
