# Each tool's row: the title shown in menus, a generic name, the summary (the man page's NAME
# line and the menu's tooltip) and search keywords for the menu. Its icon is <tool>.svg beside
# this file.
kt_tool_info(quarvo TITLE Quarvo GENERIC "Sequence Format Converter"
             SUMMARY "load FASTA files into one set and write it as NEXUS or FASTA"
             KEYWORDS FASTA NEXUS sequence alignment convert)
kt_tool_info(skelby TITLE Skelby GENERIC "Sliding-Window Mismatch"
             SUMMARY "report the mismatch of every pair of aligned sequences in sliding windows"
             KEYWORDS FASTA alignment mismatch distance "sliding window")
kt_tool_info(tindra TITLE Tindra GENERIC "Alignment Bootstrap"
             SUMMARY "resample the columns of a FASTA alignment with replacement"
             KEYWORDS FASTA alignment bootstrap resample replicate)
kt_tool_info(veltra TITLE Veltra GENERIC "Alignment Annotator"
             SUMMARY "annotate an alignment with binding sites and conserved windows and save it as RTF"
             KEYWORDS FASTA alignment "binding site" conservation annotate RTF)
kt_tool_info(pellow TITLE Pellow GENERIC "Bitmap Framer"
             SUMMARY "frame an 8-bit BMP image with a band carrying ruler tick marks"
             KEYWORDS BMP bitmap gel frame ruler)
