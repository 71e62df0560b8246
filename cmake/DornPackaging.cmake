# The Debian package (CPack's DEB generator):
#   cpack --config BUILD/CPackConfig.cmake -B OUTPUT      (./package.sh does it all)

# Debian's copyright file and changelog, where Debian keeps them for every package (the
# changelog of a package that is its own upstream is "changelog").
set(DORN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/dorn)
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${changelog} COPYONLY)
add_custom_command(OUTPUT ${changelog}.gz
                   COMMAND ${GZIP} -9 -n -f -k ${changelog}
                   DEPENDS ${changelog}
                   VERBATIM)
add_custom_target(dorn_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${changelog}.gz DESTINATION ${DORN_DOC_DIR})

set(CPACK_GENERATOR DEB)
# Quotes in the description reach the package as written.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME dorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Dorn developers")
set(CPACK_PACKAGE_CONTACT "The Dorn developers <dorn@halvo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file explorer with a Japanese user interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Dorn shows a folder tree, an address box with history and the current\n"
    "folder as icons, a list, details or thumbnails. Its extended view flattens\n"
    "a folder and its sub-folders into one grid that can be sorted and grouped\n"
    "by folder levels and by the fields of names cut at \"_\". From the grid,\n"
    "items can be opened, dragged, moved to the trash, exported to a spreadsheet\n"
    "and renamed in bulk.\n"
    "\n"
    "It answers other programs' \"show in folder\" requests\n"
    "(org.freedesktop.FileManager1). dorn-list prints the same flat list as text.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The libraries the programs link come from dpkg-shlibdeps. Qt loads its platform and SVG
# plug-ins at run time, where dpkg-shlibdeps cannot see them: without them there is no
# window and no tool bar pictures.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
# The file type pictures, the Japanese font, Qt's own texts in Japanese, network drives and
# the index engine of the keyword search.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "breeze-icon-theme, fonts-ipafont-gothic | fonts-japanese-gothic, qt6-translations-l10n, gvfs-backends, gvfs-fuse, plocate")
include(CPack)
