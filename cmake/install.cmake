# Installation: the program on PATH as odelia-big-day, its assets in the data folder, a desktop
# entry, icons in the hicolor theme, AppStream metadata and a manual page; and the Debian package
# that scripts/package builds from them.

set(ODELIA_APP_ID example.studio.OdeliasBigDay)

install(PROGRAMS $<TARGET_FILE:odelia> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${ODELIA_INSTALL_NAME})
install(DIRECTORY assets/ DESTINATION ${ODELIA_DATA_DIR}
        FILES_MATCHING PATTERN "*.xml" PATTERN "*.ogg" PATTERN "*.png" PATTERN "CREDITS.txt"
        PATTERN "demo" EXCLUDE)
install(FILES data/${ODELIA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${ODELIA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the package's changelog go in compressed, as Debian has them.
foreach(doc docs/odelia-big-day.6 data/changelog)
  get_filename_component(name ${doc} NAME)
  set(gz ${CMAKE_BINARY_DIR}/docs/${name}.gz)
  add_custom_command(OUTPUT ${gz}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/docs
                     COMMAND sh -c "gzip -9nc '${CMAKE_SOURCE_DIR}/${doc}' > '${gz}'"
                     DEPENDS ${doc} VERBATIM)
  list(APPEND ODELIA_COMPRESSED_DOCS ${gz})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${ODELIA_COMPRESSED_DOCS})
install(FILES ${CMAKE_BINARY_DIR}/docs/odelia-big-day.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/copyright ${CMAKE_BINARY_DIR}/docs/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ODELIA_INSTALL_NAME})

# The scalable icon is the SVG of the game's icon symbol, as the artwork has it.
file(READ assets/odelia/odelia.xml ODELIA_RIG)
string(FIND "${ODELIA_RIG}" "<shape name=\"AppIcon\">" icon_start)
if(icon_start LESS 0)
  message(FATAL_ERROR "assets/odelia/odelia.xml has no shape \"AppIcon\" for the program's icon")
endif()
string(SUBSTRING "${ODELIA_RIG}" ${icon_start} -1 icon_text)
string(FIND "${icon_text}" "<svg" svg_start)
string(FIND "${icon_text}" "</svg>" svg_end)
math(EXPR svg_length "${svg_end} + 6 - ${svg_start}")
string(SUBSTRING "${icon_text}" ${svg_start} ${svg_length} icon_svg)
string(REPLACE "<svg " "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
       icon_svg "${icon_svg}")
set(ODELIA_ICON_SVG ${CMAKE_BINARY_DIR}/icons/${ODELIA_APP_ID}.svg)
file(WRITE ${ODELIA_ICON_SVG} "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n${icon_svg}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS assets/odelia/odelia.xml)
install(FILES ${ODELIA_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The bitmap sizes, drawn from the icon symbol (256 units a side) by the program itself.
set(ODELIA_ICON_SCALES 16:0.0625 24:0.09375 32:0.125 48:0.1875 64:0.25 128:0.5 256:1 512:2)
foreach(entry ${ODELIA_ICON_SCALES})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 size)
  list(GET entry 1 scale)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}/${ODELIA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
                     COMMAND odelia --render-symbol AppIcon --scale ${scale} --out ${png}
                     DEPENDS odelia assets/odelia/odelia.xml VERBATIM)
  list(APPEND ODELIA_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${ODELIA_ICON_PNGS})

# The Debian package (scripts/package configures it: /usr, the program in /usr/games, stripped): the
# runtime libraries come from dpkg-shlibdeps, the fonts are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ODELIA_INSTALL_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Odelia's Big Day studio <games@studio.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wedding-day game for children")
set(CPACK_PACKAGE_DESCRIPTION "The bride Odelia gets ready for her wedding through a journey of small
games: a drive collecting what she needs, hidden-object searches, a facial and
a hair treatment, a wardrobe, a flower shop for her bouquet and a last drive.
Her finished look can be printed or saved as a picture.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-lobster, fonts-comfortaa, fontconfig")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://studio.example/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
