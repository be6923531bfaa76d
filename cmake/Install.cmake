# What `cmake --install` puts where, and the Debian package made from it by
# `cpack -G DEB` (scripts/make-package.sh).
include(GNUInstallDirs)

set(KX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS kxroute RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kxroute-editor)
  install(TARGETS kxroute-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Desktop integration: the menu entry, the project file type and the icons.
install(FILES ${KX_PACKAGING_DIR}/kxroute-editor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KX_PACKAGING_DIR}/kxroute-editor.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${KX_PACKAGING_DIR}/org.example.kxroute.editor.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(KX_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(icon kxroute-editor:apps application-x-kxroute-project:mimetypes)
  string(REPLACE ":" ";" parts ${icon})
  list(GET parts 0 name)
  list(GET parts 1 context)
  install(FILES ${KX_PACKAGING_DIR}/${name}.svg DESTINATION ${KX_ICONS}/scalable/${context})
  foreach(size 48 256)
    install(FILES ${KX_PACKAGING_DIR}/${name}-${size}.png
            DESTINATION ${KX_ICONS}/${size}x${size}/${context} RENAME ${name}.png)
  endforeach()
endforeach()

install(FILES ${KX_PACKAGING_DIR}/kxroute.1 ${KX_PACKAGING_DIR}/kxroute-editor.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KX_PACKAGING_DIR}/kxroute.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kxroute)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kxroute)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The route editor developers")
set(CPACK_PACKAGE_CONTACT "The route editor developers <kxroute@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Route editor for an on-board bus route announcer")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The route editor developers <kxroute@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/kxroute/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Route editor for an on-board bus route announcer
The editor keeps the routes of a transport office, their stops, the points
where each announcement starts and its sound files in a project file, and
exports them as the device files of the announcer onto a memory card.
The package also holds kxroute, a command-line tool that checks, exports and
inspects projects, point files and GTFS feeds.")
include(CPack)
