# `make package`: one Debian package of the whole suite, made by CPack from the install rules.
# Its dependencies are what dpkg-shlibdeps finds the programs and window modules linked
# against (Qt's and the C++ runtime's packages), never a hand-written list.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "Workbench developers")
set(CPACK_PACKAGE_CONTACT "Workbench developers <workbench@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small sequence and image tools for a molecular-biology workbench")
# Debian shows the long description as written: lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Five desktop tools, each a window that also runs from the command line:\n"
       "quarvo converts FASTA files into one NEXUS or FASTA file, skelby reports\n"
       "the mismatch of every pair of aligned sequences in sliding windows, tindra\n"
       "resamples the columns of an alignment (bootstrapping), veltra annotates an\n"
       "alignment with binding sites and conserved windows and saves it as RTF, and\n"
       "pellow frames an 8-bit BMP image with ruler tick marks.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# Debian wants the copyright and a compressed changelog in the package's documentation folder.
string(TIMESTAMP KT_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb/changelog.in ${CMAKE_BINARY_DIR}/deb/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/deb/changelog.gz
  COMMAND ${KT_GZIP} -9nkf ${CMAKE_BINARY_DIR}/deb/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/deb/changelog
  VERBATIM)
add_custom_target(kt_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/deb/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/deb/copyright ${CMAKE_BINARY_DIR}/deb/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
